// A scene or template file as the game reads it: written under the asset folder, read and parsed
// by the resource cache, then loaded through the registry with the game's own components linked
// in. A file with "objects" at its top is a scene and is loaded as one; anything else is copied as
// a template into the scene. It must load or be refused with logged errors, never crash; a frame
// then runs over whatever was made.
#include <filesystem>

#include "fuzz/fuzz_common.h"
#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/scene.h"

using namespace zentle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string& dir = fuzz::scratchDir("loader");
    static bool made = (std::filesystem::create_directories(dir + "/Fuzz"),
                        std::filesystem::create_directories(dir + "/Scenes"), true);
    (void)made;
    EngineConfig config;
    config.assetDir = dir;
    config.seed = 1;
    Engine engine(config);
    Resources::setAssetDir(dir);
    Resources::clearCache();
    const std::string input = fuzz::text(data, size);
    const bool scene = input.find("\"objects\"") != std::string::npos;
    fuzz::writeFile(dir + (scene ? "/Scenes/Fuzz.json" : "/Fuzz/0.json"), data, size);
    if (scene) {
        SceneManager::loadSceneNow("Fuzz");
    } else if (std::shared_ptr<const Template> t = Resources::loadTemplate("Fuzz/0")) {
        LoadResult r = Loader::instantiateChecked(*t, nullptr);
        (void)r;
    }
    engine.step(1.0 / 60.0);
    Resources::clearCache();
    return 0;
}
