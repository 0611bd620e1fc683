// The hint pressed again while its picture still shows: the picture stays the full 5 s from the
// latest press, played on the real game scene with the finger.
#include "level/game_controller.h"
#include "menus/journey_fixture.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

class HintRepeat : public JourneyFixture, public ::testing::WithParamInterface<double> {
protected:
    float fromShown() {
        GameController* gc = GameController::Instance.get();
        return Vec3::distance(gc->HintPnl->position(), gc->hintPnlPos[0]->position());
    }
};

TEST_P(HintRepeat, EveryPressShowsThePictureForFiveSeconds) {
    startGame();
    run(5);  // past the loading cover and the level's intro
    ASSERT_NE(GameController::Instance.get(), nullptr);
    tap("GameCanvas/HintBtn");
    run(GetParam());
    tap("GameCanvas/HintBtn");
    run(4.8);
    EXPECT_LT(fromShown(), 1.f) << "the picture must still show 4.8 s after the second press";
    run(0.9);
    EXPECT_GT(fromShown(), 100.f) << "and be gone 5.7 s after it";
    EXPECT_EQ(GlobalValues::Hints(), 1) << "one hint booked for the level";
}

// Pressed again while the panel is still sliding in, once it rests, and just before it leaves.
INSTANTIATE_TEST_SUITE_P(SecondPressAfter, HintRepeat, ::testing::Values(0.3, 2.3, 4.7));

}  // namespace
