// Drawer levels: tapping drawers open, dragging items into the drawer their name names, the
// drawers sliding shut after the last item.
#include "mechanics/drawers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mechanics/mechanics_fixture.h"
#include "platform/ui/button.h"

namespace zentle::testing {
namespace {

// Plays level 0 of the drawer fixtures with real taps and drags, then checks the outcome on the
// components, the object tree and the controller's counters. The helpers look objects up by path
// below the current level, so openLevel has to come first. A place takes its item only once its
// drawer has been tapped open, which is why the tests that expect a drop tap first. A placed item
// becomes a child of its drawer, leaves the loose section and travels with the drawer when it
// shuts.
class DrawersTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        // Has to follow the base SetUp, which selects its own fixture folder and loads the
        // transition canvas from it.
        useFixtureAssets("drawers/game");
    }
    Object* level() { return gc->CurrentLevel.get(); }
    Object* drawer(int i) { return level()->find("Drawers/D" + std::to_string(i)); }
    Object* button(int i) { return level()->find("Drawers/D" + std::to_string(i) + "/Button"); }
    Object* loose(const std::string& path) { return level()->find("Loose/" + path); }
    // The name alone is not enough: after a drop the dragged item is a child of the same drawer
    // under the same name, and only the place carries DrawerItemDrop. Returns null when nothing
    // matches, which at() must not be given.
    Object* place(int drawerIndex, const std::string& name) {
        for (Object* c : drawer(drawerIndex)->children())
            if (c->name == name && c->get<DrawerItemDrop>()) return c;
        return nullptr;
    }
    void tapDrawer(int i) {
        host.tap(at(button(i)));
        // 72 frames, enough for the slide to end before the caller reads a position.
        run(1.2);
    }
    void dragTo(Object* item, Vec2 to) {
        pressAndMove(at(item), to);
        lift();
        host.advanceFrames(2);
    }
};

TEST_F(DrawersTest, FirstLetterOfTheNameChoosesTheDrawer) {
    // Case matters and only the first letter counts: "T" alone gives 0 like "Tape", while "tape",
    // "Pin" and the empty name all fall through to section 2.
    struct Case {
        const char* name;
        int section;
    } cases[] = {{"Tape", 0}, {"Bolt", 1}, {"Pin", 2}, {"tape", 2}, {"bolt", 2}, {"", 2}, {"T", 0}};
    for (const Case& c : cases) EXPECT_EQ(drawerSectionOf(c.name), c.section) << '"' << c.name << '"';

    openLevel(0);
    EXPECT_EQ(loose("L0/Tape")->get<DrawerItemDrag>()->parentIndex, 0);
    EXPECT_EQ(loose("L1/Bolt")->get<DrawerItemDrag>()->parentIndex, 1);
    EXPECT_EQ(loose("L2/Pin")->get<DrawerItemDrag>()->parentIndex, 2);
}

TEST_F(DrawersTest, TapOpensADrawerOnceAndASecondTapDoesNothing) {
    openLevel(0);
    const Vec3 closed = drawer(0)->position();
    tapDrawer(0);
    auto* dm = button(0)->get<DrawerManager>();
    EXPECT_TRUE(dm->opened());
    EXPECT_FALSE(button(0)->get<Button>()->interactable);
    EXPECT_NEAR(drawer(0)->position().y, level()->find("Markers/Open0")->position().y, 1.0f);
    EXPECT_NEAR(dm->ClosePos.y, closed.y, 0.01f);

    const Vec3 open = drawer(0)->position();
    tapDrawer(0);  // nothing moves, the closed position is kept
    EXPECT_NEAR(drawer(0)->position().y, open.y, 0.01f);
    EXPECT_NEAR(dm->ClosePos.y, closed.y, 0.01f);
    // A direct call bypasses the button, so its interactable flag cannot stop this one; the
    // manager itself has to refuse a second opening.
    dm->OnOffAnim();  // called by name again: still once
    run(1.2);
    EXPECT_NEAR(drawer(0)->position().y, open.y, 0.01f);
}

TEST_F(DrawersTest, ItemDroppedOnItsPlaceIsPlacedInsideTheDrawer) {
    openLevel(0);
    tapDrawer(0);
    Object* tape = loose("L0/Tape");
    Object* spot = place(0, "Tape");
    dragTo(tape, at(spot));
    // The drop itself registers at once, but position and angle are compared only after the item
    // has had time to settle.
    run(0.6);
    EXPECT_TRUE(tape->get<DrawerItemDrag>()->isDrop);
    EXPECT_FALSE(tape->get<DrawerItemDrag>()->enabled());
    EXPECT_EQ(tape->parent(), drawer(0));
    EXPECT_EQ(tape->siblingIndex(), 0);  // behind the rest of the drawer
    EXPECT_EQ(gc->Objcount, 1);
    ASSERT_EQ(gc->Taken.size(), 1u);
    EXPECT_EQ(gc->Taken[0], "Tape");
    EXPECT_NEAR(tape->position().x, spot->position().x, 1.0f);
    EXPECT_NEAR(tape->position().y, spot->position().y, 1.0f);
    EXPECT_NEAR(tape->eulerAngles().z, spot->eulerAngles().z, 0.01f);

    // A placed item no longer answers touches.
    pressAndMove(at(tape), at(tape) + Vec2{0, -300});
    lift();
    EXPECT_EQ(tape->parent(), drawer(0));
    EXPECT_EQ(gc->Objcount, 1);
}

TEST_F(DrawersTest, ItemLetGoElsewhereReturnsToItsLooseSectionTilted) {
    openLevel(0);
    tapDrawer(0);
    // The bolt's drawer is open too, so the drop below is refused because the names differ and not
    // because the place is hidden.
    tapDrawer(1);
    Object* tape = loose("L0/Tape");
    // On the wrong place (the bolt's), then on bare floor.
    dragTo(tape, at(place(1, "Bolt")));
    EXPECT_FALSE(tape->get<DrawerItemDrag>()->isDrop);
    EXPECT_EQ(tape->parent(), loose("L0"));
    // The count is read after the item has come back and includes it, so the last index is the
    // count minus one.
    EXPECT_EQ(tape->siblingIndex(), static_cast<int>(loose("L0")->childCount()) - 1);
    EXPECT_NEAR(tape->localEulerAngles().z, -10.f, 0.01f);
    EXPECT_NEAR(tape->localScale().x, 1.f, 0.01f);
    EXPECT_EQ(gc->Objcount, 0);

    const Vec2 floor{800, 300};
    dragTo(tape, floor);
    EXPECT_NEAR(tape->localEulerAngles().z, 10.f, 0.01f);  // alternates
    EXPECT_NEAR(at(tape).x, floor.x, 2.f);
    EXPECT_NEAR(at(tape).y, floor.y, 2.f);
    EXPECT_EQ(tape->parent(), loose("L0"));
}

TEST_F(DrawersTest, HiddenPlaceOfAClosedDrawerTakesNoDrop) {
    openLevel(0);
    Object* tape = loose("L0/Tape");
    dragTo(tape, at(place(0, "Tape")));  // under the top while the drawer is shut
    EXPECT_FALSE(tape->get<DrawerItemDrag>()->isDrop);
    EXPECT_EQ(gc->Objcount, 0);
}

TEST_F(DrawersTest, AfterTheLastItemInputStopsAndTheDrawersCloseASecondLater) {
    openLevel(0);
    Vec3 closed[3];
    for (int i = 0; i < 3; ++i) {
        // Read before the tap, since this is the height the drawer must return to at the end.
        closed[i] = drawer(i)->position();
        tapDrawer(i);
    }
    const struct {
        const char* path;
        int drawer;
    } items[] = {{"L0/Tape", 0}, {"L0/Tack", 0}, {"L1/Bolt", 1}, {"L2/Pin", 2}};
    // Both lookups run before the drag starts, while the item can still be found under Loose.
    for (const auto& it : items) dragTo(loose(it.path), at(place(it.drawer, loose(it.path)->name)));
    EXPECT_EQ(gc->Objcount, 4);
    EXPECT_FALSE(gc->islvlPlaying);
    const Vec3 open = drawer(0)->position();
    // 54 frames on top of the three that dragTo runs after the release make 57, just short of the
    // 60 in the one-second wait. All three drawers are compared with drawer 0's height because
    // they open to the same level here.
    run(0.9);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(drawer(i)->position().y, open.y, 0.5f) << i;
    // About 1.55 s after the last drop the slide is roughly half done, so the drawer must be clear
    // of both ends by 50 units. One more second brings it past the 2 s at which closing ends.
    run(0.6);  // closing has begun, linear over 1 s
    EXPECT_GT(drawer(0)->position().y, open.y + 50);
    EXPECT_LT(drawer(0)->position().y, closed[0].y - 50);
    run(1.0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(drawer(i)->position().y, closed[i].y, 0.5f) << i;
    // The placed items went in with their drawers.
    EXPECT_EQ(loose("L0")->childCount(), 0u);
}

TEST_F(DrawersTest, DrawerNeverOpenedStaysWhereItIsAtTheEnd) {
    openLevel(0);
    const Vec3 before = drawer(2)->position();
    // Called directly on a drawer that no tap has opened, so closing must leave it alone.
    button(2)->get<DrawerManager>()->closingAnim();
    run(1.2);
    EXPECT_NEAR(drawer(2)->position().y, before.y, 0.01f);
}

TEST_F(DrawersTest, TouchesAreIgnoredWhileTheLevelIsNotPlaying) {
    openLevel(0);
    // Opened while the level still plays, so that only the cleared flag can be what refuses the
    // drag.
    tapDrawer(0);
    gc->islvlPlaying = false;
    Object* tape = loose("L0/Tape");
    const Vec2 start = at(tape);
    dragTo(tape, at(place(0, "Tape")));
    EXPECT_NEAR(at(tape).x, start.x, 0.5f);
    EXPECT_FALSE(tape->get<DrawerItemDrag>()->isDrop);
    EXPECT_EQ(gc->Objcount, 0);
}

TEST_F(DrawersTest, SolverTapsTheDrawersOpenAndFillsThem) {
    openLevel(0);
    const ScriptVerbs::Entry* e = ScriptVerbs::find("solve");
    ASSERT_NE(e, nullptr);
    // The verb gets this test's own host, so its taps and frames act on the engine the fixture
    // holds.
    ScriptCall call{"solve", {"30"}, "", "test", 1, host, {}};
    const ScriptResult r = e->run(call);
    EXPECT_EQ(r.status, ScriptResult::Status::Ok) << r.message;
    // Tape, Tack, Bolt and Pin; the test opens no drawer itself, so the solver has to do that as
    // well.
    EXPECT_EQ(gc->Objcount, 4);
}

}  // namespace
}  // namespace zentle::testing
