#pragma once
// A headless game scene with small levels for the tidy-up mechanics (tests/mechanics/fixtures):
// 0 placing (three target sizes, three towels for three slots), 1 sequence, 2 record player,
// 3 clear-out. The finger is driven through a script host, as a player (or `solve`) would.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "level/game_controller.h"
#include "level/transition_effect.h"
#include "platform/audio.h"
#include "platform/backend/script_verbs.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "state/global_values.h"
#include "state/models_tracking_list.h"
#include "support/real_scenes.h"

namespace zentle::testing {

/// Frames on the engine's fixed clock; pointer input as the headless backend sends it.
class EngineHost : public ScriptHost {
public:
    explicit EngineHost(Engine& e) : m_engine(e) {}
    void advanceFrames(int n) override {
        for (int i = 0; i < n; ++i) m_engine.step(1.0 / 60.0);
    }
    bool screenshot(const std::string&, std::string* error) override {
        if (error) *error = "no renderer in tests";
        return false;
    }
    std::ostream& out() override { return m_out; }
    std::ostringstream m_out;

protected:
    void sendPointer(PointerPhase phase, Vec2 p) override { Input::pushPointer({0, phase, p}); }

private:
    Engine& m_engine;
};

class MechanicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::inMemory();
        GlobalValues::resetForTests();
        Log::clear();
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        Random::seed(5);
        m_assets.useFolder(fixtureFolder("../mechanics/fixtures/game"), std::vector<std::string>{"Loading", "Home", "ZentleLeft"});
        Object* canvas = Loader::instantiate("Persistent/TransitionCanvas", nullptr);
        ASSERT_NE(canvas, nullptr);
        engine.dontDestroyOnLoad(canvas);
    }
    void TearDown() override { m_assets.restore(); }

    /// Opens the game scene on level `index` of the fixture table and lets the intro finish.
    GameController* openLevel(int index) {
        Prefs::setInt("ZentleTutorial", 1);
        GlobalValues::isLevelSelected = true;
        GlobalValues::CurLevelSelected = index;
        EXPECT_TRUE(SceneManager::loadSceneNow("ZentleLeft"));
        gc = GameController::Instance.get();
        EXPECT_NE(gc, nullptr);
        run(3.0);
        return gc;
    }

    /// Plays the game's own levels instead of the fixture ones: the build's asset folder.
    void useBuildAssets() { m_assets.useFolder(ZENTLE_TEST_ASSETS); }
    /// Another folder of fixtures (tests/fixtures/<relative>) instead.
    void useFixtureAssets(const std::string& relative) { m_assets.useFolder(fixtureFolder(relative)); }

    /// Opens the game scene on the level whose template is `model` in the game's own level table,
    /// as a first entry (no loading cover), and waits `settle` seconds.
    void openModel(int model, double settle) {
        Prefs::setInt("ZentleTutorial", 1);
        GlobalValues::isLevelSelected = true;
        GlobalValues::CurLevelSelected = 0;
        ASSERT_TRUE(SceneManager::loadSceneNow("ZentleLeft"));  // reads the level table
        int index = -1;
        for (int i = 0; i < 51 && index < 0; ++i)
            if (ModelsTrackingList::modelOf(i) == model) index = i;
        ASSERT_GE(index, 0) << "model " << model << " is not in the level table";
        GlobalValues::gameStarted = 0;
        GlobalValues::isLevelSelected = true;
        GlobalValues::CurLevelSelected = index;
        ASSERT_TRUE(SceneManager::loadSceneNow("ZentleLeft"));
        gc = GameController::Instance.get();
        ASSERT_NE(gc, nullptr);
        run(settle);
    }

    void run(double seconds) { host.advanceFrames(static_cast<int>(seconds * 60 + 0.5)); }
    Object* item(const std::string& path) { return gc->CurrentLevel->find("Items/" + path); }
    Object* target(const std::string& path) { return gc->CurrentLevel->find("Targets/" + path); }
    Vec2 at(const Object* o) { return *screenCentreOf(*o); }

    /// Presses at from and moves to `to` in small steps, the finger staying down.
    void pressAndMove(Vec2 from, Vec2 to, int steps = 12) {
        host.pointer(PointerPhase::Down, from);
        host.advanceFrames(1);
        for (int i = 1; i <= steps; ++i) {
            host.pointer(PointerPhase::Move, Vec2::lerp(from, to, float(i) / float(steps)));
            host.advanceFrames(1);
        }
    }
    /// Moves the finger that is down to `to` in small steps.
    void moveTo(Vec2 to, int steps = 12) {
        const Vec2 from = host.lastPointer();
        for (int i = 1; i <= steps; ++i) {
            host.pointer(PointerPhase::Move, Vec2::lerp(from, to, float(i) / float(steps)));
            host.advanceFrames(1);
        }
    }
    void lift() {
        host.pointer(PointerPhase::Up, host.lastPointer());
        host.advanceFrames(1);
    }

    Engine engine;
    EngineHost host{engine};
    GameController* gc = nullptr;

private:
    BuildAssets m_assets;
};

}  // namespace zentle::testing
