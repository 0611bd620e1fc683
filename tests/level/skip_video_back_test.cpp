// The skip control's rewarded video on the real game scene: the back key while it plays closes
// it early; a video closed early grants nothing, the player stays in the level, and no reward
// arrives later.
#include "level/game_controller.h"
#include "menus/journey_fixture.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

class SkipVideoBack : public JourneyFixture, public ::testing::WithParamInterface<double> {};

TEST_P(SkipVideoBack, BackClosesTheVideoAndTheLevelGoesOn) {
    startGame();
    run(20);  // the skip control slides in 10 .. 19 s after the scene starts
    ASSERT_TRUE(activeAt(kSkipBtn));
    GameController* gc = GameController::Instance.get();
    ASSERT_NE(gc, nullptr);
    const int startLevel = Prefs::getInt("GameStartLevel", 0);
    tap(kSkipBtn);
    ASSERT_TRUE(Ads::get().isShowing());
    run(GetParam());
    back();
    EXPECT_FALSE(Ads::get().isShowing());
    run(5);  // longer than the video would have lasted
    EXPECT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
    EXPECT_EQ(GameController::Instance.get(), gc) << "the same level is still being played";
    EXPECT_TRUE(gc->islvlPlaying);
    EXPECT_EQ(Prefs::getInt("ZentleLevel", 0), 0) << "not skipped";
    EXPECT_EQ(Prefs::getInt("Unlock Level1", 0), 0);
    EXPECT_EQ(Prefs::getInt("GameStartLevel", 0), startLevel);

    // The next back, with no video, leaves the level as always.
    back();
    run(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
}

// At once, and just before the video would have ended.
INSTANTIATE_TEST_SUITE_P(Moments, SkipVideoBack, ::testing::Values(0.1, 2.8));

}  // namespace
