// Items that can be taken out of their place again, and the challenge shelves, played with the
// finger on small fixture levels (tests/fixtures/challenge): index 0 = model 34 (ordinary,
// placing), 1 = model 35 (challenge shelf, its strip wider than the screen), 2 = model 40
// (ordinary, sequence of four).
#include "mechanics/challenge_drag.h"

#include <algorithm>

#include "mechanics_fixture.h"
#include "platform/tween.h"

namespace zentle::testing {
namespace {

class ChallengeDragTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useFixtureAssets("challenge/game");
    }
    bool isTaken(const std::string& name) {
        return std::find(gc->Taken.begin(), gc->Taken.end(), name) != gc->Taken.end();
    }
    /// Item k in its holder, as the level starts (slot k holds item k in the fixture).
    Object* shelfItem(int k) {
        const std::string n = std::to_string(k);
        return gc->CurrentLevel->find("Items/Slider/Strip/Slot" + n + "/Image/" + n);
    }
    Object* place(int k) { return gc->CurrentLevel->find("Items/Places/P" + std::to_string(k) + "/" + std::to_string(k)); }
    Object* overlay(int k) {
        return gc->CurrentLevel->find("Items/Places/P" + std::to_string(k) + "/" + std::to_string(k + gc->TotalObj));
    }
    Object* strip() { return gc->CurrentLevel->find("Items/Slider/Strip"); }
    ScriptResult solve() {
        const ScriptVerbs::Entry* e = ScriptVerbs::find("solve");
        if (!e) return ScriptResult::error("no solve verb");
        ScriptCall call{"solve", {"60"}, "", "test", 1, host, {}};
        return e->run(call);
    }
};

TEST_F(ChallengeDragTest, ChallengeModeIsModels35To39) {
    struct Case { int model; bool challenge; } cases[] = {{34, false}, {35, true}, {37, true}, {39, true}, {40, false}, {0, false}};
    for (const Case& c : cases) EXPECT_EQ(isChallengeModel(c.model), c.challenge) << c.model;
}

TEST_F(ChallengeDragTest, OrdinaryPlacedItemCanBeTakenOutAndPutBack) {
    openLevel(0);
    ASSERT_EQ(gc->Cur_level, 34);
    Object* cup = item("G0/Cup");
    Object* cupPlace = target("G0/Cup");
    pressAndMove(at(cup), {540, 900});
    EXPECT_TRUE(cupPlace->activeSelf());  // shown while its item is held
    moveTo(at(cupPlace));
    lift();
    run(0.8);
    EXPECT_FALSE(cupPlace->activeSelf());
    EXPECT_TRUE(isTaken("Cup"));
    EXPECT_EQ(gc->Objcount, 1);
    EXPECT_NEAR(cup->position().x, cupPlace->position().x, 1.f);

    // Picked up again: out of the list at once, the count drops when the drag ends.
    pressAndMove(at(cup), {540, 900});
    EXPECT_FALSE(isTaken("Cup"));
    EXPECT_EQ(gc->Objcount, 1);
    lift();
    EXPECT_EQ(gc->Objcount, 0);
    EXPECT_NEAR(cup->position().y, 900.f, 80.f);  // stays where it was let go

    // Dropped back on its place: the count returns.
    host.drag(at(cup), at(cupPlace));
    EXPECT_TRUE(isTaken("Cup"));
    EXPECT_EQ(gc->Objcount, 1);
}

TEST_F(ChallengeDragTest, WrongPlaceAndTwiceTheSamePlaceAreIgnored) {
    openLevel(0);
    host.drag(at(item("G0/Box")), at(target("G0/Cup")));
    EXPECT_TRUE(gc->Taken.empty());
    EXPECT_EQ(gc->Objcount, 0);
}

TEST_F(ChallengeDragTest, TapOnAPlacedItemKeepsItPlaced) {
    openLevel(0);
    host.drag(at(item("G0/Cup")), at(target("G0/Cup")));
    run(0.8);
    ASSERT_TRUE(isTaken("Cup"));
    host.tap(at(item("G0/Cup")));
    EXPECT_TRUE(isTaken("Cup"));
    // The last item completes the level: the tapped one still counts.
    host.drag(at(item("G0/Box")), at(target("G0/Box")));
    EXPECT_EQ(gc->Objcount, 2);
    EXPECT_FALSE(gc->islvlPlaying);
}

TEST_F(ChallengeDragTest, SequenceLetsOnlyTheLastPlacedItemBeTakenBack) {
    openLevel(2);
    ASSERT_EQ(gc->Cur_level, 40);
    for (const char* n : {"0", "1", "2"}) host.drag(at(item(std::string("G0/") + n)), at(target(std::string("G0/") + n)));
    run(0.8);
    ASSERT_EQ(gc->sequenceTack, 3);
    ASSERT_EQ(gc->Objcount, 3);

    // Item 1 is frozen: a press and a drag leave it where it is, and nothing changes.
    Object* one = item("G0/1");
    const Vec3 rest = one->position();
    pressAndMove(at(one), {540, 500});
    lift();
    EXPECT_TRUE(one->get<ChallengeDrag>()->SeqPlaced);
    EXPECT_EQ(one->position(), rest);
    EXPECT_EQ(gc->sequenceTack, 3);
    EXPECT_TRUE(isTaken("1"));

    // Item 2, placed last, comes out again.
    Object* two = item("G0/2");
    pressAndMove(at(two), {540, 700});
    EXPECT_EQ(gc->sequenceTack, 2);
    EXPECT_FALSE(isTaken("2"));
    lift();
    EXPECT_EQ(gc->Objcount, 2);

    // Out of turn: item 3 before item 2 does not fit; 2 then 3 do.
    host.drag(at(item("G0/3")), at(target("G0/3")));
    EXPECT_FALSE(isTaken("3"));
    host.drag(at(two), at(target("G0/2")));
    EXPECT_TRUE(isTaken("2"));
    // Item 3 lies on its place already: the finger takes it away and brings it back.
    pressAndMove(at(item("G0/3")), {540, 700});
    moveTo(at(target("G0/3")));
    lift();
    EXPECT_EQ(gc->sequenceTack, 4);
    EXPECT_FALSE(gc->islvlPlaying);
}

TEST_F(ChallengeDragTest, ChallengeItemLetGoOverEmptySpaceReturnsToItsHolder) {
    openLevel(1);
    run(2.5);  // the strip's slide out and back is over
    ASSERT_EQ(gc->Cur_level, 35);
    Object* it = shelfItem(0);
    Object* holder = it->parent();
    ASSERT_EQ(holder->name, "Image");
    const Vec3 first = it->localPosition();

    pressAndMove(at(it), {540, 1000});
    // Lifted out of its holder onto the slot, at the size of its place.
    EXPECT_EQ(it->parent(), holder->parent());
    EXPECT_EQ(it->rect()->size(), Vec2(200, 200));
    lift();
    run(0.6);
    EXPECT_EQ(it->parent(), holder);
    EXPECT_EQ(it->rect()->size(), Vec2(100, 100));
    EXPECT_NEAR(it->localPosition().x, first.x, 0.5f);
    EXPECT_NEAR(it->localPosition().y, first.y, 0.5f);
    EXPECT_EQ(it->tag(), "Product");
    EXPECT_EQ(gc->Objcount, 0);
}

TEST_F(ChallengeDragTest, ChallengeItemOnItsPlaceHidesItsOverlayAndStaysWhenTheStripScrolls) {
    openLevel(1);
    run(2.5);  // the strip's slide out and back is over
    Object* it = shelfItem(1);
    ASSERT_TRUE(overlay(1)->activeSelf());
    host.drag(at(it), at(place(1)));
    run(0.8);
    EXPECT_EQ(it->tag(), "Untagged");
    EXPECT_TRUE(isTaken("1"));
    EXPECT_FALSE(overlay(1)->activeSelf());
    EXPECT_TRUE(overlay(0)->activeSelf());
    EXPECT_EQ(gc->Objcount, 1);

    // Scrolling the strip (dragged on its free board) leaves the placed item on its place.
    const Vec3 stripBefore = strip()->localPosition();
    const Vec2 onPlace = at(it);
    host.drag({1000, 80}, {300, 80});
    run(1.0);
    EXPECT_LT(strip()->localPosition().x, stripBefore.x - 100);
    EXPECT_NEAR(at(it).x, onPlace.x, 1.f);
    EXPECT_NEAR(at(it).y, onPlace.y, 1.f);
}

TEST_F(ChallengeDragTest, ChallengeItemTakenOffItsPlaceGoesBackToTheShelf) {
    openLevel(1);
    run(2.5);  // the strip's slide out and back is over
    Object* it = shelfItem(0);
    Object* holder = it->parent();
    host.drag(at(it), at(place(0)));
    run(0.8);
    ASSERT_EQ(gc->Objcount, 1);
    pressAndMove(at(it), {540, 1100});
    EXPECT_TRUE(overlay(0)->activeSelf());
    lift();
    run(0.6);
    EXPECT_EQ(it->parent(), holder);
    EXPECT_EQ(it->tag(), "Product");
    EXPECT_EQ(it->rect()->size(), Vec2(100, 100));
    EXPECT_EQ(gc->Objcount, 0);
}

TEST_F(ChallengeDragTest, SolveFillsTheShelfIncludingItemsOffTheScreen) {
    openLevel(1);
    run(2.5);  // the strip's slide out and back is over
    const ScriptResult r = solve();
    EXPECT_EQ(r.status, ScriptResult::Status::Ok) << r.message;
    EXPECT_FALSE(gc->islvlPlaying);
    EXPECT_EQ(gc->Taken.size(), 3u);
}

TEST_F(ChallengeDragTest, SolveFinishesTheOrdinaryLevels) {
    for (int index : {0, 2}) {
        SCOPED_TRACE(index);
        openLevel(index);
        const ScriptResult r = solve();
        EXPECT_EQ(r.status, ScriptResult::Status::Ok) << r.message;
        EXPECT_FALSE(gc->islvlPlaying);
        TransitionEffect::instance->ResetValue();
    }
}

}  // namespace
}  // namespace zentle::testing
