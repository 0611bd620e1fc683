// Pinch, pan and wheel zoom of the colouring picture.
#include "coloring_fixture.h"

namespace zentle::testing {
namespace {

class ColoringCamera : public ColoringFixture {
protected:
    void SetUp() override {
        ColoringFixture::SetUp();
        tutorialsDone();
        enter();
        cam = Camera::main();
        controller = cam->object().get<CameraController>();
        ASSERT_NE(controller, nullptr);
    }
    /// Two fingers from a and b, each moving by da and db for `frames` frames, then lifted.
    void twoFingers(Vec2 a, Vec2 b, Vec2 da, Vec2 db, int frames) {
        Input::pushPointer({0, PointerPhase::Down, a});
        Input::pushPointer({1, PointerPhase::Down, b});
        step();
        for (int i = 0; i < frames; ++i) {
            a += da;
            b += db;
            Input::pushPointer({0, PointerPhase::Move, a});
            Input::pushPointer({1, PointerPhase::Move, b});
            step();
        }
        Input::pushPointer({0, PointerPhase::Up, a});
        Input::pushPointer({1, PointerPhase::Up, b});
        step();
    }
    /// One finger from `from`, moving by `by` for `frames` moves; `rests` still frames follow each
    /// move, as a real mouse sends its motion only every few frames.
    void drag(Vec2 from, Vec2 by, int frames, int rests = 0) {
        Input::pushPointer({0, PointerPhase::Down, from});
        step();
        for (int i = 0; i < frames; ++i) {
            from += by;
            Input::pushPointer({0, PointerPhase::Move, from});
            step();
            for (int r = 0; r < rests; ++r) step();
        }
        Input::pushPointer({0, PointerPhase::Up, from});
        step();
    }
    Camera* cam = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(ColoringCamera, ThePictureFillsTheFrameAtTheStart) {
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1000);
    EXPECT_NEAR(controller->frameCorner(0).x, 60, 0.5);
    EXPECT_NEAR(controller->frameCorner(0).y, 480, 0.5);
    EXPECT_NEAR(controller->frameCorner(2).x, 1020, 0.5);
    EXPECT_NEAR(controller->frameCorner(2).y, 1440, 0.5);
}

TEST_F(ColoringCamera, PinchZoomsWithinItsBounds) {
    twoFingers({500, 960}, {580, 960}, {-10, 0}, {10, 0}, 10);  // apart: 200 closer
    EXPECT_NEAR(cam->orthographicSize, 800, 0.5);
    twoFingers({300, 960}, {780, 960}, {-20, 0}, {20, 0}, 30);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 50);
    twoFingers({60, 960}, {1020, 960}, {12, 0}, {-12, 0}, 20);  // together: zoom out
    EXPECT_NEAR(cam->orthographicSize, 530, 0.5);
    twoFingers({60, 960}, {1020, 960}, {12, 0}, {-12, 0}, 20);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1000);
    // Two fingers moving the same way do nothing.
    twoFingers({400, 900}, {600, 900}, {5, 3}, {9, 1}, 10);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1000);
}

TEST_F(ColoringCamera, PanOnlyInZoomModeAndNeverUncoversTheFrame) {
    twoFingers({440, 960}, {640, 960}, {-10, 0}, {10, 0}, 20);  // zoom in to 600
    ASSERT_NEAR(cam->orthographicSize, 600, 0.5);
    Object& picture = canvas->object();
    const Vec3 start = picture.position();
    drag({540, 960}, {8, 0}, 10);  // painting mode: the finger paints, the picture stays
    EXPECT_EQ(picture.position().x, start.x);

    tap("Canvas/TopIcons/Zoom");
    drag({540, 960}, {8, 0}, 10);
    const float moved = picture.position().x - start.x;
    EXPECT_GT(moved, 20);
    // Far to the right in x, a little up in y: x is refused once the edge would show, y goes on.
    drag({300, 900}, {40, 3}, 30);
    const float half = 500, frameLeft = controller->CamLowerLeft.x;
    EXPECT_LE(picture.position().x - half, frameLeft + 0.5f);
    EXPECT_GT(picture.position().y, start.y);
}

// A finger that rests between moves pans as far as one that moves on every frame: there and
// back again by the same steps brings the picture home.
TEST_F(ColoringCamera, PanFollowsAFingerThatRestsBetweenMoves) {
    twoFingers({440, 960}, {640, 960}, {-10, 0}, {10, 0}, 20);  // zoom in to 600
    tap("Canvas/TopIcons/Zoom");
    Object& picture = canvas->object();
    const Vec3 start = picture.position();
    drag({400, 900}, {8, 6}, 10);
    ASSERT_GT(picture.position().x - start.x, 20);
    ASSERT_GT(picture.position().y - start.y, 15);
    for (int rests : {1, 3}) {
        SCOPED_TRACE(rests);
        const Vec3 there = picture.position();
        drag({480, 960}, {-8, -6}, 10, rests);
        EXPECT_NEAR(picture.position().x, start.x, 0.5);
        EXPECT_NEAR(picture.position().y, start.y, 0.5);
        drag({400, 900}, {8, 6}, 10, rests);
        EXPECT_NEAR(picture.position().x, there.x, 0.5);
        EXPECT_NEAR(picture.position().y, there.y, 0.5);
    }
}

TEST_F(ColoringCamera, TheWheelZoomsAndTheResetComesBack) {
    Input::pushWheel(2);
    step();
    EXPECT_NEAR(cam->orthographicSize, 1000 - 2 * controller->wheelStep, 0.5);
    tap("Canvas/TopIcons/Recenter");
    run(0.8);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1000);
    EXPECT_TRUE(manager->canResetCamera);
    EXPECT_FLOAT_EQ(controller->lerpZoom, 1000);
}

}  // namespace
}  // namespace zentle::testing
