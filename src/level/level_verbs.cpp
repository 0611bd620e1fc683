// Script verbs for looking at levels: "level M" opens the level whose template is model M, with
// the tutorial marked done, the way the level grid would open it.
#include <cstdlib>

#include "level/level_verbs.h"
#include "level/transition_effect.h"
#include "platform/backend/script_verbs.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "state/global_values.h"

namespace zentle {

int levelIndexOfModel(int m) {
    auto scene = Resources::loadTemplate("Scenes/ZentleLeft");
    if (!scene) return -1;
    // Walk the scene file for the level table's first category.
    std::vector<const Value*> stack{&scene->root};
    while (!stack.empty()) {
        const Value* v = stack.back();
        stack.pop_back();
        if (v->isObject()) {
            const Value* type = v->find("type");
            if (type && type->isString() && type->asString() == "ModelsTrackingList") {
                const Value* cats = v->find("TotalCategories");
                if (cats && cats->isArray() && cats->size() > 0)
                    if (const Value* models = (*cats)[0].find("TotalModels"); models && models->isArray())
                        for (size_t i = 0; i < models->size(); ++i)
                            if ((*models)[i].isNumber() && (*models)[i].asInt() == m) return static_cast<int>(i);
                return -1;
            }
            for (auto& [k, child] : v->members()) stack.push_back(&child);
        } else if (v->isArray()) {
            for (auto& child : v->items()) stack.push_back(&child);
        }
    }
    return -1;
}

void openLevel(int index) {
    // The grid is reached through home, which takes a result screen down; so does this.
    if (TransitionEffect* fx = TransitionEffect::instance.get()) fx->ResetValue();
    Prefs::setInt("ZentleTutorial", 1);
    GlobalValues::isLevelSelected = true;
    GlobalValues::CurLevelSelected = index;
    SceneManager::loadScene("ZentleLeft");
}

namespace {

const bool kLevelVerb = ScriptVerbs::add(
    "level",
    [](ScriptCall& c) {
        const int m = std::atoi(c.args[0].c_str());
        const int index = levelIndexOfModel(m);
        if (index < 0) return ScriptResult::failed("no level in the run uses model " + c.args[0]);
        // The loading scene makes the kept objects (transition canvas, sound) over its first few
        // frames; a level opened before them would have no result screen.
        for (int i = 0; i < 8 && !GlobalValues::isPersistentObjectsCreated; ++i) c.host.advanceFrames(1);
        openLevel(index);
        c.host.advanceFrames(1);
        return ScriptResult::ok();
    },
    [](const std::vector<std::string>& args, const std::string&) -> std::string {
        if (args.size() != 1) return "level takes one model number";
        char* end = nullptr;
        long v = std::strtol(args[0].c_str(), &end, 10);
        if (!end || *end || v < 0 || v > 50) return "level takes a model number 0..50, not \"" + args[0] + "\"";
        return "";
    });

}  // namespace
}  // namespace zentle
