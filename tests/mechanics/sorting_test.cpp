// The sorting mechanics played through the finger on small fixture levels (tests/fixtures/sorting):
// 0 sorting areas, 1 same-item rows, 2 kind containers, 3 garbage bins, 4 suitcase lid.
#include "mechanics/sorting.h"

#include "mechanics/drag_drop.h"
#include "mechanics_fixture.h"
#include "platform/tween.h"
#include "platform/ui/event_system.h"
#include "state/models_tracking_list.h"

namespace zentle::testing {
namespace {

class SortingTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useFixtureAssets("sorting/game");
    }
    // Looks only inside the level that is open now, so pointers must be fetched again after each
    // openLevel.
    Object* child(const std::string& path) { return gc->CurrentLevel->find(path); }
    /// Drags o to p: away first, so that a drag begins even when o lies on p already.
    void dragTo(Object* o, Vec2 p) {
        pressAndMove(at(o), at(o) + Vec2{0, 150});
        moveTo(p);
        lift();
    }
};

// ---- Sorting areas ------------------------------------------------------------------------------

TEST_F(SortingTest, SortedItemsCountAndPressingOneTakesItOutWithItsName) {
    openLevel(0);
    Object* red = child("Areas/G0/Red");
    std::vector<Object*> reds;
    for (Object* o : child("Laundry/G0")->children())
        if (o->name == "Red") reds.push_back(o);
    ASSERT_EQ(reds.size(), 3u);
    // Each onto a corner of the area, where no sorted item lies yet.
    const Vec2 corners[] = {{-100, 100}, {100, 100}, {-100, -100}};
    for (size_t i = 0; i < reds.size(); ++i) host.drag(at(reds[i]), at(red) + corners[i]);
    run(0.6);
    EXPECT_EQ(gc->Objcount, 3);
    // Taken holds the items' own names, while the objects themselves are renamed as long as they
    // lie sorted.
    EXPECT_EQ(gc->Taken, (std::vector<std::string>{"Red", "Red", "Red"}));
    for (Object* o : reds) {
        EXPECT_EQ(o->name, "Placed");
        // The drops landed 100 to the side of the centre, so an x within 1 of the area's shows
        // that the item was moved on to the middle.
        EXPECT_NEAR(o->position().x, red->position().x, 1.f);
    }
    // Pressing a sorted one (the top one of the pile) gives it its own name back.
    host.pointer(PointerPhase::Down, at(red));
    // The finger stays down for the checks below: the press alone takes the item out, without a
    // drag or a release.
    host.advanceFrames(1);
    int named = 0;
    // Each true comparison adds 1. Only the pressed item may be called "Red" again; the other two
    // are still "Placed".
    for (Object* o : reds) named += o->name == "Red";
    EXPECT_EQ(named, 1);
    EXPECT_EQ(gc->Objcount, 2);
    EXPECT_EQ(gc->Taken.size(), 2u);
    lift();
}

TEST_F(SortingTest, WrongAreaIsIgnoredAndReleasesTiltMinusThenPlus) {
    openLevel(0);
    Object* blue = child("Laundry/G0")->child(3);
    ASSERT_EQ(blue->name, "Blue");
    host.drag(at(blue), at(child("Areas/G0/Red")) + Vec2{100, 100});
    EXPECT_EQ(blue->name, "Blue");
    EXPECT_EQ(gc->Objcount, 0);
    // The tilt changes sign from one release to the next: this drag leaves -10, and the tap below,
    // which is a release too, leaves +10.
    EXPECT_FLOAT_EQ(blue->localEulerAngles().z, -10.f);
    host.tap(at(blue));
    EXPECT_FLOAT_EQ(blue->localEulerAngles().z, 10.f);
}

TEST_F(SortingTest, SortingItemsIgnoreTouchesWhileTheLevelIsNotPlaying) {
    openLevel(0);
    // Cleared by hand on an open level, so this flag is the only thing that keeps the item from
    // following the finger.
    gc->islvlPlaying = false;
    Object* item = child("Laundry/G0")->child(0);
    const Vec3 rest = item->position();
    host.drag(at(item), {540, 1200});
    EXPECT_EQ(item->position(), rest);
}

TEST_F(SortingTest, DragIsClampedToTheCanvas) {
    openLevel(0);
    Object* item = child("Laundry/G0")->child(0);
    pressAndMove(at(item), {2000, -500});
    // 120 x 120 item on a 1080 x 1920 canvas: the centre stays within 480 / 900 of the middle.
    EXPECT_NEAR(item->position().x, 540 + 480, 1.f);
    EXPECT_NEAR(item->position().y, 960 - 900, 1.f);
    lift();
}

// ---- Same-item rows -----------------------------------------------------------------------------

struct RowCase {
    const char* label;
    std::vector<int> items;  // indexes into the loose shoes, in slot order
    bool completes;
};

TEST_F(SortingTest, RowCompletesOnlyWithAlikeItems) {
    // Even indexes are shoes of one kind, so {0, 2, 4} is a matching row, while {0, 2, 1} fills
    // the three slots but mixes in another kind.
    const RowCase cases[] = {{"three alike", {0, 2, 4}, true}, {"two and one", {0, 2, 1}, false}};
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.label);
        openLevel(1);
        Object* row = child("Rack/Row0");
        // A copy of the list, taken before any drag. Placed shoes leave the container for the row,
        // and indexes into the live children would shift.
        std::vector<Object*> shoes = child("Shoes/Item Container")->children();
        for (size_t i = 0; i < c.items.size(); ++i) host.drag(at(shoes[size_t(c.items[i])]), at(row->child(i)));
        run(0.6);
        // Three slots plus three shoes: a mixed row keeps its items too, it just does not count.
        EXPECT_EQ(row->childCount(), 6u);
        EXPECT_EQ(gc->Objcount, c.completes ? 1 : 0);
        EXPECT_EQ(row->name, c.completes ? "Completed" : "Row0");
        EXPECT_TRUE(row->child(0)->get<SameItemSort::ItemDrop>()->isDrop);
        // An occupied slot carries the name of the shoe lying on it.
        EXPECT_EQ(row->child(0)->name, shoes[size_t(c.items[0])]->name);
    }
}

TEST_F(SortingTest, TakingAnItemOutOfACompletedRowUncompletesIt) {
    openLevel(1);
    Object* row = child("Rack/Row0");
    std::vector<Object*> shoes = child("Shoes/Item Container")->children();
    for (size_t i = 0; i < 3; ++i) host.drag(at(shoes[i * 2]), at(row->child(i)));
    run(0.6);
    ASSERT_EQ(gc->Objcount, 1);
    Object* taken = shoes[2];
    auto* drag = taken->get<SameItemSort::ItemDrag>();
    // Read while the shoe is still placed, because the slot is needed again after the shoe has
    // left the row.
    const int slot = drag->placedindex;
    pressAndMove(at(taken), {540, 300});
    // Checked with the finger still down: picking the shoe up is enough to undo the row. The name
    // becomes "Uncompleted" and does not return to "Row0".
    EXPECT_EQ(row->name, "Uncompleted");
    EXPECT_EQ(gc->Objcount, 0);
    EXPECT_FALSE(row->child(size_t(slot))->get<SameItemSort::ItemDrop>()->isDrop);
    // Dragged away from the row it goes back among the loose items.
    EXPECT_EQ(taken->parent(), child("Shoes/Item Container"));
    EXPECT_FALSE(drag->itemPlaced);
    lift();
    // Put back, the row completes again.
    host.drag(at(taken), at(row->child(size_t(slot))));
    EXPECT_EQ(row->name, "Completed");
    EXPECT_EQ(gc->Objcount, 1);
}

TEST_F(SortingTest, AnOccupiedSlotTakesNoSecondItem) {
    openLevel(1);
    Object* slot = child("Rack/Row1/Slot1");
    std::vector<Object*> shoes = child("Shoes/Item Container")->children();
    host.drag(at(shoes[0]), at(slot));
    run(0.6);
    host.drag(at(shoes[1]), at(slot) + Vec2{0, 40});
    EXPECT_EQ(shoes[1]->parent(), child("Shoes/Item Container"));
    // The row's three slots and the first shoe; a second shoe let in would make five.
    EXPECT_EQ(child("Rack/Row1")->childCount(), 4u);
}

// ---- Kind containers ----------------------------------------------------------------------------

TEST_F(SortingTest, EmptyContainerAdoptsTheKindAndShakesAtOtherKinds) {
    openLevel(2);
    Object* boxObj = child("Boxes/G0")->child(0);
    std::vector<Object*> toys = child("Toys/G0")->children();
    host.drag(at(toys[0]), at(boxObj) + Vec2{-60, 60});
    // The box takes its name from the first toy dropped in, and that name then decides which toys
    // it accepts.
    EXPECT_EQ(boxObj->name, "Ball");
    EXPECT_EQ(toys[0]->parent(), boxObj);
    EXPECT_TRUE(toys[0]->get<ItemDrag>()->itemPlaced);
    // A car on the ball box: it shakes, the car stays out.
    Object* car = toys[4];
    // About 85 from the centre, well inside the boundary of 150, so the car is refused for its
    // kind and not for its distance.
    host.drag(at(car), at(boxObj) + Vec2{60, -60});
    EXPECT_NE(car->parent(), boxObj);
    EXPECT_FALSE(car->get<ItemDrag>()->itemPlaced);
    EXPECT_TRUE(tween::isRunning(boxObj));
    // Too far from the centre (boundary 150): no.
    run(0.5);
    // The right kind this time, but about 212 from the centre in a straight line.
    host.drag(at(toys[1]), at(boxObj) + Vec2{150, 150});
    EXPECT_NE(toys[1]->parent(), boxObj);
}

TEST_F(SortingTest, FourthBallFillsTheBoxAndLeavingItLowersTheCount) {
    openLevel(2);
    Object* boxObj = child("Boxes/G0")->child(0);
    std::vector<Object*> toys = child("Toys/G0")->children();
    const Vec2 spots[] = {{-60, 60}, {60, 60}, {-60, -60}, {60, -60}};
    for (int i = 0; i < 3; ++i) host.drag(at(toys[size_t(i)]), at(boxObj) + spots[i]);
    // Single toys do not count here. Three balls leave the count at 0, and the fourth adds 1 for
    // the whole box.
    EXPECT_EQ(gc->Objcount, 0);
    host.drag(at(toys[3]), at(boxObj) + spots[3]);
    EXPECT_EQ(boxObj->childCount(), 4u);
    EXPECT_EQ(gc->Objcount, 1);
    // Within 165 it stays in; beyond, it leaves for the level and the box is no longer full.
    pressAndMove(at(toys[3]), at(boxObj) + Vec2{100, -100});
    // The finger is about 141 from the centre, still inside 165.
    EXPECT_EQ(toys[3]->parent(), boxObj);
    moveTo(at(boxObj) + Vec2{0, -400});
    // The ball leaves during the move, before the finger is lifted, and it goes to the level
    // itself, not back to the toys' group.
    EXPECT_EQ(toys[3]->parent(), gc->CurrentLevel.get());
    EXPECT_EQ(gc->Objcount, 0);
    lift();
}

TEST_F(SortingTest, LastItemLeavingMakesTheContainerEmptyAgain) {
    openLevel(2);
    Object* boxObj = child("Boxes/G0")->child(1);
    Object* car = child("Toys/G0")->child(4);
    host.drag(at(car), at(boxObj));
    ASSERT_EQ(boxObj->name, "Car");
    host.drag(at(car), {540, 500});
    // With its only item gone the box drops the adopted name "Car".
    EXPECT_EQ(boxObj->name, "Empty");
    EXPECT_FALSE(car->get<ItemDrag>()->itemPlaced);
}

// ---- Garbage bins -------------------------------------------------------------------------------

TEST_F(SortingTest, GarbageWobblesAtTheWrongBinAndShrinksIntoItsOwn) {
    openLevel(3);
    Object* paper = child("Litter/G0/Paper");
    Object* canBin = child("Bins/G0/Can");
    host.drag(at(paper), at(canBin));
    EXPECT_EQ(paper->parent(), child("Litter/G0"));
    EXPECT_TRUE(tween::isRunning(paper));
    EXPECT_EQ(gc->Objcount, 0);
    run(0.5);
    const Vec3 dropped = paper->position();
    // A refused item stays where it was dropped, on the wrong bin, so the next drag has to start
    // from its present place.
    EXPECT_NEAR(dropped.x, canBin->position().x, 1.f);
    Object* paperBin = child("Bins/G0/Paper");
    host.drag(at(paper), at(paperBin));
    EXPECT_EQ(paper->parent(), paperBin);
    // The count rises at the drop itself; the shrinking that follows is only checked after a
    // further 0.6 s.
    EXPECT_EQ(gc->Objcount, 1);
    run(0.6);
    EXPECT_NEAR(paper->localScale().x, 0.f, 1e-3f);
}

TEST_F(SortingTest, AnItemBinnedTwiceCountsOnce) {
    openLevel(3);
    Object* paper = child("Litter/G0/Paper");
    Object* bin = child("Bins/G0/Paper");
    host.drag(at(paper), at(bin));
    // Caught again while it shrinks and dropped on the same bin.
    host.drag(at(bin), at(bin) + Vec2{0, 20});
    EXPECT_EQ(gc->Objcount, 1);
}

// ---- Suitcase -----------------------------------------------------------------------------------

TEST_F(SortingTest, ItemsComeInOnlyWhenTheLidIsOpened) {
    openLevel(4);
    Object* shirt = child("Items/G0/Shirt");
    // Items wait at scale 0 rather than inactive, so they can be found and checked before the lid
    // opens.
    EXPECT_EQ(shirt->localScale().x, 0.f);
    EXPECT_TRUE(gc->DisplacedObjList.empty());
    host.tap(at(child("Targets/Lid")));
    EXPECT_FALSE(child("Targets/Lid")->activeSelf());
    EXPECT_TRUE(gc->modelInfo->isscaling);
    run(0.3);
    // The items do not start to grow at once: 0.3 s after the tap they are still at 0, and 1.3 s
    // after it they are full size.
    EXPECT_EQ(shirt->localScale().x, 0.f);
    run(1.0);
    EXPECT_FLOAT_EQ(shirt->localScale().x, 1.f);
    EXPECT_EQ(gc->DisplacedObjList.size(), 2u);
}

}  // namespace
}  // namespace zentle::testing

namespace zentle::testing {
namespace {

// Leaves out the verb's argument check, as the 60 seconds are fixed. A missing verb comes back as
// an error result, which the caller's status check reports.
ScriptResult runSolve(EngineHost& host) {
    const ScriptVerbs::Entry* e = ScriptVerbs::find("solve");
    if (!e) return ScriptResult::error("no solve verb");
    ScriptCall call{"solve", {"60"}, "", "test", 1, host, {}};
    return e->run(call);
}

TEST_F(SortingTest, SolveFinishesEverySortingFixtureLevel) {
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        openLevel(index);
        const ScriptResult r = runSolve(host);
        EXPECT_EQ(r.status, ScriptResult::Status::Ok) << r.message;
        EXPECT_FALSE(gc->islvlPlaying);
        TransitionEffect::instance->ResetValue();
    }
}

}  // namespace
}  // namespace zentle::testing

namespace zentle::testing {
namespace {

// The game's own suitcase level: nothing to pack is on the rug until the lid is opened.
class SuitcaseLevelTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useBuildAssets();
    }
    // A failed ASSERT returns from this method only, not from the test that called it, so the
    // caller has to check gc before using the level.
    void openModel(int model) {
        // The value the preference has once the tutorial is over.
        Prefs::setInt("ZentleTutorial", 1);
        GlobalValues::isLevelSelected = true;
        GlobalValues::CurLevelSelected = 0;
        ASSERT_TRUE(SceneManager::loadSceneNow("ZentleLeft"));  // reads the level table
        int index = -1;
        // The level index is a place in the table and differs from the model number, so the table
        // is searched and the first match ends the loop. Without a match index stays -1 and the
        // assertion below stops here.
        for (int i = 0; i < 51 && index < 0; ++i)
            if (ModelsTrackingList::modelOf(i) == model) index = i;
        ASSERT_GE(index, 0) << "model " << model << " is not in the level table";
        GlobalValues::gameStarted = 0;  // a first entry, with no loading cover
        openLevel(index);
    }
};

TEST_F(SuitcaseLevelTest, ThingsToPackAppearOnlyWhenTheLidIsOpened) {
    openModel(23);
    ASSERT_NE(gc, nullptr);
    SuitCase* suitcase = gc->CurrentLevel->findInChildren<SuitCase>();
    ASSERT_NE(suitcase, nullptr);
    Object* lid = suitcase->Lid.get();
    ASSERT_NE(lid, nullptr);
    const std::vector<DragManager*> things = gc->CurrentLevel->findAllInChildren<DragManager>();
    // With an empty list the loops below would check nothing and still pass.
    ASSERT_FALSE(things.empty());
    for (DragManager* t : things) EXPECT_EQ(t->object().localScale().x, 0.f) << t->object().name;
    EXPECT_TRUE(gc->DisplacedObjList.empty());

    host.tap(at(lid));
    EXPECT_FALSE(lid->activeSelf());
    run(1.5);
    for (DragManager* t : things) EXPECT_FLOAT_EQ(t->object().localScale().x, 1.f) << t->object().name;
    // Equal sizes, from an empty list before the tap, show that the things were listed once and
    // not twice.
    EXPECT_EQ(gc->DisplacedObjList.size(), things.size());
}

}  // namespace
}  // namespace zentle::testing
