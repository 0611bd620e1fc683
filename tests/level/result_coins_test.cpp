// The coin counter of the game scene stays in sight above the result screen, so it shows the
// reward of the level just finished, not the count from before it.
#include "level/game_controller.h"
#include "menus/journey_fixture.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

class ResultCoins : public JourneyFixture {};

TEST_F(ResultCoins, TheCounterShowsTheRewardOnTheResultScreen) {
    startGame();
    run(5);
    ASSERT_NE(GameController::Instance.get(), nullptr);
    Text* amount = at("GameCanvas/CoinCounter/Coin/Amount")->get<Text>();
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text, "25");
    GameController::Instance->Completed();
    run(5);
    ASSERT_TRUE(activeAt(kResult));
    EXPECT_EQ(GlobalValues::Coins(), 30);
    EXPECT_EQ(amount->text, "30");
}

}  // namespace
