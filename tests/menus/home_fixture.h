#pragma once
// The real home scene, headless, from the build's asset folder: a finger to tap its controls and
// a preference store in a folder of its own, so a "restart" can close and open it again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "menus/home.h"
#include "menus/level_selection.h"
#include "menus/toast.h"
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

namespace zentle::testing {

class HomeFixture : public ::testing::Test {
protected:
    static std::filesystem::path testDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return std::filesystem::temp_directory_path() / ("zentle_home_" + name + "_" + std::to_string(::getpid()));
    }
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
        m_previousAssets = Resources::assetDir();
        Resources::setAssetDir(ZENTLE_TEST_ASSETS);
        Resources::clearCache();
        SceneManager::setBuildList({"Loading", "Home", "ZentleLeft", "Spa", "Dress_Up", "Make_Up", "Coloring", "Runner"});
    }

    void TearDown() override {
        Prefs::close();
        std::filesystem::remove_all(m_dir);
        Resources::setAssetDir(m_previousAssets);
        Resources::clearCache();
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

    Object* at(const std::string& path) {
        Object* o = engine.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }

    /// A press and a release on the centre of the element's rectangle.
    void tap(Object* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->path();
        Vec3 c[4];
        o->ensureRect().worldCorners(c);
        const Vec2 p{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        Input::pushPointer({0, PointerPhase::Down, p});
        engine.step(1.0 / 60);
        Input::pushPointer({0, PointerPhase::Up, p});
        engine.step(1.0 / 60);
    }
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
    std::string m_previousAssets;
};

}  // namespace zentle::testing
