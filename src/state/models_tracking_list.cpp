/*
 * Looks up a level's model number in the first category of the table in the scene. modelOf uses
 * the instance recorded by Awake, searches the scene when there is none yet, and falls back to the
 * index itself.
 */
#include "state/models_tracking_list.h"

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"

namespace zentle {

void ModelsTrackingList::Awake() { instance.reset(this); }

int ModelsTrackingList::modelOf(int levelIndex) {
    ModelsTrackingList* list = instance.get();
    // A controller waking earlier in the same scene load may ask before the table has woken.
    if (!list && Engine::current()) list = Engine::get().findObjectOfType<ModelsTrackingList>(true);
    if (!list) {
        Log::line("There is no level table in the scene; level index " + std::to_string(levelIndex) +
                  " is used as its model number.");
        return levelIndex;
    }
    // The empty test must come first, as the size test reads element 0. With 51 entries, indices 0
    // to 50 pass.
    if (list->TotalCategories.empty() || levelIndex < 0 ||
        levelIndex >= int(list->TotalCategories[0].TotalModels.size())) {
        Log::line("The level table has no entry for level index " + std::to_string(levelIndex) +
                  "; it is used as its model number.");
        return levelIndex;
    }
    return list->TotalCategories[0].TotalModels[size_t(levelIndex)];
}

void ModelsTrackingList::bind(Binder<ModelsTrackingList>& b) {
    b.field("TotalCategories", &ModelsTrackingList::TotalCategories);
}

ZENTLE_COMPONENT(ModelsTrackingList)

}  // namespace zentle
