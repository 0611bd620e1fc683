/*
 * Steps a running game scene through the life of the hint panel, the coin display and the nudge
 * that makes a loose item jump. A test picks its level through stored preferences, enters the
 * scene, calls the controller directly, then advances simulated time and compares positions,
 * scales and texts with what that much time should have produced. The nudge tests reuse the same
 * level start, put their own objects on the controller's list of displaced items and watch how
 * large each one grows.
 */
#include "level/level_fixture.h"
#include "platform/services/device.h"
#include "platform/ui/text.h"

using namespace zentle;
using zentle::testing::LevelFixture;

class HintsTest : public LevelFixture {
protected:
    void TearDown() override {
        // The predicate is static and so outlives the controller, and one test stores a lambda
        // holding a raw pointer to an item of its scene. It is cleared before the base teardown so
        // that no later call can follow that pointer.
        GameController::isItemDragged = nullptr;
        LevelFixture::TearDown();
    }

    GameController* startLevel(int index) {
        // Both preferences have to be written before the scene is entered, because the controller
        // picks tutorial or level, and which level, at that moment.
        tutorialDone();
        Prefs::setInt("ZentleLevel", index);
        return enterGameScene();
    }
    static float dist(Object* a, Object* b) { return Vec3::distance(a->position(), b->position()); }
};

TEST_F(HintsTest, OnlyTheFirstPressInALevelUsesAHint) {
    GameController* gc = startLevel(0);
    Object* panel = gc->HintPnl.get();
    gc->GetHint();
    EXPECT_EQ(GlobalValues::Hints(), 1);
    EXPECT_EQ(gc->HintCounter->text, "1");
    run(0.6);
    EXPECT_LT(dist(panel, gc->hintPnlPos[0]), 1.f);
    run(5.0);
    EXPECT_LT(dist(panel, gc->hintPnlPos[1]), 1.f);

    gc->GetHint();  // a second press shows the picture again for 5 s but books nothing
    EXPECT_EQ(GlobalValues::Hints(), 1);
    run(0.6);
    EXPECT_LT(dist(panel, gc->hintPnlPos[0]), 1.f);
    // This checkpoint lies 4.8 s after the second press, so the panel must still be out. The next
    // one, at 5.6 s, is past the 5 s and finds it back at its resting place.
    run(4.2);
    EXPECT_LT(dist(panel, gc->hintPnlPos[0]), 1.f);
    run(0.8);
    EXPECT_LT(dist(panel, gc->hintPnlPos[1]), 1.f);

    const std::string booked = Device::get().productName() + ":" + Device::get().version() + ":Hint Use For Level:0";
    int sent = 0;
    // Counts matches over the whole event list instead of looking for one, so a second booking by
    // the repeated press would fail the test.
    for (auto& e : Analytics::get().events()) sent += e.name == booked;
    EXPECT_EQ(sent, 1);
}

TEST_F(HintsTest, CounterShowsPlusWhenTheStockRunsOutButHintsStillWork) {
    struct Case { int stock; const char* text; };
    // The counter shows the stock after the press, with zero replaced by a plus: 2 becomes "1", 1
    // becomes "+", 0 becomes "-1". The scene is entered anew for each case, so every press is the
    // first of its level.
    for (Case c : {Case{2, "1"}, {1, "+"}, {0, "-1"}}) {
        Prefs::setInt("HintCount", c.stock);
        GameController* gc = startLevel(0);
        gc->GetHint();
        EXPECT_EQ(gc->HintCounter->text, c.text) << c.stock;
        EXPECT_FALSE(gc->HintBtn->child(1)->activeSelf());
    }
}

TEST_F(HintsTest, LevelWithoutHintHidesButtonAndPanel) {
    GameController* gc = startLevel(1);  // model 1 offers no hint
    EXPECT_FALSE(gc->HintBtn->activeSelf());
    EXPECT_FALSE(gc->HintPnl->activeSelf());
}

TEST_F(HintsTest, CoinDisplayShowsTwentyFiveThenThirtyAfterACompletedLevel) {
    GameController* gc = startLevel(0);
    EXPECT_EQ(gc->AvailableCoins->text, "25");
    gc->SetObjs(gc->TotalObj);
    run(2.5);
    effect->LoadNext();  // the result screen's Next
    engine.step(1.0 / 60);
    // Moving to the next level replaced the controller, so the old pointer must not be used any
    // more and the current one is fetched again.
    gc = GameController::Instance.get();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->level_index, 1);
    EXPECT_EQ(gc->AvailableCoins->text, "30");
}

class NudgeTest : public HintsTest {
protected:
    // Model 1 pops nothing in and starts no nudge of its own; the test hands it loose items.
    GameController* levelWithItems(int count) {
        GameController* gc = startLevel(1);
        for (int i = 0; i < count; ++i) {
            Object* o = engine.createObject("Loose" + std::to_string(i), gc->ChildReference.get());
            gc->DisplacedObjList.emplace_back(o);
        }
        return gc;
    }
    // Largest scale each item reaches over that many seconds.
    std::vector<float> peakScales(GameController* gc, double seconds) {
        // The peaks are sized once and matched to the list by index, so the list must not shrink
        // or be reordered while this runs.
        std::vector<float> peak(gc->DisplacedObjList.size(), 0.f);
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            // Scales are sampled after every frame because a jump ends back at scale 1, and a look
            // at the end alone would miss it.
            engine.step(1.0 / 60);
            for (size_t i = 0; i < peak.size(); ++i)
                peak[i] = std::max(peak[i], gc->DisplacedObjList[i]->localScale().x);
        }
        return peak;
    }
};

TEST_F(NudgeTest, AFreeItemJumpsWithinFifteenSeconds) {
    GameController* gc = levelWithItems(1);
    gc->StartCoroutine(gc->StartShakingObject());
    // 16.5 s covers the longest wait of 15 s plus the jump itself and the return to normal size.
    auto peak = peakScales(gc, 16.5);
    EXPECT_GT(peak[0], 1.1f);
    EXPECT_TRUE(gc->isShaked);
    EXPECT_EQ(gc->shakeObject.get(), gc->DisplacedObjList[0].get());
    EXPECT_NEAR(gc->DisplacedObjList[0]->localScale().x, 1.f, 0.01f);
}

TEST_F(NudgeTest, HeldOnlyItemLetsTheTurnPass) {
    GameController* gc = levelWithItems(1);
    // Ignoring the argument makes every item count as held, so the turn has no candidate left.
    GameController::isItemDragged = [](Object&) { return true; };
    gc->StartCoroutine(gc->StartShakingObject());
    auto peak = peakScales(gc, 16.5);
    EXPECT_FLOAT_EQ(peak[0], 1.f);
    EXPECT_FALSE(gc->isShaked);
    EXPECT_FALSE(gc->shakeObject);
}

TEST_F(NudgeTest, HeldItemIsPassedOverForAnother) {
    GameController* gc = levelWithItems(2);
    Object* held = gc->DisplacedObjList[0].get();
    // Items are told apart by address, so just the first one counts as held and the second stays
    // free to jump.
    GameController::isItemDragged = [held](Object& o) { return &o == held; };
    gc->StartCoroutine(gc->StartShakingObject());
    auto peak = peakScales(gc, 31);  // at least two turns
    EXPECT_FLOAT_EQ(peak[0], 1.f);
    EXPECT_GT(peak[1], 1.1f);
}

TEST_F(NudgeTest, StopsOnceTheLevelHasEnded) {
    GameController* gc = levelWithItems(1);
    gc->StartCoroutine(gc->StartShakingObject());
    // The flag drops after the coroutine was started, and the item must still keep its scale for
    // longer than a full turn.
    gc->islvlPlaying = false;
    auto peak = peakScales(gc, 16.5);
    EXPECT_FLOAT_EQ(peak[0], 1.f);
}
