#pragma once
// The real make-up scene, headless, from the build's asset folder, with the persistent
// transition canvas: a finger for its buttons and for the brushes and lenses in the world.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "challenges/makeup/makeup.h"
#include "level/transition_effect.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/world/camera.h"
#include "state/global_values.h"
#include "support/real_scenes.h"

namespace zentle::testing {

class MakeUpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::inMemory();
        GlobalValues::resetForTests();
        Log::clear();
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        Random::seed(5);
        m_assets.use();
        Object* canvas = Loader::instantiate("Persistent/TransitionCanvas", nullptr);
        ASSERT_NE(canvas, nullptr);
        engine.dontDestroyOnLoad(canvas);
        effect = canvas->get<TransitionEffect>();
    }

    void TearDown() override {
        m_assets.restore();
    }

    /// Loads the scene and lets the loading cover go.
    MakeUp* enter() {
        EXPECT_TRUE(SceneManager::loadSceneNow("Make_Up"));
        MakeUp* mu = MakeUp::instance.get();
        EXPECT_NE(mu, nullptr);
        run(1.1);
        return mu;
    }

    Object* at(const std::string& path) { return findAt(engine, path); }

    void tap(Object* o) { tapCentre(engine, o); }
    void tap(const std::string& path) { tap(at(path)); }

    static std::string category(int k) {
        static const char* names[] = {"Lenses", "Lipstick", "Eye Shade", "Mascara", "Blush"};
        return std::string(kGroup) + "/" + names[k];
    }
    static std::string item(int k, int i) {
        static const char* names[] = {"Lenses", "Lipstick", "Eye Shade", "Mascara", "Blush"};
        return std::string(kPanels) + "/" + names[k] + "/Item " + std::to_string(i);
    }
    /// Opens category k and chooses its item i; the tray or the lenses have come in afterwards.
    void choose(int k, int i) {
        tap(category(k));
        run(1.0);
        tap(item(k, i));
        run(1.0);
    }

    /// Where a world point is on the screen now.
    static Vec2 screenOf(Vec3 world) {
        const Vec3 s = Camera::main()->worldToScreenPoint(world);
        return {s.x, s.y};
    }
    void press(Vec2 p) {
        Input::pushPointer({0, PointerPhase::Down, p});
        engine.step(1.0 / 60);
        m_finger = p;
    }
    /// Moves the finger in small steps, a frame each.
    void moveTo(Vec2 p, int steps = 6) {
        const Vec2 from = m_finger;
        for (int s = 1; s <= steps; ++s) {
            const float t = (float)s / (float)steps;
            Input::pushPointer({0, PointerPhase::Move, {from.x + (p.x - from.x) * t, from.y + (p.y - from.y) * t}});
            engine.step(1.0 / 60);
        }
        m_finger = p;
    }
    void release() {
        Input::pushPointer({0, PointerPhase::Up, m_finger});
        engine.step(1.0 / 60);
    }
    /// Picks up a world object (a brush or a lens), draws it to the bottom corner of the screen,
    /// below the face, and holds it there until the zoom has settled (it stays under the finger).
    void pickUp(Object* o) {
        ASSERT_NE(o, nullptr);
        press(screenOf(o->position()));
        moveTo({1000, 120}, 3);
        run(0.5);
    }

    void run(double seconds) { engine.run(seconds); }

    static constexpr const char* kGroup = "Canvas/UI/Category Bar/Inner/Groups/Group";
    static constexpr const char* kPanels = "Canvas/UI/Panel Frame/Panels";
    static constexpr const char* kFrame = "Canvas/UI/Panel Frame";

    Engine engine;
    TransitionEffect* effect = nullptr;
    Vec2 m_finger{0, 0};

private:
    BuildAssets m_assets;
};

}  // namespace zentle::testing
