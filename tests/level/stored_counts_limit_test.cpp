// Stored counts written near the ends of the int range (a long-lived or edited profile) stay at
// the limit when the game adds to them: coins after a level, the hint stock, the result-screen
// counter and the rating prompt's "later" count.
#include <limits>

#include "level/game_controller.h"
#include "menus/journey_fixture.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

class StoredCountsLimit : public JourneyFixture {};

TEST_F(StoredCountsLimit, CountsAtTheTopOfTheRangeStayThere) {
    Prefs::setInt("Coins", kMax - 1);
    Prefs::setInt("HintCount", kMin);
    Prefs::setInt("GameStartLevel", kMax);
    Prefs::setInt("IsRated", kMax - 1);
    startGame();
    run(5);
    ASSERT_NE(GameController::Instance.get(), nullptr);

    tap("GameCanvas/HintBtn");
    EXPECT_EQ(Prefs::getInt("HintCount", 0), kMin);

    GameController::Instance->Completed();  // the level's end, as its last placement brings it
    run(5);
    ASSERT_TRUE(activeAt(kResult));
    EXPECT_EQ(GlobalValues::Coins(), kMax);
    EXPECT_EQ(at("GameCanvas/CoinCounter/Coin/Amount")->get<Text>()->text, std::to_string(kMax));
    EXPECT_EQ(Prefs::getInt("GameStartLevel", 0), kMax);

    tap("TransitionCanvas/Panel/Result/RateBtn");
    run(2);
    tap("TransitionCanvas/RateShade/RateUSPnl/LaterBtn");
    EXPECT_EQ(Prefs::getInt("IsRated", 0), kMax);
}

TEST(AddSaturated, HoldsAtTheEndsOfTheRange) {
    struct Case { int a, b, sum; };
    const Case cases[] = {
        {kMax - 1, 5, kMax}, {kMax, 1, kMax}, {kMin, -1, kMin}, {kMin + 2, -5, kMin},
        {kMax, kMin, -1},    {25, 5, 30},     {0, -1, -1},      {-3, 3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GlobalValues::addSaturated(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
