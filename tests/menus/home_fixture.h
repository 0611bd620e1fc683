#pragma once
// The real home scene, headless, from the build's asset folder: a finger to tap its controls and
// a preference store in a folder of its own, so a "restart" can close and open it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "menus/home.h"
#include "menus/level_selection.h"
#include "services/toast.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/services/analytics.h"
#include "platform/time.h"
#include "state/global_values.h"
#include "support/real_scenes.h"

namespace zentle::testing {

class HomeFixture : public ::testing::Test {
protected:
    static std::filesystem::path testDir() { return testFolder("zentle_home_"); }
    static EngineConfig configFor(const std::filesystem::path& dir) {
        EngineConfig c;
        c.dataDir = dir.string();
        return c;
    }

    void SetUp() override {
        std::filesystem::remove_all(m_dir);
        Prefs::open(m_dir.string());
        GlobalValues::resetForTests();
        Log::clear();
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        Analytics::get().clearEvents();
        m_assets.use();
    }

    void TearDown() override {
        Prefs::close();
        std::filesystem::remove_all(m_dir);
        m_assets.restore();
    }

    /// Loads the home scene and waits until its grids are built (2 s after it starts).
    void enterHome(bool waitForGrids = true) {
        ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
        ASSERT_NE(Home::instance.get(), nullptr);
        ASSERT_NE(LevelSelection::instance.get(), nullptr);
        if (waitForGrids) run(2.1);
    }

    /// The app closes and starts again: the store is read back from its file.
    void restartPrefs() {
        Prefs::close();
        Prefs::open(m_dir.string());
    }

    Object* at(const std::string& path) { return findAt(engine, path); }

    void tap(Object* o) { tapCentre(engine, o); }
    void tap(const std::string& path) { tap(at(path)); }

    void back() {
        Input::pushKey("back");
        engine.step(1.0 / 60);
    }

    void run(double seconds) { engine.run(seconds); }

    static constexpr const char* kLevelPnl = "HomeCanvas/LevelShade/LevelPnl";
    static constexpr const char* kMiniPnl = "HomeCanvas/MiniShade/MiniPnl";
    static constexpr const char* kSettingPnl = "HomeCanvas/SettingShade/SettingPnl";
    static constexpr const char* kExitPnl = "HomeCanvas/ExitShade/ExitPnl";
    static constexpr const char* kLevelsButton = "HomeCanvas/SafeArea/LevelsButton";
    static constexpr const char* kMiniButton = "HomeCanvas/SafeArea/MiniGamesButton";
    static constexpr const char* kSettingsButton = "HomeCanvas/SafeArea/LowerBar/Settings";

    std::filesystem::path m_dir = testDir();  // the player's data folder of this test
    Engine engine{configFor(m_dir)};

private:
    BuildAssets m_assets;
};

}  // namespace zentle::testing
