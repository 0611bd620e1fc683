// The game's own levels played by a player who makes mistakes: items let go on furniture, on an
// open door, on the bar across the top, far off the screen; drops aimed at the middle of a basket
// that already holds something. After each mistake the item can be picked up again and the level
// can still be finished.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mechanics/challenge_drag.h"
#include "mechanics/drag_drop.h"
#include "mechanics/drawers.h"
#include "mechanics/mechanics_fixture.h"
#include "mechanics/solve.h"
#include "mechanics/sorting.h"
#include "mechanics/wiping.h"
#include "platform/tween.h"
#include "platform/ui/event_system.h"

namespace zentle::testing {
namespace {

class WrongMovesTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useBuildAssets();
    }

    /// The object a press at p would reach (the nearest press or drag handler above the hit).
    Object* takerAt(Vec2 p) {
        Object* hit = engine.system<EventSystem>().raycast(p);
        if (!hit) return nullptr;
        if (Object* t = EventSystem::handlerFor<IPointerDownHandler>(hit)) return t;
        return EventSystem::handlerFor<IBeginDragHandler>(hit);
    }
    /// Whether a press at the item's centre reaches the item itself.
    bool reachable(Object* item) {
        auto c = screenCentreOf(*item);
        return c && takerAt(*c) == item;
    }
    void dragTo(Object* item, Vec2 to) {
        pressAndMove(at(item), to, 16);
        lift();
        run(0.8);
    }
    template <class T>
    Object* first() {
        auto all = gc->CurrentLevel->findAllInChildren<T>();
        return all.empty() ? nullptr : &all.front()->object();
    }
    Object* deep(const std::string& name) { return gc->CurrentLevel->findDeep(name); }
    ScriptResult solve(float seconds) {
        const ScriptVerbs::Entry* e = ScriptVerbs::find("solve");
        EXPECT_NE(e, nullptr);
        ScriptCall call{"solve", {std::to_string(int(seconds))}, "", "test", 1, host, {}};
        return e->run(call);
    }
};

// ---- An item let go where furniture lies over it --------------------------------------------

class CabinetTopTest : public WrongMovesTest, public ::testing::WithParamInterface<int> {};

TEST_P(CabinetTopTest, AnItemLetGoOnTheCabinetTopIsSeenAndPlacedAfterwards) {
    openModel(GetParam(), 4.0);
    ASSERT_FALSE(HasFatalFailure());
    Object* item = first<DrawerItemDrag>();
    ASSERT_NE(item, nullptr);
    Object* place = nullptr;
    for (DrawerItemDrop* d : gc->CurrentLevel->findAllInChildren<DrawerItemDrop>())
        if (d->object().name == item->name) place = &d->object();
    ASSERT_NE(place, nullptr);
    Object* top = deep("Top");
    ASSERT_NE(top, nullptr);

    dragTo(item, at(top));
    EXPECT_TRUE(reachable(item)) << "model " << GetParam() << ": the item lies under the cabinet top";
    // Its drawer opened, the item goes in from where it was let go.
    Object* front = place->parent()->child(0);
    host.tap(at(front));
    run(1.5);
    dragTo(item, at(place));
    EXPECT_EQ(gc->Objcount, 1) << "model " << GetParam();
}
INSTANTIATE_TEST_SUITE_P(Drawers, CabinetTopTest, ::testing::Values(24, 25, 26));

TEST_F(WrongMovesTest, AnItemLetGoOnAnOpenWardrobeDoorIsSeenAndPlacedAfterwards) {
    openModel(45, 4.0);
    ASSERT_FALSE(HasFatalFailure());
    host.tap(at(gc->CurrentLevel->find("Doors/Right")));
    run(3.0);  // the doors open, the clothes grow in
    Object* shirt = gc->CurrentLevel->find("Items/Group0/Shirt");
    Object* door = gc->CurrentLevel->find("Doors/Right");
    dragTo(shirt, at(door));
    EXPECT_TRUE(reachable(shirt)) << "the shirt lies behind the open door";
    dragTo(shirt, at(gc->CurrentLevel->find("Targets/Group0/Shirt")));
    EXPECT_EQ(gc->Objcount, 1);
}

// ---- Drops on the middle of a basket that already holds something ---------------------------

class SortingMiddleTest : public WrongMovesTest, public ::testing::WithParamInterface<int> {};

TEST_P(SortingMiddleTest, EveryDropAimedAtTheMiddleOfItsAreaCounts) {
    openModel(GetParam(), 4.0);
    ASSERT_FALSE(HasFatalFailure());
    int expected = 0;
    for (DropSorting* area : gc->CurrentLevel->findAllInChildren<DropSorting>()) {
        std::vector<Handle<Object>> kind;
        for (DragSorting* d : gc->CurrentLevel->findAllInChildren<DragSorting>())
            if (d->object().name == area->object().name) kind.emplace_back(&d->object());
        ASSERT_GE(kind.size(), 2u) << area->object().path();
        for (Handle<Object>& item : kind) {
            dragTo(item.get(), at(&area->object()));
            ++expected;
            EXPECT_EQ(int(gc->Taken.size()), expected) << "model " << GetParam() << ": " << area->object().path();
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Sorting, SortingMiddleTest, ::testing::Values(14, 15, 16));

// ---- Containers of any size -----------------------------------------------------------------

class ContainerSizeTest : public WrongMovesTest, public ::testing::WithParamInterface<int> {};

TEST_P(ContainerSizeTest, AFullContainerGivesItsCountBackWhenAnItemLeaves) {
    const int size = GetParam();
    openModel(19, 4.0);
    ASSERT_FALSE(HasFatalFailure());
    // The toy boxes, made to hold `size` toys each, as a template of that size would.
    for (ContainerDrop* d : gc->CurrentLevel->findAllInChildren<ContainerDrop>()) d->ChildCount = size;
    ContainerDrop* box = gc->CurrentLevel->findAllInChildren<ContainerDrop>().front();
    std::vector<Handle<Object>> balls;
    for (ItemDrag* d : gc->CurrentLevel->findAllInChildren<ItemDrag>())
        if (d->object().name == "Ball" && int(balls.size()) < size) balls.emplace_back(&d->object());
    ASSERT_EQ(int(balls.size()), size);
    const Vec2 spots[] = {{-50, 50}, {50, 50}, {-50, -50}, {50, -50}};
    for (size_t i = 0; i < balls.size(); ++i) dragTo(balls[i].get(), at(&box->object()) + spots[i]);
    ASSERT_EQ(int(box->object().childCount()), size);
    EXPECT_EQ(gc->Objcount, 1) << "a full box of " << size;
    dragTo(balls[0].get(), {540, 300});
    EXPECT_EQ(gc->Objcount, 0) << "a ball out of the full box of " << size;
    EXPECT_EQ(box->object().name, "Ball");
}
INSTANTIATE_TEST_SUITE_P(Sizes, ContainerSizeTest, ::testing::Values(3, 4));

// ---- Items taken far off the screen, or under the bar across the top ------------------------

struct FarCase {
    int model;
    const char* what;
};
void PrintTo(const FarCase& c, std::ostream* os) { *os << "model " << c.model << " " << c.what; }

class FarOffTest : public WrongMovesTest, public ::testing::WithParamInterface<FarCase> {};

TEST_P(FarOffTest, AnItemDraggedFarOffTheScreenStaysOnItWithinReach) {
    const FarCase c = GetParam();
    openModel(c.model, 4.0);
    ASSERT_FALSE(HasFatalFailure());
    Object* item = nullptr;
    for (Component* k : gc->CurrentLevel->findAllInChildren<Component>())
        if (k->type().name == c.what) {
            item = &k->object();
            break;
        }
    ASSERT_NE(item, nullptr) << c.what;
    Handle<Object> h(item);
    for (Vec2 far : {Vec2{60000, -40000}, Vec2{-5000, 900}, Vec2{540, 90000}}) {
        if (!h) break;  // a clear-out item pushed off an edge is done
        dragTo(h.get(), far);
        if (!h || !h->activeInHierarchy()) break;
        // All of it on the screen, but for the tilt it rests at once let go.
        constexpr float kTilt = 30;
        Vec3 corners[4];
        h->rect()->worldCorners(corners);
        for (const Vec3& p : corners) {
            EXPECT_GE(p.x, -kTilt) << c.what << " towards " << far.x << "," << far.y;
            EXPECT_LE(p.x, 1080 + kTilt) << c.what << " towards " << far.x << "," << far.y;
            EXPECT_GE(p.y, -kTilt) << c.what << " towards " << far.x << "," << far.y;
            EXPECT_LE(p.y, 1920 + kTilt) << c.what << " towards " << far.x << "," << far.y;
        }
        EXPECT_TRUE(reachable(h.get())) << c.what << " towards " << far.x << "," << far.y;
    }
}
INSTANTIATE_TEST_SUITE_P(Families, FarOffTest,
                         ::testing::Values(FarCase{0, "DragManager"}, FarCase{13, "Testingtrigger"}, FarCase{14, "DragSorting"},
                                           FarCase{17, "SameItemSort.ItemDrag"}, FarCase{19, "ItemDrag"},
                                           FarCase{24, "DrawerItemDrag"}, FarCase{34, "ChallengeDrag"}),
                         [](const ::testing::TestParamInfo<FarCase>& i) { return "model" + std::to_string(i.param.model); });

class UnderTheBarTest : public WrongMovesTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnderTheBarTest, AnItemLetGoOnTheHintButtonStaysBelowTheBar) {
    openModel(GetParam(), 4.0);
    ASSERT_FALSE(HasFatalFailure());
    Object* item = gc->ChildReference->child(0)->child(0);
    ASSERT_NE(item, nullptr);
    Object* hint = gc->HintBtn.get();
    ASSERT_NE(hint, nullptr);
    dragTo(item, at(hint));
    EXPECT_EQ(gc->isHintUse, false) << "letting go over the hint button is no press on it";
    EXPECT_TRUE(reachable(item)) << "model " << GetParam() << ": the item is hidden under the bar";
    Vec3 corners[4];
    hint->rect()->worldCorners(corners);
    const float barBottom = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    item->rect()->worldCorners(corners);
    for (const Vec3& p : corners) EXPECT_LE(p.y, barBottom + 30) << "model " << GetParam() << " (but for its tilt)";
}
INSTANTIATE_TEST_SUITE_P(Levels, UnderTheBarTest, ::testing::Values(0, 34));

// ---- The solver after such moves --------------------------------------------------------------

TEST_F(WrongMovesTest, AnItemLeftAtTheSideOfTheScreenIsStillPlacedBySolve) {
    openModel(34, 4.0);
    ASSERT_FALSE(HasFatalFailure());
    Object* perfume = gc->CurrentLevel->find("Items/Group0/Perfume");
    dragTo(perfume, {-400, 900});
    ASSERT_LT(at(perfume).x, 70.f);
    const ScriptResult r = solve(40);
    EXPECT_EQ(r.status, ScriptResult::Status::Ok) << r.message;
    EXPECT_FALSE(gc->islvlPlaying);
}

}  // namespace
}  // namespace zentle::testing
