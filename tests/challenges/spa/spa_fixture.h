#pragma once
// The real spa scene, headless, from the build's asset folder, with the kept transition canvas,
// and a finger that drags the tools by their tips the way a player aims them.
#include <gtest/gtest.h>

#include <string>

#include "challenges/spa/spa.h"
#include "level/transition_effect.h"
#include "mechanics/mechanics_fixture.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui/image.h"
#include "platform/world/camera.h"
#include "platform/world/colliders.h"
#include "platform/world/quad_renderer.h"
#include "platform/world/sprite_renderer.h"
#include "state/global_values.h"
#include "support/real_scenes.h"

namespace zentle::testing {

class SpaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::inMemory();
        GlobalValues::resetForTests();
        Log::clear();
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        Random::seed(7);
        m_assets.use({"Loading", "Home", "ZentleLeft", "Spa"});
        Object* canvas = Loader::instantiate("Persistent/TransitionCanvas", nullptr);
        ASSERT_NE(canvas, nullptr);
        engine.dontDestroyOnLoad(canvas);
        ASSERT_TRUE(SceneManager::loadSceneNow("Spa"));
        spa = Spa::instance.get();
        ASSERT_NE(spa, nullptr);
        run(1.2);  // the loading cover
    }
    void TearDown() override {
        m_assets.restore();
    }

    void run(double seconds) { host.advanceFrames(static_cast<int>(seconds * 60 + 0.5)); }
    Object* at(const std::string& path) { return findAt(engine, path); }
    Vec2 screenOf(const Object* o) { return Camera::main()->worldToScreenPoint(o->position()).xy(); }
    static bool draggable(Object* tool) {
        auto* m = tool->get<ObjectMovement>();
        return m && m->enabled();
    }
    static bool eyesClosed() { return EyesBlink::Instance && EyesBlink::Instance->eyesClosed(); }

    // Tools.
    Object* brush(int i) { return at(i == 0 ? "World/Tool Panel/Masks/Cream Jar/Brush" : "World/Tool Panel/Masks/Clay Jar/Brush"); }
    Object* shower() { return at("World/Tool Panel/Masks/Shower"); }
    Object* cucumber(int i) { return at("World/Tool Panel/Face Care/Cucumbers/Cucumber " + std::to_string(i + 1)); }
    Object* tweezer() { return at("World/Tool Panel/Face Care/Tweezer"); }
    Object* remover() { return at("World/Tool Panel/Face Care/Pimple Remover"); }
    Object* eye(int i) { return at(i == 0 ? "World/Face/Eyes/Eye L" : "World/Face/Eyes/Eye R"); }
    Object* mask() { return at("World/Face/Mask"); }

    /// Picks a tool up: the finger goes down on it and moves past the drag threshold.
    void pickUp(Object* tool) {
        const Vec2 p = screenOf(tool);
        host.pointer(PointerPhase::Down, p);
        host.advanceFrames(1);
        for (int i = 1; i <= 3; ++i) {
            host.pointer(PointerPhase::Move, p + Vec2{0, 10.0f * float(i)});
            host.advanceFrames(1);
        }
    }
    /// Moves the finger (down) in steps so that `point` (the tool in hand or a child of it) ends
    /// on `target`; where the point is against the finger is taken afresh every step, as a
    /// player aims.
    void aim(Object* /*tool*/, Object* point, Vec2 target, int steps = 8) {
        for (int i = 1; i <= steps; ++i) {
            const Vec2 from = screenOf(point);
            const Vec2 offset = host.lastPointer() - from;
            host.pointer(PointerPhase::Move, Vec2::lerp(from, target, float(i) / float(steps)) + offset);
            host.advanceFrames(1);
        }
    }
    void lift() {
        host.pointer(PointerPhase::Up, host.lastPointer());
        host.advanceFrames(1);
    }

    /// The face's painted area on screen (the mask quad's rectangle), shrunk by `inset` px.
    Rect faceRect(float inset = 0) {
        Vec3 c[4];
        mask()->get<QuadRenderer>()->localCorners(c);
        const Mat4& m = mask()->localToWorld();
        const Vec2 a = Camera::main()->worldToScreenPoint(m.transformPoint(c[0])).xy();
        const Vec2 b = Camera::main()->worldToScreenPoint(m.transformPoint(c[2])).xy();
        return {a.x + inset, a.y + inset, b.x - a.x - 2 * inset, b.y - a.y - 2 * inset};
    }

    /// With a brush in hand: sweeps its tip over the face in rows until the drag sends it home.
    void sweepBrush(Object* b, int maxRows = 40) {
        Object* tip = b->child(0);
        const Rect r = faceRect(10);
        for (int row = 0; row < maxRows && draggable(b); ++row) {
            const float y = r.y + r.h * float(row % 14) / 13.0f;
            const float x0 = (row % 2) ? r.x + r.w : r.x, x1 = (row % 2) ? r.x : r.x + r.w;
            aim(b, tip, {x0, y}, 2);
            aim(b, tip, {x1, y}, 10);
        }
    }
    /// With the shower in hand: rubs its landing point over the face until the bar is empty.
    void rubShower(int maxEvents = 400) {
        Object* landing = shower()->child(0)->child(1);
        const Rect r = faceRect(80);
        for (int i = 0; i < maxEvents && spa->barFill() > 0; ++i) {
            const Vec2 target{r.x + r.w * float(i % 5) / 4.0f, r.y + r.h * float((i / 5) % 4) / 3.0f};
            aim(shower(), landing, target, 1);
        }
        aim(shower(), landing, {r.x + r.w / 2, r.y + r.h / 2}, 2);  // the drag event that finds it empty
    }

    void paintMask(int i) {
        pickUp(brush(i));
        sweepBrush(brush(i));
        lift();
        run(0.6);
    }
    void washMask() {
        pickUp(shower());
        rubShower();
        lift();
        run(0.6);
    }
    /// Both masks on and off; the page of face care is shown and settled.
    void finishMasks() {
        paintMask(0);
        washMask();
        paintMask(1);
        washMask();
        run(2.5);
    }
    /// Lays both cucumbers on the eyes and waits out the clock.
    void cucumbers() {
        for (int i = 0; i < 2; ++i) {
            pickUp(cucumber(i));
            aim(cucumber(i), cucumber(i), screenOf(eye(i)), 12);
            lift();
        }
        run(5.5);
    }

    Engine engine;
    EngineHost host{engine};
    Spa* spa = nullptr;

private:
    BuildAssets m_assets;
};

}  // namespace zentle::testing
