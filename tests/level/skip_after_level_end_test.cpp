// The skip control and the end of a level, on the real game scene with the finger: the control
// leaves the screen as the last item is placed (also before a closing animation), a press where
// it was skips nothing, and a reward that arrives for a level no longer being played does nothing.
// The control belongs to the puzzle levels only: the runner never shows it.
#include <string>

#include "level/game_controller.h"
#include "mechanics/mechanics_fixture.h"
#include "mechanics/solve.h"
#include "menus/journey_fixture.h"
#include "state/models_tracking_list.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

class SkipAfterLevelEnd : public JourneyFixture {
protected:
    // Opens the level of that model as the grid would and waits until the skip control is in.
    int openModelWithSkipShown(int model) {
        int index = -1;
        for (int i = 0; i < 51 && index < 0; ++i)
            if (ModelsTrackingList::modelOf(i) == model) index = i;
        EXPECT_GE(index, 0) << "model " << model;
        GlobalValues::isLevelSelected = true;
        GlobalValues::CurLevelSelected = index;
        SceneManager::loadScene("ZentleLeft");
        run(20);  // past the cover; the control slides in 10 .. 19 s after the start
        EXPECT_TRUE(activeAt(kSkipBtn));
        return index;
    }
    EngineHost host{engine};
};

// Models 46 and 47 end with a closing animation; the skip is pressed while it plays.
class SkipDuringClosingAnimation : public SkipAfterLevelEnd, public ::testing::WithParamInterface<int> {};

TEST_P(SkipDuringClosingAnimation, CompletesThisLevelOnlyAndKeepsTheResultScreen) {
    startGame();
    const int index = openModelWithSkipShown(GetParam());
    GameController* gc = GameController::Instance.get();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(gc->modelInfo->isLvlAnim);
    const int coins = GlobalValues::Coins();
    Object* skip = at(kSkipBtn);

    ASSERT_TRUE(solve::playLevel(host, 60, /*stopAtCompletion=*/true).ok) << "model " << GetParam();
    ASSERT_FALSE(gc->islvlPlaying);
    ASSERT_TRUE(gc->isAnimStarted) << "the closing animation plays";
    EXPECT_FALSE(skip->activeInHierarchy()) << "the control leaves as the level ends";
    tapAt(engine, centreOf(*skip));  // where the control was
    EXPECT_FALSE(Ads::get().isShowing()) << "nothing to skip: no video";

    run(12);  // the animation, the video's length and the result screen's show
    EXPECT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
    EXPECT_EQ(GameController::Instance.get(), gc) << "no next level was pulled in";
    EXPECT_TRUE(activeAt(kResult));
    EXPECT_EQ(GlobalValues::Coins(), coins + 5);
    EXPECT_EQ(GlobalValues::CurLevelSelected, index + 1) << "only this level moved the progress on";
    EXPECT_EQ(Prefs::getInt("Unlock Level" + std::to_string(index + 1), 0), 0) << "the next level was not skipped";
}

INSTANTIATE_TEST_SUITE_P(Models, SkipDuringClosingAnimation, ::testing::Values(46, 47));

// A video started in a level that then ends (whatever ends it) does not skip the next level.
TEST_F(SkipAfterLevelEnd, ARewardForALevelThatEndedDoesNothing) {
    startGame();
    const int index = openModelWithSkipShown(46);
    GameController* gc = GameController::Instance.get();
    tap(kSkipBtn);
    ASSERT_TRUE(Ads::get().isShowing());
    gc->OnComplete();
    run(12);
    EXPECT_FALSE(Ads::get().isShowing());
    EXPECT_EQ(GameController::Instance.get(), gc);
    EXPECT_TRUE(activeAt(kResult));
    EXPECT_EQ(GlobalValues::CurLevelSelected, index + 1);
    EXPECT_EQ(Prefs::getInt("Unlock Level" + std::to_string(index + 1), 0), 0);
}

TEST_F(SkipAfterLevelEnd, TheRunnerNeverShowsTheSkipControl) {
    startGame();
    enter("Runner");
    for (int second = 0; second < 40; ++second) {
        run(1);
        ASSERT_FALSE(activeAt(kSkipBtn)) << second << " s into the runner";
    }
    // Back in a puzzle level the control comes as before.
    enter("ZentleLeft", 20);
    EXPECT_TRUE(activeAt(kSkipBtn));
}

}  // namespace
