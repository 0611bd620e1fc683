#pragma once
// The real runner scene, headless, from the build's asset folder, with the game's persistent
// transition canvas and sound object, a finger, and a little "player" that jumps at the right
// moment so that a test can run past obstacles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/transition_effect.h"
#include "services/sounds_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/time.h"
#include "runner/around_the_world.h"
#include "runner/camera_shake.h"
#include "runner/checker_time.h"
#include "runner/player.h"
#include "state/global_values.h"
#include "support/real_scenes.h"

namespace zentle::testing {

class RunnerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::inMemory();
        GlobalValues::resetForTests();
        Log::clear();
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        Analytics::get().clearEvents();
        Ads::set(nullptr);
        Time::setTimeScale(1);
        Random::seed(3);
        m_assets.use();
    }

    void TearDown() override {
        Time::setTimeScale(1);
        Ads::set(nullptr);
        m_assets.restore();
    }

    /// The objects the loading scene creates once per run of the app.
    void makePersistent() {
        Object* canvas = Loader::instantiate("Persistent/TransitionCanvas", nullptr);
        ASSERT_NE(canvas, nullptr);
        engine.dontDestroyOnLoad(canvas);
        effect = canvas->get<TransitionEffect>();
        Object* sound = Loader::instantiate("Persistent/SoundObject", nullptr);
        ASSERT_NE(sound, nullptr);
        engine.dontDestroyOnLoad(sound);
    }

    /// Opens the runner (with the persistent objects) and runs a few frames.
    void enterRunner() {
        if (!effect) makePersistent();
        ASSERT_TRUE(SceneManager::loadSceneNow("Runner"));
        engine.run(0.1);
        gm = engine.findPath("Stage/World") ? engine.findPath("Stage/World")->get<AroundTheWorld>() : nullptr;
        ASSERT_NE(gm, nullptr);
        player = at("Stage/Player")->get<Player>();
        ASSERT_NE(player, nullptr);
    }

    Object* at(const std::string& path) { return findAt(engine, path); }

    static Vec2 centreOf(Object* o) {
        Vec3 c[4];
        o->ensureRect().worldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }

    /// A press and a release (a frame each) at a canvas point.
    void tapAt(Vec2 p) {
        Input::pushPointer({0, PointerPhase::Down, p});
        engine.step(kFrame);
        Input::pushPointer({0, PointerPhase::Up, p});
        engine.step(kFrame);
    }
    void tap(const std::string& path) {
        Object* o = at(path);
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        tapAt(centreOf(o));
    }
    /// A tap on empty sky, where no control lies (the prompt aside, which covers everything).
    void tapSky() { tapAt({540, 1450}); }

    void run(double seconds) { engine.run(seconds, kFrame); }

    /// Runs frames until `done` holds or `seconds` have passed; true when it held.
    template <class F>
    bool runUntil(F done, double seconds) {
        const long frames = static_cast<long>(seconds / kFrame);
        for (long i = 0; i < frames; ++i) {
            if (done()) return true;
            engine.step(kFrame);
        }
        return done();
    }

    /// Horizontal distance (world units) from the runner to the nearest obstacle ahead of it that
    /// is on the upper half of the world; a large number when none is.
    float nextObstacleAhead() {
        const float px = at("Stage/Player")->position().x;
        float best = 1e9f;
        for (Object* o : at("Stage/World/Planet")->children()) {
            if (o->tag() != "Enemy") continue;
            const Vec3 p = o->position();
            if (p.y < at("Stage/Player")->position().y - 1.5f) continue;
            const float d = p.x - px;
            if (d > -0.2f && d < best) best = d;
        }
        return best;
    }

    /// Plays like a player for `seconds`: jumps from the ground when an obstacle comes close.
    /// Stops early when the run ends.
    void playWell(double seconds) {
        const long frames = static_cast<long>(seconds / kFrame);
        for (long i = 0; i < frames && gm->GameStart; ++i) {
            const float lead = 0.62f * gm->anim->speed;  // how far ahead to take off, by speed
            const float d = nextObstacleAhead();
            if (player->canJump && d < 0.6f + lead && d > 0.2f) {
                tapSky();
                continue;
            }
            engine.step(kFrame);
        }
    }

    static constexpr double kFrame = 1.0 / 60;
    Engine engine;
    TransitionEffect* effect = nullptr;
    AroundTheWorld* gm = nullptr;
    Player* player = nullptr;

private:
    BuildAssets m_assets;
};

}  // namespace zentle::testing
