// The colouring book reached as a player reaches it, after the game scene (which takes the
// second finger away for its one-finger levels): the picture still pinches, and the second
// finger goes away again with the book.
#include "challenges/coloring/camera_controller.h"
#include "menus/journey_fixture.h"
#include "platform/world/camera.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

class ColoringJourney : public JourneyFixture {};

TEST_F(ColoringJourney, ThePicturePinchesAfterALevel) {
    Prefs::setInt("tutorial", 1);
    Prefs::setInt("color_tutorial", 1);
    startGame();
    goHomeWithBack();
    openMiniGame(3);
    ASSERT_EQ(SceneManager::activeSceneName(), "Coloring");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->object().get<CameraController>(), nullptr);
    const float before = cam->orthographicSize;

    Vec2 a{500, 960}, b{580, 960};
    Input::pushPointer({0, PointerPhase::Down, a});
    Input::pushPointer({1, PointerPhase::Down, b});
    engine.step(1.0 / 60);
    for (int i = 0; i < 10; ++i) {  // the fingers move 200 apart
        a += Vec2{-10, 0};
        b += Vec2{10, 0};
        Input::pushPointer({0, PointerPhase::Move, a});
        Input::pushPointer({1, PointerPhase::Move, b});
        engine.step(1.0 / 60);
    }
    Input::pushPointer({0, PointerPhase::Up, a});
    Input::pushPointer({1, PointerPhase::Up, b});
    engine.step(1.0 / 60);
    EXPECT_NEAR(cam->orthographicSize, before - 200, 0.5);

    // The scenes after the book find the second finger as they left it.
    EXPECT_TRUE(Input::multiTouchEnabled());
    enter("Home");
    EXPECT_FALSE(Input::multiTouchEnabled());
}

}  // namespace
