// The skip control of the transition canvas: its slide timings, the rewarded skip and where the
// skip leads, on the game's own transition canvas with the small game scene of the fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "level/game_controller.h"
#include "level/transition_effect.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "state/global_values.h"

using namespace zentle;

namespace {

// Prefs, GlobalValues, Log, Audio, Ads, Random and the asset directory are shared by the whole
// test program, so each test starts by resetting them. The effect under test lives on a canvas
// that is kept across scene loads, as the tests load and reload the game scene underneath it.
class LevelSkipTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::inMemory();
        GlobalValues::resetForTests();
        Log::clear();
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        Analytics::get().clearEvents();
        Ads::set(nullptr);
        Random::seed(3);
        // Saved before the first assertion that can fail: TearDown also runs after a failed SetUp
        // and puts this directory back.
        m_previousAssets = Resources::assetDir();
        Resources::setAssetDir(ZENTLE_TEST_ASSETS);
        Resources::clearCache();
        SceneManager::setBuildList({"Loading", "Home", "ZentleLeft"});
        Object* canvas = Loader::instantiate("Persistent/TransitionCanvas", nullptr);
        ASSERT_NE(canvas, nullptr);
        engine.dontDestroyOnLoad(canvas);
        effect = canvas->get<TransitionEffect>();
        ASSERT_NE(effect, nullptr);
        // The canvas comes from the test assets, the scenes from the small game fixture, so the
        // directory changes between the two loads. The cache is cleared each time so that nothing
        // loaded from the former directory is carried over.
        Resources::setAssetDir(std::string(ZENTLE_TEST_FIXTURES) + "/game");
        Resources::clearCache();
    }

    void TearDown() override {
        Ads::set(nullptr);
        Resources::setAssetDir(m_previousAssets);
        Resources::clearCache();
    }

    // The skip control's cycle as the game scene starts it: its level controller reports "OnStart".
    void startInGameScene() {
        Prefs::setInt("ZentleTutorial", 1);
        // A failed assertion here ends just this helper, not the test that called it; the test
        // goes on and fails at its own checks.
        ASSERT_TRUE(SceneManager::loadSceneNow("ZentleLeft"));
    }

    // Sets the per-level keys only. The count of finished levels is separate, and a test that
    // depends on it sets NolvlCompleted itself.
    static void finish(const std::vector<int>& levels) {
        for (int i : levels) Prefs::setInt("LevelCount" + std::to_string(i), 1);
    }

    Engine engine;
    // Belongs to the canvas, which the engine keeps; not owned here.
    TransitionEffect* effect = nullptr;

private:
    std::string m_previousAssets;
};

// One row of the reward table. want_picked is compared only when picked is true, so its 0 in the
// normal-play rows means nothing. want_unlocked is the level being skipped: the stored one in
// normal play, the picked one otherwise.
struct SkipCase {
    const char* name;
    bool picked;           // the level was opened from the grid
    int picked_index;      // CurLevelSelected
    int stored;            // stored "ZentleLevel"
    std::vector<int> finished;
    int want_stored;
    int want_picked;
    int want_unlocked;     // "Unlock Level" + this is 1 afterwards
};

TEST_F(LevelSkipTest, RewardStoresTheNextLevelPastFinishedOnes) {
    // Row 1: stored 7 leads to 8, then past the finished 8 and 9 to 10. Row 3: 50 wraps to 0, then
    // past 0 and 1 to 2. Row 5: the picked 12 is ahead of the stored 10, so progress passes the
    // finished 13 and becomes 14, while the picked index just moves on by one, to 13, finished or
    // not.
    const std::vector<SkipCase> cases = {
        {"normal play passes finished 8 and 9", false, 0, 7, {8, 9}, 10, 0, 7},
        {"normal play wraps from 50 to 0", false, 0, 50, {}, 0, 0, 50},
        {"normal play wraps and passes 0 and 1", false, 0, 50, {0, 1}, 2, 0, 50},
        {"a picked level behind progress leaves it", true, 3, 10, {}, 10, 4, 3},
        {"a picked level ahead of progress moves it", true, 12, 10, {13}, 14, 13, 12},
        {"a picked 50 wraps to 0", true, 50, 10, {}, 0, 0, 50},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture, so the keys of the row before must go: the finished 8 and 9
        // of the first row would otherwise still be set in the later ones.
        Prefs::inMemory();
        GlobalValues::resetForTests();
        GlobalValues::isLevelSelected = c.picked;
        GlobalValues::CurLevelSelected = c.picked_index;
        Prefs::setInt("ZentleLevel", c.stored);
        finish(c.finished);
        // Set by hand because no scene is loaded in this test.
        effect->loadedScene = effect->DefaultScene;

        effect->Reward(true);

        // The default of -1 tells a missing key from level 0, which is the right answer in the
        // rows that wrap.
        EXPECT_EQ(Prefs::getInt("ZentleLevel", -1), c.want_stored);
        if (c.picked) {
            EXPECT_EQ(GlobalValues::CurLevelSelected, c.want_picked);
        }
        EXPECT_EQ(Prefs::getInt("Unlock Level" + std::to_string(c.want_unlocked), 0), 1);
        EXPECT_EQ(Prefs::getInt("GameStartLevel", 0), 1);
        EXPECT_TRUE(effect->islvlskiped);
    }
}

// With keys 0 to 50 all set and a count of 50, the search from 8 finds no unfinished level, and
// the stored 4 must survive. Once the count is 51, the same call stores 8 although its key is set.
TEST_F(LevelSkipTest, SetLvlStoresNothingWhenEveryOtherLevelIsFinished) {
    std::vector<int> all;
    for (int i = 0; i < 51; ++i) all.push_back(i);
    finish(all);
    Prefs::setInt("ZentleLevel", 4);
    GlobalValues::NolvlCompleted(50);  // the count says one is left, but every key is set
    effect->setLvl(8);
    EXPECT_EQ(Prefs::getInt("ZentleLevel", -1), 4);

    // With all 51 counted, finished levels are no longer passed over.
    GlobalValues::NolvlCompleted(51);
    effect->setLvl(8);
    EXPECT_EQ(Prefs::getInt("ZentleLevel", -1), 8);
}

// Uses the same set-up as a granted reward in normal play, which would have unlocked level 7 and
// set GameStartLevel. The defaults of 0 show that neither key was written.
TEST_F(LevelSkipTest, ARewardNotGrantedChangesNothing) {
    Prefs::setInt("ZentleLevel", 7);
    effect->loadedScene = effect->DefaultScene;
    effect->Reward(false);
    EXPECT_EQ(Prefs::getInt("ZentleLevel", -1), 7);
    EXPECT_EQ(Prefs::getInt("Unlock Level7", 0), 0);
    EXPECT_EQ(Prefs::getInt("GameStartLevel", 0), 0);
    EXPECT_FALSE(effect->islvlskiped);
}

// The whole press: the placeholder video counts down, grants the reward, and the game scene
// starts again on the next level without the skipped one counting as finished.
TEST_F(LevelSkipTest, WatchingTheVideoSkipsToTheNextLevelWithoutCoins) {
    Prefs::setInt("ZentleTutorial", 1);
    ASSERT_TRUE(SceneManager::loadSceneNow("ZentleLeft"));
    GameController* gc = GameController::Instance.get();
    ASSERT_NE(gc, nullptr);
    engine.run(0.5);
    // Level and coins are read before the press, because the reward starts the scene again on
    // another level.
    const int skipped = gc->level_index;
    const int coins = GlobalValues::Coins();

    effect->SkipLevelByWatchAd();
    EXPECT_TRUE(Ads::get().isShowing());
    EXPECT_EQ(Ads::get().kind(), AdKind::Rewarded);
    // The extra half second leaves time for the reward and the scene load that follow the
    // countdown.
    engine.run(Ads::kAdSeconds + 0.5);

    EXPECT_FALSE(Ads::get().isShowing());
    EXPECT_EQ(Prefs::getInt("ZentleLevel", -1), GlobalValues::wrapLevel(skipped + 1));
    EXPECT_EQ(Prefs::getInt("Unlock Level" + std::to_string(skipped), 0), 1);
    EXPECT_EQ(GlobalValues::Coins(), coins);
    EXPECT_EQ(GlobalValues::NolvlCompleted(), 0);
    EXPECT_EQ(Prefs::getInt("LevelCount" + std::to_string(skipped), 0), 0);
    // Fetched again: the controller held in gc belonged to the scene that has been replaced, so gc
    // must not be used from here on.
    GameController* next = GameController::Instance.get();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->level_index, GlobalValues::wrapLevel(skipped + 1));
}

TEST_F(LevelSkipTest, ClosingTheVideoEarlyKeepsTheLevel) {
    Prefs::setInt("ZentleLevel", 7);
    effect->loadedScene = effect->DefaultScene;
    effect->SkipLevelByWatchAd();
    ASSERT_TRUE(Ads::get().isShowing());
    Ads::get().closeEarly();
    engine.run(0.1);
    EXPECT_EQ(Prefs::getInt("ZentleLevel", -1), 7);
    EXPECT_FALSE(effect->islvlskiped);
}

TEST_F(LevelSkipTest, TheRewardedInterstitialStandsInAndNoAdShowsATextOnly) {
    // Only the rewarded video is taken away, so the press falls back to the rewarded interstitial.
    // setReady(false) further down leaves no ad at all.
    Ads::get().setRewardedReady(false);
    effect->SkipLevelByWatchAd();
    EXPECT_EQ(Ads::get().kind(), AdKind::RewardedInterstitial);
    // The first ad has to be closed, or isShowing() would still be true after the second press.
    Ads::get().closeEarly();

    Ads::get().setReady(false);
    const int shown = Ads::get().shownCount();
    Log::clear();
    effect->SkipLevelByWatchAd();
    EXPECT_FALSE(Ads::get().isShowing());
    EXPECT_EQ(Ads::get().shownCount(), shown);
    // The fixture scene has no toast object; the toast says so.
    EXPECT_TRUE(Log::contains("There is no toast object in the scene."));
}

// Times (in seconds after "OnStart") at which the control starts a slide, and where each goes.
struct Slide {
    double at;
    int to;  // 0 shown, 1 hidden
};

// Steps the engine and notes each change of InOut_Index. Times count from the call, not from the
// start of the cycle, and can be up to one 0.05 s step late, hence the 0.06 tolerances in the
// tests. A slide made before the call is not recorded.
std::vector<Slide> recordSlides(Engine& engine, TransitionEffect* effect, double seconds) {
    std::vector<Slide> slides;
    const double step = 0.05;
    int index = effect->InOut_Index;
    // The small margin keeps the last step when the repeated additions of 0.05 land slightly above
    // the wanted length.
    for (double t = step; t <= seconds + 1e-9; t += step) {
        engine.run(step);
        if (effect->InOut_Index != index) {
            slides.push_back({t, index});
            index = effect->InOut_Index;
        }
    }
    return slides;
}

TEST_F(LevelSkipTest, SlidesInAfterTenToNineteenSecondsThenEveryTwentyToTwentyNine) {
    for (uint64_t seed : {1u, 2u, 7u, 42u, 1234u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeded before the scene loads, since the cycle starts with it and its waits are random.
        Random::seed(seed);
        startInGameScene();
        ASSERT_TRUE(effect->SkipBtn->activeSelf());
        EXPECT_NEAR(effect->SkipBtn->position().x, effect->SkinBt_InOut[1]->position().x, 0.01f);

        const std::vector<Slide> slides = recordSlides(engine, effect, 125);
        // Even the longest waits give four slides in 125 s: 19 + 3 * 29 = 106.
        ASSERT_GE(slides.size(), 4u);
        EXPECT_GE(slides[0].at, 10 - 0.06);
        EXPECT_LE(slides[0].at, 19 + 0.06);
        // The waits are whole seconds, so each measured time lies close to a round number.
        EXPECT_NEAR(slides[0].at, std::round(slides[0].at), 0.06);
        for (size_t i = 0; i < slides.size(); ++i) {
            // The control starts hidden, so even entries bring it in (0) and odd ones take it out
            // (1).
            EXPECT_EQ(slides[i].to, int(i % 2)) << "slide " << i;
            if (i == 0) continue;
            const double gap = slides[i].at - slides[i - 1].at;
            EXPECT_GE(gap, 20 - 0.06) << "slide " << i;
            EXPECT_LE(gap, 29 + 0.06) << "slide " << i;
            EXPECT_NEAR(gap, std::round(gap), 0.06) << "slide " << i;
        }
        // Ends this seed's cycle, so that no slide of it falls into the recording of the next
        // seed.
        effect->ResetValue();
        engine.run(1.5);
    }
}

TEST_F(LevelSkipTest, TheControlArrivesAtTheShownMarkAndLeavesForTheHiddenOne) {
    Random::seed(9);
    startInGameScene();
    const Vec3 shown = effect->SkinBt_InOut[0]->position();
    const Vec3 hidden = effect->SkinBt_InOut[1]->position();
    // The first slide comes by 19 s and the second at 30 s at the earliest (10 + 20), so a 20 s
    // window holds exactly one.
    const std::vector<Slide> first = recordSlides(engine, effect, 20);
    ASSERT_EQ(first.size(), 1u);
    engine.run(1.0);
    EXPECT_NEAR(effect->SkipBtn->position().x, shown.x, 0.5f);
    EXPECT_NEAR(effect->SkipBtn->position().y, shown.y, 0.5f);
    // This window runs from 21 s to 51 s and the second slide falls between 30 and 48 s. A third
    // could come at 50 s (10 + 20 + 20), so the count of one also depends on the seed above.
    const std::vector<Slide> second = recordSlides(engine, effect, 30);
    ASSERT_EQ(second.size(), 1u);
    engine.run(1.0);
    EXPECT_NEAR(effect->SkipBtn->position().x, hidden.x, 0.5f);
}

TEST_F(LevelSkipTest, TheResultScreenEndsTheCycle) {
    Random::seed(4);
    effect->EffectType("OnStart");
    // By 20 s the control has slid in (19 s at the latest), so ResetValue has to bring it back
    // from the shown mark.
    engine.run(20);
    effect->ResetValue();
    const int index = effect->InOut_Index;
    // Longer than two of the longest waits of 29 s: a cycle still running would have changed the
    // index.
    engine.run(60);
    EXPECT_EQ(effect->InOut_Index, index);
    EXPECT_FALSE(effect->SkipBtn->activeSelf());
    EXPECT_NEAR(effect->SkipBtn->position().x, effect->SkinBt_InOut[1]->position().x, 0.01f);
}

}  // namespace
