#pragma once
// The whole game from its start, headless, on the build's own assets: the loading scene makes
// the persistent objects (transition canvas, sound object), then a journey moves between the
// game scene, home and the challenges with taps and the back key, as a player would.
#include <gtest/gtest.h>

#include <string>

#include "level/transition_effect.h"
#include "services/sounds_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/random.h"
#include "platform/ui/text.h"
#include "state/global_values.h"
#include "support/real_scenes.h"

namespace zentle::testing {

class JourneyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::inMemory();
        GlobalValues::resetForTests();
        Log::clear();
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        Analytics::set(nullptr);
        Ads::set(nullptr);
        Random::seed(5);
        m_assets.use();
    }
    void TearDown() override {
        m_assets.restore();
    }

    /// A returning player starts the game: the loading bar fills and the game scene opens.
    void startGame() {
        Prefs::setInt("ZentleTutorial", 1);
        ASSERT_TRUE(SceneManager::loadSceneNow("Loading"));
        run(5);
        ASSERT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
        ASSERT_NE(TransitionEffect::instance.get(), nullptr);
        ASSERT_NE(SoundsManager::controller.get(), nullptr);
    }

    /// Loads a scene the way the game's controls do and lets it settle.
    void enter(const std::string& scene, double seconds = 3) {
        SceneManager::loadScene(scene);
        run(seconds);
        ASSERT_EQ(SceneManager::activeSceneName(), scene);
    }

    Object* at(const std::string& path) { return findAt(engine, path); }
    bool activeAt(const std::string& path) {
        Object* o = engine.findPath(path);
        return o && o->activeInHierarchy();
    }

    void tap(Object* o) { tapCentre(engine, o); }
    void tap(const std::string& path) { tap(at(path)); }

    void back() {
        Input::pushKey("back");
        engine.step(1.0 / 60);
    }

    void run(double seconds) { engine.run(seconds); }

    /// Home as a player reaches it from the game scene: the back key, then the home screen settles.
    void goHomeWithBack() {
        back();
        run(3);
        ASSERT_EQ(SceneManager::activeSceneName(), "Home");
    }

    /// Opens the mini-game grid and taps cell `index` (two cells a row), as the player does.
    void openMiniGame(int index) {
        tap("HomeCanvas/SafeArea/MiniGamesButton");
        run(2);
        tap("HomeCanvas/MiniShade/MiniPnl/MiniContent/#" + std::to_string(index / 2) + "/#" + std::to_string(index % 2));
        run(4);
    }

    /// What the music channel is playing ("" when nothing).
    std::string music() {
        SoundsManager* s = SoundsManager::controller.get();
        if (!s || !s->backgroundSource || !s->backgroundSource->isPlaying()) return "";
        return Audio::nullOutput()->clipName(s->backgroundSource->channel());
    }

    static constexpr const char* kResult = "TransitionCanvas/Panel/Result";
    static constexpr const char* kHomeBtn = "TransitionCanvas/Panel/Result/HomeBtn";
    static constexpr const char* kNextBtn = "TransitionCanvas/Panel/Result/NextBtn";
    static constexpr const char* kRestartBtn = "TransitionCanvas/Panel/Result/RestartBtn";
    static constexpr const char* kSkipBtn = "TransitionCanvas/SkipBtn";

    Engine engine;

private:
    BuildAssets m_assets;
};

}  // namespace zentle::testing
