// The rating prompt of the result screen when the player leaves with the back key: whether it
// is fully open or its shade is still fading in, it closes and does not follow onto Home.
#include "level/game_controller.h"
#include "menus/journey_fixture.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

class RatingPromptJourney : public JourneyFixture, public ::testing::WithParamInterface<double> {};

TEST_P(RatingPromptJourney, BackKeyLeavesTheRatingPromptBehind) {
    startGame();
    run(5);  // past the loading cover and the level's intro
    ASSERT_NE(GameController::Instance.get(), nullptr);
    GameController::Instance->Completed();  // the level's end, as its last placement brings it
    run(5);
    ASSERT_TRUE(activeAt(kResult));
    tap("TransitionCanvas/Panel/Result/RateBtn");
    ASSERT_TRUE(activeAt("TransitionCanvas/RateShade"));
    run(GetParam());
    back();
    run(3);
    ASSERT_EQ(SceneManager::activeSceneName(), "Home");
    EXPECT_FALSE(activeAt("TransitionCanvas/RateShade"));
    EXPECT_FALSE(activeAt("TransitionCanvas/RateShade/RateUSPnl"));
    EXPECT_FALSE(activeAt(kResult));

    // The prompt still opens as before on the next result screen.
    tap("HomeCanvas/SafeArea/PlayBtn");
    run(6);
    ASSERT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
    GameController::Instance->Completed();
    run(5);
    tap("TransitionCanvas/Panel/Result/RateBtn");
    run(2);
    EXPECT_TRUE(activeAt("TransitionCanvas/RateShade/RateUSPnl"));
}

// 0.3 s: the shade is fading in and the panel has not appeared yet; 2 s: the panel is open.
INSTANTIATE_TEST_SUITE_P(Moments, RatingPromptJourney, ::testing::Values(0.3, 2.0));

}  // namespace
