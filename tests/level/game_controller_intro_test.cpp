/*
 * Checks the timing of a level's opening animations by advancing the engine in steps of a sixtieth
 * of a second and reading scales and positions along the way. The level is chosen through
 * preferences before the scene is entered, and simulated time then adds up over successive calls,
 * so each checkpoint depends on the waits before it. Changing one wait shifts all later checks in
 * that test.
 */
#include "level/level_fixture.h"

using namespace zentle;
using zentle::testing::LevelFixture;

class IntroTest : public LevelFixture {
protected:
    GameController* startLevel(int index) {
        tutorialDone();
        Prefs::setInt("ZentleLevel", index);
        return enterGameScene();
    }
    // Seconds from now until each object first shows a scale above zero (-1: never).
    std::vector<double> growStarts(const std::vector<Object*>& objs, double seconds) {
        // An object that does not grow in time keeps -1, which the caller's lower bound on the
        // start times also rejects. Times are taken before the counter advances, so the first
        // frame is reported as 0.
        std::vector<double> start(objs.size(), -1);
        double t = 0;
        for (; t < seconds; t += 1.0 / 60) {
            engine.step(1.0 / 60);
            for (size_t i = 0; i < objs.size(); ++i)
                if (start[i] < 0 && objs[i]->localScale().x > 0) start[i] = t;
        }
        return start;
    }
};

TEST_F(IntroTest, ItemsOfAGroupPopInAtTenthSecondStepsAndGroupsStartTogether) {
    GameController* gc = startLevel(0);
    Object* row = gc->ChildReference->child(0);
    Object* pair = gc->ChildReference->child(1);
    std::vector<Object*> watched = row->children();
    // The five items of the row take indices 0 to 4 and the first item of the pair lands at index
    // 5, which the comparisons below rely on.
    watched.push_back(pair->child(0));
    auto start = growStarts(watched, 3.5);
    for (double s : start) ASSERT_GE(s, 1.9);  // after the 2 s entry slide
    // Four steps of 0.1 s separate the first and fifth item. The tolerance of one and a half
    // frames absorbs the rounding of start times to whole frames.
    EXPECT_NEAR(start[4] - start[0], 0.4, 1.5 / 60);
    EXPECT_NEAR(start[1] - start[0], 0.1, 1.5 / 60);
    EXPECT_NEAR(start[5], start[0], 1.5 / 60);
    run(0.5);
    for (Object* o : watched) EXPECT_NEAR(o->localScale().x, 1.f, 0.01f);
}

TEST_F(IntroTest, ProgressBarSlidesInOnlyWhenTheLevelAsksForIt) {
    GameController* gc = startLevel(0);
    // Kept as a value, not a reference, because it is compared again after a second scene has
    // replaced this bar.
    const Vec3 authored = gc->Progressbar->position();
    run(3.5);
    EXPECT_LT(Vec3::distance(gc->Progressbar->position(), gc->BarRefPos->position()), 1.f);

    gc = startLevel(1);  // isProgress false, isscaling false
    EXPECT_EQ(gc->Progressbar->position(), authored);
    run(3.5);
    EXPECT_EQ(gc->Progressbar->position(), authored);
    // Exact equality is intended: without the scaling intro the items must stay at their full
    // size, not merely arrive there.
    for (Object* item : gc->ChildReference->child(0)->children()) EXPECT_EQ(item->localScale().x, 1.f);
}

TEST_F(IntroTest, ChallengeStripPopsInAndSlidesOutAndBackOnce) {
    GameController* gc = startLevel(2);  // model 35
    ASSERT_EQ(gc->Cur_level, 35);
    Object* strip = gc->ChildReference->child(1)->child(0);
    // The strip's items must stay off the list that the nudge picks from, here and again once the
    // strip has returned.
    EXPECT_TRUE(gc->DisplacedObjList.empty());
    const float homeX = strip->localPosition().x;
    // The template slides in over 1 s, then the strip grows for 0.5 s and its items pop in.
    run(1.6);
    EXPECT_TRUE(strip->activeSelf());
    EXPECT_NEAR(strip->localScale().x, 1.f, 0.01f);
    // The checkpoints fall at 2.65 s for arrival, 3.3 s for the rest and 4.6 s for the return, all
    // counted from scene entry.
    run(1.05);  // out to a quarter of the way
    EXPECT_NEAR(strip->localPosition().x, 0.25f * homeX, 2.f);
    run(0.65);  // resting
    EXPECT_NEAR(strip->localPosition().x, 0.25f * homeX, 2.f);
    run(1.3);  // and back
    EXPECT_NEAR(strip->localPosition().x, homeX, 0.5f);
    for (Object* place : gc->ChildReference->child(0)->children()) EXPECT_NEAR(place->localScale().x, 1.f, 0.01f);
    for (Object* item : strip->children()) EXPECT_NEAR(item->localScale().x, 1.f, 0.01f);
    EXPECT_TRUE(gc->DisplacedObjList.empty());
}

TEST_F(IntroTest, ChallengePanelSlidesGrowsAndPulses) {
    GameController* gc = startLevel(0);
    Object* p = gc->Challange_Pnl.get();
    gc->chl_pnl_anim();
    run(1.6);
    EXPECT_LT(Vec3::distance(p->child(0)->position(), p->child(3)->position()), 1.f);
    EXPECT_NEAR(p->child(1)->localScale().x, 1.f, 0.01f);
    // The limits start beyond any expected scale so that the first sample replaces both. The 120
    // frames give 2 s in which the pulse has to reach both of its ends.
    float lo = 10, hi = 0;
    for (int i = 0; i < 120; ++i) {
        engine.step(1.0 / 60);
        lo = std::min(lo, p->child(2)->localScale().x);
        hi = std::max(hi, p->child(2)->localScale().x);
    }
    EXPECT_NEAR(hi, 1.1f, 0.01f);
    EXPECT_NEAR(lo, 1.0f, 0.01f);
}
