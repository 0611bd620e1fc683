#pragma once
// The real colouring scene, headless, from the build's asset folder, with the persistent
// transition canvas: a finger (or two) to tap its controls and paint on its picture, and a data
// folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "challenges/coloring/camera_controller.h"
#include "challenges/coloring/coloring_manager.h"
#include "challenges/coloring/pigmora.h"
#include "level/transition_effect.h"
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
#include "platform/world/camera.h"
#include "state/global_values.h"
#include "support/real_scenes.h"

namespace zentle::testing {

class ColoringFixture : public ::testing::Test {
protected:
    static std::filesystem::path testDir() { return testFolder("zentle_coloring_"); }
    static EngineConfig configFor(const std::filesystem::path& dir) {
        EngineConfig c;
        c.dataDir = dir.string();
        return c;
    }

    void SetUp() override {
        std::filesystem::remove_all(m_dir);
        Prefs::open(m_dir.string());
        GlobalValues::resetForTests();
        ColoringManager::run = false;
        ColoringManager::default_colors.clear();
        Log::clear();
        Input::reset();
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        Random::seed(3);
        m_assets.use();
        Object* canvas = Loader::instantiate("Persistent/TransitionCanvas", nullptr);
        ASSERT_NE(canvas, nullptr);
        engine.dontDestroyOnLoad(canvas);
        effect = canvas->get<TransitionEffect>();
    }

    void TearDown() override {
        Prefs::close();
        Input::reset();
        std::filesystem::remove_all(m_dir);
        m_assets.restore();
    }

    /// Loads the scene, lets the loading cover pass and closes the first-time tutorial.
    void enter(bool closeTutorial = true) {
        ASSERT_TRUE(SceneManager::loadSceneNow("Coloring"));
        run(1.2);
        manager = ColoringManager::instance.get();
        canvas = Pigmora::instance.get();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(canvas, nullptr);
        if (closeTutorial && at("Canvas/Tutorial")->activeSelf()) tap("Canvas/Tutorial/TutorialPanel/Start");
    }

    /// A returning player: both tutorials are done.
    static void tutorialsDone() {
        Prefs::setInt("tutorial", 1);
        Prefs::setInt("color_tutorial", 1);
    }

    Object* at(const std::string& path) { return findAt(engine, path); }

    static Vec2 centreOf(Object* o) {
        Vec3 c[4];
        o->ensureRect().worldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }

    void tap(Object* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->path();
        tapAt(centreOf(o));
    }
    void tap(const std::string& path) { tap(at(path)); }
    void tapAt(Vec2 p, int finger = 0) {
        Input::pushPointer({finger, PointerPhase::Down, p});
        step();
        Input::pushPointer({finger, PointerPhase::Up, p});
        step();
        step();
    }

    /// The screen point over picture pixel (x, y).
    Vec2 screenOf(float x, float y) const {
        Object& o = canvas->object();
        const float h = 500;
        const Vec3 world = o.localToWorld().transformPoint(Vec3{x / canvas->texWidth * 2 * h - h, y / canvas->texHeight * 2 * h - h, 0});
        const Vec3 s = Camera::main()->worldToScreenPoint(world);
        return {s.x, s.y};
    }

    /// Presses at picture pixel `from`, moves there in `steps` frames to `to`, lifts.
    void stroke(Vec2 from, Vec2 to, int steps = 12) {
        Input::pushPointer({0, PointerPhase::Down, screenOf(from.x, from.y)});
        step();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            Input::pushPointer({0, PointerPhase::Move, screenOf(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t)});
            step();
        }
        Input::pushPointer({0, PointerPhase::Up, screenOf(to.x, to.y)});
        step();
        step();
    }
    void tapPixel(float x, float y) { tapAt(screenOf(x, y)); }

    /// An outline of our own: a ring of ink `width` wide around (cx, cy) with radius r, on a
    /// transparent picture the size of the canvas.
    std::shared_ptr<Texture> ringOutline(int cx, int cy, int r, int width) {
        auto t = Texture::create(canvas->texWidth, canvas->texHeight);
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x) {
                const float d = std::sqrt(static_cast<float>((x - cx) * (x - cx) + (y - cy) * (y - cy)));
                if (std::fabs(d - r) <= width / 2.f) t->setPixel(x, y, {59, 51, 85, 255});
            }
        t->apply();
        return t;
    }

    void step() { engine.step(1.0 / 60); }
    void run(double seconds) { engine.run(seconds); }

    std::filesystem::path m_dir = testDir();
    Engine engine{configFor(m_dir)};
    TransitionEffect* effect = nullptr;
    ColoringManager* manager = nullptr;
    Pigmora* canvas = nullptr;

private:
    BuildAssets m_assets;
};

}  // namespace zentle::testing
