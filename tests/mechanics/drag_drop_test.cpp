// The tidy-up drag mechanic played through the finger on small fixture levels.
#include "mechanics/drag_drop.h"

#include "mechanics_fixture.h"
#include "platform/ui/canvas_group.h"

namespace zentle::testing {
namespace {

class DragDropTest : public MechanicsFixture {};

bool placed(Object* o) { return o->get<DragManager>()->isPlaced; }

TEST_F(DragDropTest, PlacingTakesAnyOrderAndIgnoresWrongTargets) {
    openLevel(0);
    Object* box = item("G0/Box");
    Object* cup = item("G0/Cup");
    // The box dropped on the cup's place does nothing; it stays where it was let go.
    host.drag(at(box), at(target("G0/Cup")));
    run(0.2);
    EXPECT_FALSE(placed(box));
    EXPECT_EQ(gc->Objcount, 0);
    // The last item of the group first, then the first: both fit.
    host.drag(at(box), at(target("G0/Box")));
    host.drag(at(cup), at(target("G0/Cup")));
    run(1.0);
    EXPECT_TRUE(placed(box));
    EXPECT_TRUE(placed(cup));
    EXPECT_EQ(gc->Objcount, 2);
    EXPECT_NEAR(box->position().x, target("G0/Box")->position().x, 1.0f);
    // A placed item cannot be picked up again.
    const Vec3 rest = cup->position();
    host.drag(at(cup), {540, 300});
    EXPECT_EQ(cup->position(), rest);
}

TEST_F(DragDropTest, SequenceTakesItemsOnlyInOrder) {
    openLevel(1);
    host.drag(at(item("G0/1")), at(target("G0/1")));
    EXPECT_FALSE(placed(item("G0/1")));
    host.drag(at(item("G0/0")), at(target("G0/0")));
    EXPECT_TRUE(placed(item("G0/0")));
    EXPECT_EQ(gc->sequenceTack, 1);
    // Item 2 before item 1 does not fit; after item 1 it does (the items lie on their targets
    // now, so the finger goes away and comes back).
    host.drag(at(item("G0/2")), at(target("G0/2")));
    EXPECT_FALSE(placed(item("G0/2")));
    for (const char* n : {"1", "2"}) {
        pressAndMove(at(item(std::string("G0/") + n)), {540, 900});
        moveTo(at(target(std::string("G0/") + n)));
        lift();
    }
    EXPECT_TRUE(placed(item("G0/1")));
    EXPECT_TRUE(placed(item("G0/2")));
    EXPECT_EQ(gc->sequenceTack, 3);
}

TEST_F(DragDropTest, ReleasingTwiceTiltsMinusThenPlusTen) {
    openLevel(0);
    Object* cup = item("G0/Cup");
    host.tap(at(cup));
    EXPECT_FLOAT_EQ(cup->localEulerAngles().z, -10.f);
    host.tap(at(cup));
    EXPECT_FLOAT_EQ(cup->localEulerAngles().z, 10.f);
}

TEST_F(DragDropTest, SmallTargetsAreEnlargedByTheirShapeWhileDragged) {
    struct Case {
        const char* name;
        Vec3 scale;
    } cases[] = {{"Cup", {1.7f, 1.5f, 1}}, {"Book", {1.5f, 1.7f, 1}}, {"Box", {1, 1, 1}}};
    openLevel(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* it = item(std::string("G0/") + c.name);
        Object* t = target(std::string("G0/") + c.name);
        pressAndMove(at(it), {540, 1000});
        EXPECT_TRUE(t->activeSelf());
        EXPECT_EQ(t->localScale(), c.scale);
        lift();
        EXPECT_FALSE(t->activeSelf());
    }
}

TEST_F(DragDropTest, SlotEnlargementFollowsTheNearestFreeSlot) {
    openLevel(0);
    Object* slots = target("G1/Towel");
    auto scaleOf = [&](int i) { return slots->child(size_t(i))->localScale(); };
    const Vec3 big{1.5f, 1.5f, 1}, one{1, 1, 1};
    // Near the left slot, then dragged over to the right one.
    Object* towel = item("G1/#0");
    const Vec2 left = at(slots->child(0)), right = at(slots->child(2));
    pressAndMove(at(towel), left - Vec2{0, 60});
    EXPECT_EQ(scaleOf(0), big);
    EXPECT_EQ(scaleOf(2), one);
    moveTo(right);
    EXPECT_EQ(scaleOf(0), one);
    EXPECT_EQ(scaleOf(2), big);
    lift();
    ASSERT_TRUE(slots->child(2)->get<Dropitem>()->isplaced);
    // The right slot is taken: another towel dragged there enlarges the nearest free one.
    Object* next = item("G1/#1")->get<DragManager>()->isPlaced ? item("G1/#2") : item("G1/#1");
    if (next->get<DragManager>()->isPlaced) next = item("G1/#0");
    pressAndMove(at(next), right);
    EXPECT_EQ(next->get<DragManager>()->closestElement.get(), slots->child(1));
    EXPECT_EQ(scaleOf(1), big);
    lift();
}

TEST_F(DragDropTest, TheLastPlacementLeavesItsTargetShown) {
    openLevel(1);
    for (const char* n : {"0", "1", "2"}) host.drag(at(item(std::string("G0/") + n)), at(target(std::string("G0/") + n)));
    EXPECT_FALSE(gc->islvlPlaying);
    EXPECT_FALSE(target("G0/1")->activeSelf());
    EXPECT_TRUE(target("G0/2")->activeSelf());
}

TEST_F(DragDropTest, RecordPlayerNeedsTheArmOnTheRightChannelForTwoAndAHalfSeconds) {
    openLevel(2);
    Object* player = item("G0/Player");
    auto* rp = player->get<RecordPlayerLevel>();
    auto* cd = player->find("Arm")->get<CollisionDetection>();
    Object* arm = player->find("Arm");
    const Vec2 pivot = arm->position().xy();
    // The finger that turns the arm to 20 degrees (angle = atan2(dx, dy) - 1).
    const float phi = 21.f * kDeg2Rad;
    const Vec2 onRight = pivot + Vec2(std::sin(phi), std::cos(phi)) * 250.f;
    const Vec2 armGrab = at(arm);

    // Off: holding the arm there does nothing.
    pressAndMove(armGrab, onRight);
    run(3.0);
    lift();
    EXPECT_FALSE(cd->isCompleted);
    EXPECT_FALSE(cd->isStaying);

    host.tap(at(player->find("Switch")));
    ASSERT_TRUE(rp->isOn);
    EXPECT_TRUE(player->find("Switch/On")->activeSelf());
    // 2.4 s on the channel, then away: no completion, and the timer starts again.
    pressAndMove(at(arm), {pivot.x + 1, pivot.y + 250});  // off the channel first
    moveTo(onRight, 6);
    run(2.4 - 6.0 / 60);
    moveTo({pivot.x, pivot.y + 250}, 2);
    run(0.3);
    lift();
    EXPECT_FALSE(cd->isCompleted);
    EXPECT_FLOAT_EQ(cd->timeCheck, 2.5f);
    EXPECT_TRUE(gc->islvlPlaying);
    EXPECT_EQ(gc->Objcount, 0);
    // 2.5 s and a little: the level completes, and its progress bar shows it done.
    pressAndMove(at(arm), onRight);
    run(2.7);
    lift();
    EXPECT_TRUE(cd->isCompleted);
    EXPECT_FALSE(gc->islvlPlaying);
    ASSERT_GT(gc->TotalObj, 0);
    EXPECT_EQ(gc->Objcount, gc->TotalObj);
    ASSERT_TRUE(gc->ProgressTxt);
    EXPECT_EQ(gc->ProgressTxt->text, std::to_string(gc->TotalObj) + "/" + std::to_string(gc->TotalObj));
}

TEST_F(DragDropTest, ClearOutItemVanishesAtTheTopAndCountsProgress) {
    openLevel(2 + 1);
    Handle<Object> leaf(item("G0/#0"));
    ASSERT_TRUE(leaf);
    host.drag(at(leaf.get()), {340, 1900});
    run(0.1);
    EXPECT_FALSE(leaf);
    EXPECT_EQ(gc->Taken.size(), 1u);
    EXPECT_EQ(gc->Objcount, 1);
    EXPECT_TRUE(gc->islvlPlaying);
}

TEST_F(DragDropTest, AnItemDestroyedMidDragGetsNoMoreEvents) {
    openLevel(0);
    Handle<Object> cup(item("G0/Cup"));
    pressAndMove(at(cup.get()), {540, 900});
    engine.destroy(cup.get());
    run(0.05);
    EXPECT_FALSE(cup);
    for (int i = 0; i < 5; ++i) {
        host.pointer(PointerPhase::Move, {560.f + 10.f * float(i), 900});
        host.advanceFrames(1);
    }
    lift();
    run(0.5);
    // The cup's place stays as it was; the other items still play.
    EXPECT_EQ(gc->Objcount, 0);
    host.drag(at(item("G0/Box")), at(target("G0/Box")));
    EXPECT_TRUE(placed(item("G0/Box")));
}

}  // namespace
}  // namespace zentle::testing
