/*
 * Gives every test the same starting state, with in-memory preferences, reset globals, silent
 * audio, an empty event list and a fixed random seed, before a game scene is loaded. A test then
 * enters the scene, lets engine time pass and searches the recorded analytics events for what it
 * expects.
 */
#pragma once
// A headless game scene: the fixture "ZentleLeft" with its level table, two small level
// templates and a challenge template, plus the persistent transition canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "level/game_controller.h"
#include "level/transition_effect.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/services/analytics.h"
#include "state/global_values.h"
#include "support/real_scenes.h"

namespace zentle::testing {

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::inMemory();
        GlobalValues::resetForTests();
        Log::clear();
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        Analytics::get().clearEvents();
        Random::seed(11);
        m_assets.useFolder(fixtureFolder("game"), std::vector<std::string>{"Loading", "Home", "ZentleLeft"});
        Object* canvas = Loader::instantiate("Persistent/TransitionCanvas", nullptr);
        // A fatal failure here leaves SetUp with effect still null, and GoogleTest then skips the
        // test body but still runs TearDown.
        ASSERT_NE(canvas, nullptr);
        // Keeps the canvas, and with it the effect pointer, alive when enterGameScene loads
        // another scene.
        engine.dontDestroyOnLoad(canvas);
        effect = canvas->get<TransitionEffect>();
    }

    void TearDown() override { m_assets.restore(); }

    /// A returning player: the tutorial is done.
    void tutorialDone() { Prefs::setInt("ZentleTutorial", 1); }

    // ASSERT macros need a void function, so a failed load is only recorded and the result can be
    // null.
    GameController* enterGameScene() {
        EXPECT_TRUE(SceneManager::loadSceneNow("ZentleLeft"));
        GameController* gc = GameController::Instance.get();
        EXPECT_NE(gc, nullptr);
        return gc;
    }

    void run(double seconds) { engine.run(seconds); }

    static bool sentDesign(const std::string& text) {
        auto& ev = Analytics::get().events();
        return std::any_of(ev.begin(), ev.end(), [&](const AnalyticsEvent& e) {
            return e.kind == AnalyticsEvent::Kind::Design && e.name == text;
        });
    }
    // Status, name and score must match within one event: one sent with score 5 is not found when
    // asking for 0. Repeats and order go unnoticed.
    static bool sentProgression(ProgressionStatus s, const std::string& name, int score) {
        auto& ev = Analytics::get().events();
        return std::any_of(ev.begin(), ev.end(), [&](const AnalyticsEvent& e) {
            return e.kind == AnalyticsEvent::Kind::Progression && e.status == s && e.name == name && e.score == score;
        });
    }

    Engine engine;
    TransitionEffect* effect = nullptr;

private:
    BuildAssets m_assets;
};

}  // namespace zentle::testing
