// How cleaning, stain and door levels look when solved, for their level pictures: the cleaning
// stage (dirt, dust, tools) is gone, the stains are wiped away, the doors stand open and every
// key of a scrubbed keyboard shows its cleanest picture.
#include "mechanics/cleaning.h"
#include "mechanics/level_picture.h"
#include "mechanics/scrubbing.h"
#include "mechanics/wiping.h"
#include "platform/object.h"

namespace zentle {
namespace {

void tidy(Object& o) {
    if (o.get<Cleaner>() || o.get<KeyboardCleaner>() || o.get<FootPrintCleaning::CleaningStains>()) {
        o.setActive(false);
        return;
    }
    if (auto* keyboard = o.get<ButtonCleaning>(); keyboard && keyboard->buttonParent && !keyboard->changingSprites.empty()) {
        Object& keys = *keyboard->buttonParent;
        for (size_t i = 0; i + 1 < keys.childCount(); ++i)
            if (auto* image = keys.child(i)->get<Image>()) image->sprite = keyboard->changingSprites.back();
    }
    if (auto* door = o.get<OpenDoor>())
        for (size_t i = 0; i < door->Door.size() && i < door->Door_ref.size(); ++i)
            if (door->Door[i] && door->Door_ref[i]) door->Door[i]->setPosition(door->Door_ref[i]->position());
    for (Object* c : o.children()) tidy(*c);
}

const bool kCleaningLook = levelpicture::addSolvedLook([](Object& level) { tidy(level); });

}  // namespace
}  // namespace zentle
