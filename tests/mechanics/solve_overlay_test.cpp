// The solver never presses the transition canvas's skip tab when it slides over the level: it
// takes another point of the item, or waits until the tab has gone, or gives up without pressing.
#include "mechanics/solve.h"
#include "mechanics_fixture.h"
#include "platform/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace zentle::testing {
namespace {

/// Counts every press and drop that reaches the skip tab.
class TabWatch : public Component, public IPointerDownHandler, public IDropHandler {
public:
    int presses = 0, drops = 0;
    void OnPointerDown(PointerEventData&) override { ++presses; }
    void OnDrop(PointerEventData&) override { ++drops; }
};

class SolveOverlayTest : public MechanicsFixture {
protected:
    ScriptResult solve(const std::string& seconds) {
        const ScriptVerbs::Entry* e = ScriptVerbs::find("solve");
        EXPECT_NE(e, nullptr);
        if (!e) return ScriptResult::error("no solve verb");
        ScriptCall call{"solve", {seconds}, "", "test", 1, host, {}};
        return e->run(call);
    }

    /// Makes the transition canvas a top canvas with a live skip tab of the given size centred
    /// on `at`; presses, drops and clicks on it are counted.
    Object* showSkipTab(Vec2 at, Vec2 size) {
        Object* tc = TransitionEffect::instance ? &TransitionEffect::instance->object() : nullptr;
        EXPECT_NE(tc, nullptr);
        if (!tc) return nullptr;
        if (!tc->get<Canvas>()) tc->add<Canvas>()->sortingOrder = 50;
        Object* skip = TransitionEffect::instance->SkipBtn.get();
        EXPECT_NE(skip, nullptr);
        if (!skip) return nullptr;
        skip->ensureRect().sizeDelta = size;
        if (!skip->get<Image>()) skip->add<Image>();
        if (!skip->get<Button>()) skip->add<Button>()->onClick.add([this] { ++skipClicks; });
        if (!skip->get<TabWatch>()) skip->add<TabWatch>();
        watch = skip->get<TabWatch>();
        watch->presses = watch->drops = 0;
        skip->setActive(true);
        skip->setPosition({at.x, at.y, 0});
        return skip;
    }

    int skipClicks = 0;
    TabWatch* watch = nullptr;
};

struct OverlayCase {
    const char* name;
    const char* covered;  // item or target path under the level
    Vec2 tabSize;
    float leavesAfter;  // seconds until the tab slides off the screen; < 0: it stays
};

TEST_F(SolveOverlayTest, FinishesWithoutPressingTheSkipTab) {
    const OverlayCase cases[] = {
        // Over the middle of the tall cup: the cup is taken by its uncovered top or bottom.
        {"item centre covered", "Items/G0/Cup", {360, 140}, -1},
        // The whole box covered for 3 s: the solver waits for the tab to go.
        {"item wholly covered", "Items/G0/Box", {400, 400}, 3},
        // The book's place covered for 3 s: no drop onto the tab, the drag waits.
        {"drop point covered", "Targets/G0/Book", {500, 300}, 3},
    };
    for (const OverlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        skipClicks = 0;
        openLevel(0);
        Object* covered = gc->CurrentLevel->find(c.covered);
        ASSERT_NE(covered, nullptr);
        // Targets start hidden; their place on screen is known from the rectangle all the same.
        const bool wasActive = covered->activeSelf();
        covered->setActive(true);
        const Vec2 centre = at(covered);
        covered->setActive(wasActive);
        Object* tab = showSkipTab(centre, c.tabSize);
        ASSERT_NE(tab, nullptr);
        
        if (c.leavesAfter >= 0) tween::move(tab, Vec3{3000, centre.y, 0}, 0.2f).delay(c.leavesAfter);
        const ScriptResult r = solve("60");
        EXPECT_EQ(r.status, ScriptResult::Status::Ok) << r.message;
        EXPECT_EQ(watch->presses, 0);
        EXPECT_EQ(watch->drops, 0);
        EXPECT_EQ(skipClicks, 0);
        EXPECT_FALSE(Log::contains("skipped by a rewarded video"));
        EXPECT_FALSE(gc->islvlPlaying);
        TransitionEffect::instance->ResetValue();
    }
}

TEST_F(SolveOverlayTest, GivesUpWithoutPressingWhenTheTabStaysOverTheOnlyWay) {
    openLevel(0);
    // The box and its place both under one tab that never leaves.
    Object* box = item("G0/Box");
    ASSERT_NE(box, nullptr);
    showSkipTab(at(box), {600, 2000});
    const ScriptResult r = solve("5");
    EXPECT_EQ(r.status, ScriptResult::Status::Failed);
    EXPECT_EQ(r.message, "level index 0 (model 0) not done after 5 s");
    EXPECT_EQ(watch->presses, 0);
    EXPECT_EQ(skipClicks, 0);
    EXPECT_TRUE(gc->islvlPlaying);
}

}  // namespace
}  // namespace zentle::testing
