// How cleaning, stain and door levels look when solved, for their level pictures: the cleaning
// stage (dirt, dust, tools) is gone, the stains are wiped away and the doors stand open.
#include "mechanics/cleaning.h"
#include "mechanics/level_picture.h"
#include "mechanics/wiping.h"
#include "platform/object.h"

namespace zentle {
namespace {

void tidy(Object& o) {
    if (o.get<Cleaner>() || o.get<KeyboardCleaner>() || o.get<FootPrintCleaning::CleaningStains>()) {
        o.setActive(false);
        return;
    }
    if (auto* door = o.get<OpenDoor>())
        for (size_t i = 0; i < door->Door.size() && i < door->Door_ref.size(); ++i)
            if (door->Door[i] && door->Door_ref[i]) door->Door[i]->setPosition(door->Door_ref[i]->position());
    for (Object* c : o.children()) tidy(*c);
}

const bool kCleaningLook = levelpicture::addSolvedLook([](Object& level) { tidy(level); });

}  // namespace
}  // namespace zentle
