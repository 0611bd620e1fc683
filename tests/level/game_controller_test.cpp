/*
 * Follows a level from scene entry to completion: which index is started, how counting placed
 * objects ends it, what is stored and reported, and what the back key and the loading cover do.
 * Most tests seed the preferences or the static flags first, because these are read on entry, and
 * then call the controller directly. Giving the controller a count equal to its total triggers
 * completion, while some tests call the completion method themselves. Stored values and static
 * flags carry over from one scene entry to the next, so looped cases set theirs afresh in each
 * round.
 */
#include "level/level_fixture.h"
#include "platform/input.h"
#include "platform/services/device.h"
#include "platform/ui/text.h"

using namespace zentle;
using zentle::testing::LevelFixture;

namespace {
// Some events are reported twice, once plain and once behind this product and version prefix, so
// tests build the second name from the same device values.
std::string prefix() { return Device::get().productName() + ":" + Device::get().version(); }
}  // namespace

class GameControllerTest : public LevelFixture {};

TEST_F(GameControllerTest, FreshInstallShowsTutorialWithDefaultCoinsAndHints) {
    GameController* gc = enterGameScene();
    EXPECT_EQ(gc->AvailableCoins->text, "25");
    EXPECT_EQ(GlobalValues::Hints(), 2);
    EXPECT_FALSE(gc->islvlPlaying);
    ASSERT_TRUE(gc->TutorialObj);
    EXPECT_TRUE(gc->TutorialObj->activeSelf());
    ASSERT_EQ(gc->TutorialObj->childCount(), 1u);
    EXPECT_EQ(gc->TutorialObj->child(0)->name, "Tutorial Level");
    EXPECT_FALSE(gc->HintBtn->activeSelf());
    EXPECT_FALSE(effect->SkipBtn->activeSelf());
    // No level template is loaded while the tutorial is up. Code that runs in this state must cope
    // with an empty current level.
    EXPECT_FALSE(gc->CurrentLevel);
    EXPECT_TRUE(sentDesign("LevelStart:Tutorial"));
}

TEST_F(GameControllerTest, EndOfTutorialStartsLevelZeroAndBringsSkipBack) {
    GameController* gc = enterGameScene();
    // The first level starts inside the same scene, so the controller pointer stays usable
    // afterwards.
    gc->skipTutorial();
    EXPECT_EQ(Prefs::getInt("ZentleTutorial", 0), 1);
    EXPECT_EQ(gc->level_index, 0);
    EXPECT_EQ(gc->Cur_level, 0);
    ASSERT_TRUE(gc->CurrentLevel);
    EXPECT_EQ(Prefs::getInt("Unlock Level0", 0), 1);
    EXPECT_TRUE(gc->islvlPlaying);
    EXPECT_FALSE(gc->TutorialObj->activeSelf());
    EXPECT_TRUE(gc->HintBtn->activeSelf());
    EXPECT_TRUE(effect->Panel->child(0)->activeSelf());
    EXPECT_TRUE(sentDesign("LevelComplete:Tutorial"));
    run(1.5);
    EXPECT_FALSE(effect->Panel->child(0)->activeSelf());  // the one-second loading bar is over
    EXPECT_FALSE(effect->SkipBtn->activeSelf());
    // Together with the 1.5 s above this makes 15.5 s, just past the fifteen seconds for which the
    // skip control is held back.
    run(14);
    EXPECT_TRUE(effect->SkipBtn->activeSelf());
}

TEST_F(GameControllerTest, SkipControlStaysAwayWhenTheFirstLevelEndsWithinFifteenSeconds) {
    GameController* gc = enterGameScene();
    gc->skipTutorial();
    run(3);
    gc->SetObjs(gc->TotalObj);  // finished quickly: the result screen is up
    // This reaches 16 s after the tutorial, when the control would have appeared had the level
    // still been running.
    run(13);
    EXPECT_FALSE(effect->SkipBtn->activeSelf());
}

TEST_F(GameControllerTest, LevelStartLoadsTheTemplateOfTheStoredLevel) {
    tutorialDone();
    Prefs::setInt("ZentleLevel", 4);  // the fixture table maps index 4 to model 0
    GameController* gc = enterGameScene();
    // The index is the position in the run of levels, while Cur_level is the model shown there.
    // Several positions can share a model, so the two must not be mixed up when keys are built.
    EXPECT_EQ(gc->level_index, 4);
    EXPECT_EQ(gc->Cur_level, 0);
    EXPECT_EQ(effect->IconIndex, 0);
    ASSERT_TRUE(gc->CurrentLevel);
    EXPECT_EQ(gc->CurrentLevel->parent(), gc->Background.get());
    EXPECT_EQ(gc->ChildReference->name, "Items");
    EXPECT_EQ(gc->LevelReference->name, "Targets");
    EXPECT_EQ(gc->TotalObj, 7);  // 5 + 2 items counted by the descriptor
    EXPECT_EQ(gc->ProgressTxt->text, "0/7");
    EXPECT_EQ(gc->Background->get<Image>()->color, Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_TRUE(gc->HintBtn->activeSelf());
    EXPECT_FALSE(gc->HintBtn->child(1)->activeSelf());
    EXPECT_EQ(gc->HintPnl->child(0)->get<Text>()->text, "Tidy the table");
    EXPECT_EQ(Prefs::getInt("Unlock Level4", 0), 1);
    // Design events count levels from 1, so index 4 is sent as 5. The progression event below
    // carries the model number, here 0, instead.
    EXPECT_TRUE(sentDesign("LevelStart:5"));
    EXPECT_TRUE(sentDesign(prefix() + ":ZentleLevel:LevelStart:5"));
    EXPECT_TRUE(sentProgression(ProgressionStatus::Start, "ZentleLevel0", 0));
    // The template slides onto the background over 2 s.
    run(2.2);
    EXPECT_NEAR(gc->CurrentLevel->position().y, gc->Background->position().y, 0.5f);
}

TEST_F(GameControllerTest, StoredLevelOutsideTheRunIsReducedWhenRead) {
    tutorialDone();
    struct Case { int stored, index; };
    // The run has 51 levels and the stored value is wrapped into 0 to 50: 57 gives 6 and 51 gives
    // 0. The -1 has to give 50, which a bare C++ remainder would not do, since it would stay
    // negative.
    for (Case c : {Case{57, 6}, {-1, 50}, {51, 0}}) {
        Prefs::setInt("ZentleLevel", c.stored);
        GameController* gc = enterGameScene();
        EXPECT_EQ(gc->level_index, c.index) << c.stored;
    }
}

TEST_F(GameControllerTest, CompletingTheLastLevelWrapsTheStoredProgress) {
    tutorialDone();
    Prefs::setInt("ZentleLevel", 50);
    GameController* gc = enterGameScene();
    ASSERT_EQ(gc->level_index, 50);
    const int model = gc->Cur_level;
    gc->SetObjs(gc->TotalObj);
    EXPECT_FALSE(gc->islvlPlaying);
    // Stored progress wraps from 50 to 0, but next_index keeps the unwrapped 51. That difference
    // is how a finished last level can be told from a fresh start, where next_index is 0.
    EXPECT_EQ(Prefs::getInt("ZentleLevel", -1), 0);
    EXPECT_EQ(Prefs::getInt("next_index", -1), 51);
    // Completion is remembered per model, whereas the count on the next line is kept per index.
    EXPECT_EQ(Prefs::getInt("LevelCompleted" + std::to_string(model), 0), 1);
    EXPECT_EQ(Prefs::getInt("LevelCount50", 0), 1);
    EXPECT_EQ(GlobalValues::NolvlCompleted(), 1);
    EXPECT_TRUE(sentDesign("LevelComplete:51"));
    EXPECT_TRUE(sentDesign(prefix() + ":ZentleLevel:Level Complete:51"));
    EXPECT_TRUE(sentProgression(ProgressionStatus::Complete, "ZentleLevel" + std::to_string(model), 1));
}

TEST_F(GameControllerTest, ReplayingACompletedModelDoesNotCountItTwice) {
    tutorialDone();
    Prefs::setInt("ZentleLevel", 3);  // model 1
    // Three is the number of objects in model 1, and a level completes on exactly its total.
    enterGameScene()->SetObjs(3);
    Prefs::setInt("ZentleLevel", 5);  // model 1 again
    enterGameScene()->SetObjs(3);
    EXPECT_EQ(GlobalValues::NolvlCompleted(), 1);
    EXPECT_EQ(Prefs::getInt("LevelCount3", 0), 1);
    // The model was already marked as completed through index 3, so finishing it at index 5 adds
    // neither to the total nor to that index's own count.
    EXPECT_EQ(Prefs::getInt("LevelCount5", 0), 0);
}

TEST_F(GameControllerTest, PickedLevelOnlyMovesTheStoredProgressForward) {
    tutorialDone();
    struct Case { int stored, picked, storedAfter; };
    // Progress moves to picked + 1 when the picked level is at or beyond the stored one: 20 and 30
    // give 31, while 20 and 19 stay at 20. For 0 and 50 the sum of 51 wraps to 0.
    for (Case c : {Case{20, 5, 20}, {20, 19, 20}, {20, 20, 21}, {20, 30, 31}, {0, 50, 0}}) {
        Prefs::setInt("ZentleLevel", c.stored);
        GlobalValues::isLevelSelected = true;
        GlobalValues::CurLevelSelected = c.picked;
        GameController* gc = enterGameScene();
        ASSERT_EQ(gc->level_index, c.picked);
        gc->OnComplete();
        EXPECT_EQ(GlobalValues::CurLevelSelected, (c.picked + 1) % 51) << c.picked;
        EXPECT_EQ(Prefs::getInt("ZentleLevel", -1), c.storedAfter) << c.stored << " " << c.picked;
        // Not wrapped, unlike the selected level two lines up: picking 50 leaves 51 here and 0
        // there.
        EXPECT_EQ(Prefs::getInt("next_index", -1), c.picked + 1);
    }
}

TEST_F(GameControllerTest, RestartReplaysTheLevelJustFinished) {
    tutorialDone();
    struct Case { int nextIndex, stored, index; };
    // In these rows a next_index from 1 to 51 leads to the stored progress minus one, wrapped over
    // the run, so stored 20 gives 19 and stored 0 gives 50. The values 0 and 60 lie outside that
    // range, and the stored level is then used as it is.
    const Case cases[] = {
        {51, 0, 50},  // after the last level
        {1, 1, 0},    // after the first level
        {2, 2, 1},
        {50, 50, 49},
        {6, 20, 19},  // after a picked level while the stored progress is higher
        {0, 7, 7},    // nothing finished yet
        {60, 7, 7},
    };
    for (const Case& c : cases) {
        Prefs::setInt("next_index", c.nextIndex);
        Prefs::setInt("ZentleLevel", c.stored);
        GlobalValues::isLevelSelected = true;  // a pending restart wins over a picked level
        GlobalValues::CurLevelSelected = 33;
        GlobalValues::islevelRestart = true;
        GameController* gc = enterGameScene();
        EXPECT_EQ(gc->level_index, c.index) << c.nextIndex;
        EXPECT_EQ(gc->next_index, c.nextIndex);
        // The request is used up by one entry. If it stayed set, the following entry would replay
        // a level as well.
        EXPECT_FALSE(GlobalValues::islevelRestart);
    }
}

TEST_F(GameControllerTest, CountCompletesOnlyWhenItEqualsTheTotal) {
    tutorialDone();
    GameController* gc = enterGameScene();
    ASSERT_EQ(gc->TotalObj, 7);
    // Without an argument the call reads the count and with one it writes it, so this places a
    // single object.
    gc->SetObjs(gc->SetObjs() + 1);
    EXPECT_EQ(gc->Objcount, 1);
    EXPECT_EQ(gc->ProgressTxt->text, "1/7");
    // A count past the total must not complete the level, because the comparison is for equality.
    // The key checked below is written on completion, so its absence shows that nothing was
    // finished.
    gc->SetObjs(8);
    EXPECT_TRUE(gc->islvlPlaying);
    EXPECT_FALSE(Prefs::hasKey("next_index"));
    gc->SetObjs(7);
    EXPECT_FALSE(gc->islvlPlaying);
    EXPECT_EQ(Prefs::getInt("next_index", -1), 1);
}

TEST_F(GameControllerTest, ProgressBarFillsTowardsTheShareOfPlacedObjects) {
    tutorialDone();
    GameController* gc = enterGameScene();
    gc->SetObjs(2);
    // The bar moves to its new share over time, so the check waits before expecting 2/7, about
    // 0.286.
    run(0.7);
    EXPECT_NEAR(gc->Progress->fillAmount(), 2.f / 7.f, 0.01f);
}

TEST_F(GameControllerTest, BackKeyLeavesTheLevel) {
    tutorialDone();
    GameController* gc = enterGameScene();
    // Copied now because the controller is gone with its scene by the time the event is checked.
    const int model = gc->Cur_level;
    Input::pushKey("back");
    engine.step(1.0 / 60);
    engine.step(1.0 / 60);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
    EXPECT_TRUE(sentProgression(ProgressionStatus::Fail, "ZentleLevel" + std::to_string(model), 0));
    EXPECT_FALSE(GameController::Instance);
}

TEST_F(GameControllerTest, BackKeyAlsoLeavesFromTheResultScreen) {
    tutorialDone();
    GameController* gc = enterGameScene();
    // Completing directly brings up the result screen without placing any objects.
    gc->OnComplete();
    Input::pushKey("back");
    engine.step(1.0 / 60);
    engine.step(1.0 / 60);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
    run(3);  // the pending next level was dropped with the result screen
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
}

TEST_F(GameControllerTest, LaterEntriesOfTheGameSceneAreCoveredForFourSeconds) {
    tutorialDone();
    GameController* gc = enterGameScene();
    EXPECT_FALSE(gc->loadingCanvas->child(0)->activeSelf());
    EXPECT_EQ(GlobalValues::gameStarted, 1);
    // The first entry raised gameStarted from 0 to 1, and that is what makes this second entry
    // show the cover.
    gc = enterGameScene();
    EXPECT_TRUE(gc->loadingCanvas->child(0)->activeSelf());
    EXPECT_FALSE(gc->mainCanvas->child(0)->activeSelf());
    run(4.1);
    EXPECT_FALSE(gc->loadingCanvas->child(0)->activeSelf());
    EXPECT_TRUE(gc->mainCanvas->child(0)->activeSelf());
}

TEST_F(GameControllerTest, ALevelLoadedBehindTheCoverStillCountsItsObjects) {
    // The cover hides the game canvas (and the background the level is copied under) before the
    // level starts: the level must still know how many objects it has.
    tutorialDone();
    GameController* first = enterGameScene();
    // The first entry has no cover and so supplies the reference count. It is copied because this
    // controller does not survive the next entry.
    const int total = first->TotalObj;
    ASSERT_GT(total, 0);
    GameController* gc = enterGameScene();
    EXPECT_FALSE(gc->mainCanvas->child(0)->activeSelf());
    EXPECT_EQ(gc->TotalObj, total);
    run(4.1);
    EXPECT_EQ(gc->modelInfo->TotalObjs, total);
}

TEST_F(GameControllerTest, SceneStartAndRestartWithoutLevelControllerAreSafe) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
    ASSERT_FALSE(GameController::Instance);
    // Set by hand to imitate a later entry, so that the scene start takes the path with the cover
    // although no controller exists.
    GlobalValues::gameStarted = 1;
    effect->EffectType("OnStart");
    effect->EffectType("onstart");  // any other text does nothing
    effect->restart();
    EXPECT_FALSE(GlobalValues::islevelRestart);  // only the game scene has a level to replay
    engine.step(1.0 / 60);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
}

TEST_F(GameControllerTest, ClosingAnimationPlaysBeforeTheLevelCompletes) {
    tutorialDone();
    Prefs::setInt("ZentleLevel", 6);  // model 46 has its own closing animation of 1.5 s
    GameController* gc = enterGameScene();
    ASSERT_EQ(gc->Cur_level, 46);
    gc->SetObjs(gc->TotalObj);
    // Play stops as soon as the last object is placed, while the completion itself waits for the
    // animation. Until then next_index stays unwritten.
    EXPECT_FALSE(gc->islvlPlaying);
    EXPECT_TRUE(gc->isAnimStarted);
    EXPECT_FALSE(Prefs::hasKey("next_index"));
    // The two checks sit on either side of the 1.5 s animation, at 1.3 s and 1.7 s.
    run(1.3);
    EXPECT_FALSE(Prefs::hasKey("next_index"));
    run(0.4);
    EXPECT_FALSE(gc->isAnimStarted);
    EXPECT_EQ(Prefs::getInt("next_index", -1), 7);
    EXPECT_EQ(Prefs::getInt("ZentleLevel", -1), 7);
}
