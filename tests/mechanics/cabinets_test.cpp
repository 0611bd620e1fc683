// Multi-drawer cabinets: one drawer worked at a time, pauses between drawers, a base worked
// first, and the final view.
#include "mechanics/cabinets.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "mechanics/mechanics_fixture.h"

namespace zentle::testing {
namespace {

class CabinetsTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useFixtureAssets("drawers/game");
    }
    /// Opens the level and lets `seconds` pass (the cabinet's own timers start with the load).
    void open(int index, double seconds) {
        Prefs::setInt("ZentleTutorial", 1);
        GlobalValues::isLevelSelected = true;
        GlobalValues::CurLevelSelected = index;
        ASSERT_TRUE(SceneManager::loadSceneNow("ZentleLeft"));
        gc = GameController::Instance.get();
        ASSERT_NE(gc, nullptr);
        run(seconds);
    }
    MultiDrawer& cabinet() { return *MultiDrawer::Instance; }
    Object* drawer(const std::string& name) { return gc->CurrentLevel->find("Drawers/" + name); }
    Object* findItem(const std::string& name) {
        for (MultiDrawerItemDrag* d : gc->CurrentLevel->findAllInChildren<MultiDrawerItemDrag>(true))
            if (d->object().name == name) return &d->object();
        return nullptr;
    }
    Object* placeOf(const std::string& name) {
        for (MultiDrawerItemDrop* d : gc->CurrentLevel->findAllInChildren<MultiDrawerItemDrop>(true))
            if (d->object().name == name) return &d->object();
        return nullptr;
    }
    void place(const std::string& name) {
        Object* item = findItem(name);
        ASSERT_NE(item, nullptr) << name;
        pressAndMove(at(item), at(placeOf(name)));
        lift();
        host.advanceFrames(1);
    }
    void tapFirstDrawer() {
        host.tap(at(gc->CurrentLevel->find("Drawers/D0/Handle")));
        run(1.5);  // opens over 1 s, its items grow in
    }
    float y(const std::string& d) { return drawer(d)->position().y; }
    float x(const std::string& d) { return drawer(d)->position().x; }
};

TEST_F(CabinetsTest, ThreeDrawersAreWorkedOneAtATimeThenShownTogether) {
    open(1, 1.0);
    const float closedX = gc->CurrentLevel->find("Markers/Closed")->position().x;
    const float openX = gc->CurrentLevel->find("Markers/Open0")->position().x;
    tapFirstDrawer();
    EXPECT_EQ(cabinet().totalDrawerActive, 1);
    EXPECT_NEAR(x("D0"), openX, 1.f);
    EXPECT_EQ(cabinet().DisplacedObjList.size(), 2u);
    EXPECT_NEAR(findItem("I00")->localScale().x, 1.f, 0.01f);
    EXPECT_NEAR(findItem("I10")->localScale().x, 0.f, 0.01f);  // drawer 1's items wait

    place("I00");
    place("I01");
    EXPECT_EQ(gc->Objcount, 2);
    EXPECT_FALSE(MultiDrawer::canInteract);  // paused for a second
    EXPECT_EQ(cabinet().previousCount, 2);
    run(0.9);
    EXPECT_NEAR(x("D0"), openX, 1.f);
    run(0.2);
    EXPECT_TRUE(MultiDrawer::canInteract);
    EXPECT_EQ(MultiDrawer::currentIndex, 1);
    run(1.5);
    EXPECT_NEAR(x("D0"), closedX, 1.f);
    EXPECT_NEAR(x("D1"), openX, 1.f);

    for (const char* n : {"I10", "I11", "I12"}) place(n);
    EXPECT_EQ(gc->Objcount, 5);
    run(2.6);
    EXPECT_EQ(MultiDrawer::currentIndex, 2);
    EXPECT_EQ(cabinet().totalDrawerActive, 3);
    EXPECT_NEAR(x("D1"), closedX, 1.f);

    place("I20");
    EXPECT_FALSE(gc->islvlPlaying);
    EXPECT_FALSE(MultiDrawer::canInteract);
    EXPECT_EQ(gc->Objcount, 5);  // the count is written when the level completes
    run(1.05);
    EXPECT_TRUE(tween::isRunning(drawer("D0")));
    const float d1Before = x("D1");
    run(0.12);  // drawer 1 waits out its 0.25 s delay
    EXPECT_NEAR(x("D1"), d1Before, 0.5f);
    run(0.38);
    EXPECT_EQ(gc->Objcount, 6);
    run(1.5);
    EXPECT_NEAR(x("D0"), openX, 1.f);
    EXPECT_NEAR(x("D1"), openX, 1.f);
    EXPECT_NEAR(x("D2"), openX, 1.f);
}

TEST_F(CabinetsTest, BaseItemsAppearFirstThenDrawerZeroOpensASecondAfterItsQuota) {
    open(2, 1.5);
    EXPECT_NEAR(findItem("I10")->localScale().x, 0.f, 0.01f);
    run(1.0);
    EXPECT_EQ(MultiDrawer::currentIndex, 1);
    EXPECT_NEAR(findItem("I10")->localScale().x, 1.f, 0.05f);
    EXPECT_EQ(cabinet().totalDrawerActive, 1);
    const float startX = x("D0");
    place("I10");
    place("I11");
    EXPECT_TRUE(cabinet().isBaseDone == false);
    run(0.9);
    EXPECT_NEAR(x("D0"), startX, 0.5f);
    run(0.2);
    EXPECT_TRUE(cabinet().isBaseDone);
    EXPECT_EQ(MultiDrawer::currentIndex, 0);
    run(1.5);
    EXPECT_NEAR(x("D0"), gc->CurrentLevel->find("Markers/Open0")->position().x, 1.f);
    const float baseY = y("Base");
    place("I00");
    run(3.0);
    EXPECT_EQ(gc->Objcount, 3);
    EXPECT_NEAR(y("Base"), baseY, 0.01f);  // the base never moves
}

TEST_F(CabinetsTest, WithoutACloseMarkerFinishedDrawersStayPut) {
    open(3, 1.0);
    tapFirstDrawer();
    const Vec3 d0 = drawer("D0")->position();
    place("I00");
    run(2.5);
    EXPECT_EQ(MultiDrawer::currentIndex, 1);
    EXPECT_NEAR(drawer("D0")->position().x, d0.x, 0.01f);
    EXPECT_NEAR(drawer("D0")->position().y, d0.y, 0.01f);
}

TEST_F(CabinetsTest, ReleaseWhilePausedTiltsAndReturnsTheItem) {
    open(1, 1.0);
    tapFirstDrawer();
    Object* item = findItem("I01");
    pressAndMove(at(item), at(item) + Vec2{0, -200});
    // The drawer's quota is reached (input pauses) while I01 is still held.
    MultiDrawer::canInteract = false;
    lift();
    EXPECT_NEAR(item->localEulerAngles().z, -10.f, 0.01f);
    EXPECT_EQ(item->parent(), gc->CurrentLevel->find("Loose/L0"));
    EXPECT_FALSE(item->get<MultiDrawerItemDrag>()->isDragging);
}

TEST_F(CabinetsTest, DropOnAFilledPlaceOrWhilePausedIsIgnored) {
    open(1, 1.0);
    tapFirstDrawer();
    MultiDrawer::canInteract = false;
    Object* item = findItem("I00");
    const Vec2 start = at(item);
    pressAndMove(start, at(placeOf("I00")));
    lift();
    EXPECT_FALSE(item->get<MultiDrawerItemDrag>()->isDrop);
    EXPECT_EQ(gc->Objcount, 0);
    MultiDrawer::canInteract = true;
    place("I00");
    EXPECT_TRUE(placeOf("I00")->get<MultiDrawerItemDrop>()->hasPlaced);
    EXPECT_EQ(gc->Objcount, 1);
    // A second press on the placed item does nothing.
    pressAndMove(at(item), at(item) + Vec2{0, -200});
    lift();
    EXPECT_EQ(gc->Objcount, 1);
}

// The drop disables the item before its drag ends, so the drop itself hides the enlarged
// silhouette; before, it stayed on show behind the placed item.
TEST_F(CabinetsTest, APlacedItemPutsItsSilhouetteAway) {
    open(1, 1.0);
    tapFirstDrawer();
    auto silhouette = [&](const std::string& drawerName, const std::string& name) -> Object* {
        for (Object* c : drawer(drawerName)->children())
            if (c->name == name && !c->get<MultiDrawerItemDrop>() && !c->get<MultiDrawerItemDrag>()) return c;
        return nullptr;
    };
    Object* item = findItem("I00");
    pressAndMove(at(item), at(placeOf("I00")));
    Object* s = silhouette("D0", "I00");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->activeSelf());  // shown, enlarged, while the item is held
    EXPECT_GT(s->localScale().x, 1.2f);
    lift();
    host.advanceFrames(1);
    EXPECT_TRUE(item->get<MultiDrawerItemDrag>()->isDrop);
    EXPECT_FALSE(s->activeSelf());
    EXPECT_NEAR(s->localScale().x, 1.f, 0.001f);
    EXPECT_NEAR(s->localScale().y, 1.f, 0.001f);
}

TEST_F(CabinetsTest, SmallSilhouetteIsEnlargedWhileItsItemIsDragged) {
    open(1, 1.0);
    tapFirstDrawer();
    Object* item = findItem("I00");
    Object* silhouette = nullptr;
    for (Object* c : drawer("D0")->children())
        if (c->name == "I00" && !c->get<MultiDrawerItemDrop>()) silhouette = c;
    ASSERT_NE(silhouette, nullptr);
    // A square 90-unit silhouette takes the plain enlargement while shown.
    pressAndMove(at(item), {540, 500});
    EXPECT_TRUE(silhouette->activeInHierarchy());
    EXPECT_NEAR(silhouette->localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(silhouette->localScale().y, 1.5f, 1e-4f);
    lift();
    EXPECT_FALSE(silhouette->activeSelf());
    EXPECT_NEAR(silhouette->localScale().x, 1.f, 1e-4f);
}

TEST_F(CabinetsTest, ShownItemsAreNudgedEveryTenToFourteenSeconds) {
    open(1, 1.0);
    tapFirstDrawer();
    Object* a = findItem("I00");
    Object* b = findItem("I01");
    auto biggest = [&] { return std::max(a->localScale().x, b->localScale().x); };
    run(9.0);  // the first nudge waits at least ten seconds
    EXPECT_NEAR(biggest(), 1.f, 1e-3f);
    float peak = 1;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        host.advanceFrames(1);
        peak = std::max(peak, biggest());
    }
    EXPECT_GT(peak, 1.15f);
    run(1.0);  // and each nudged item shrinks back
    EXPECT_NEAR(biggest(), 1.f, 1e-3f);
}

TEST_F(CabinetsTest, EveryDrawerOpenedKeepsOneNudgeLoop) {
    open(1, 1.0);
    tapFirstDrawer();
    place("I00");
    place("I01");
    run(2.6);  // drawer 1 opens with its three items
    ASSERT_EQ(MultiDrawer::currentIndex, 1);
    // Nudges begin when an item starts growing past its size; one loop waits 10 to 14 s each time.
    std::vector<Handle<Object>> shown;
    for (const char* n : {"I10", "I11", "I12"}) shown.emplace_back(findItem(n));
    auto grown = [&] {
        for (Handle<Object>& o : shown)
            if (o && o->localScale().x > 1.05f) return true;
        return false;
    };
    int nudges = 0;
    bool was = false;
    const int seconds = 120;
    for (int frame = 0; frame < seconds * 60; ++frame) {
        host.advanceFrames(1);
        const bool now = grown();
        if (now && !was) ++nudges;
        was = now;
    }
    EXPECT_GE(nudges, seconds / 14 - 1);
    EXPECT_LE(nudges, seconds / 10 + 1) << "more than one nudge loop is running";
}

TEST_F(CabinetsTest, SecondTapOnTheFirstDrawerDoesNotCountAsAnotherDrawer) {
    open(1, 1.0);
    tapFirstDrawer();
    cabinet().OpenFristDrawer();
    run(1.2);
    EXPECT_EQ(cabinet().totalDrawerActive, 1);
}

// The persistent result screen of one level would end the next solve at once: one level per test.
class CabinetSolveTest : public CabinetsTest, public ::testing::WithParamInterface<int> {};

TEST_P(CabinetSolveTest, SolverWorksTheCabinetToTheEnd) {
    open(GetParam(), 1.0);
    const ScriptVerbs::Entry* e = ScriptVerbs::find("solve");
    ASSERT_NE(e, nullptr);
    ScriptCall call{"solve", {"60"}, "", "test", 1, host, {}};
    const ScriptResult r = e->run(call);
    EXPECT_EQ(r.status, ScriptResult::Status::Ok) << r.message;
    EXPECT_EQ(gc->Objcount, gc->TotalObj);
}
INSTANTIATE_TEST_SUITE_P(Cabinets, CabinetSolveTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace zentle::testing
