// The small screen components: the declarative tweener, the pulse, the spinners and the
// safe-area watcher and panel.
#include <gtest/gtest.h>

#include "menus/pulse.h"
#include "menus/safe_area.h"
#include "menus/spinner.h"
#include "menus/ui_tweener.h"
#include "platform/engine.h"
#include "platform/screen.h"
#include "platform/ui/canvas.h"

using namespace zentle;

namespace {

// Screen is static, so its settings are reset before and after a test. The canvas is made after
// the reset and is the default parent of the elements.
class UiUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::reset();
        canvas = engine.createObject("Canvas");
        canvas->add<Canvas>();
    }
    void TearDown() override { Screen::reset(); }

    Object* element(const std::string& name, Object* parent = nullptr) {
        Object* o = engine.createObject(name, parent ? parent : canvas);
        o->ensureRect().sizeDelta = {200, 100};
        return o;
    }

    Engine engine;
    Object* canvas = nullptr;
};

// A linear scale from 0 to 1 in half a second, so the expected scale is simply the elapsed time
// divided by 0.5.
TweenProperties popRecord(bool onStart) {
    TweenProperties p;
    p.tweenType = TweenType::scale;
    p.initialVector = {0, 0, 0};
    p.finalVector = {1, 1, 1};
    p.time = 0.5f;
    p.animationType = "linear";
    p.OnStartPlay = onStart;
    return p;
}

TEST_F(UiUtilitiesTest, ScaleRecordFromNothingPopsEveryTimeTheElementBecomesActive) {
    Object* o = element("Badge");
    // Inactive before the tweener is added, so that activation happens after the records are set.
    o->setActive(false);
    auto* t = o->add<UIElementTweener>();
    t->tweenProperties = {popRecord(true)};
    // The second round tells a replay on activation from one that happens just on the first start.
    for (int round = 0; round < 2; ++round) {
        o->setActive(true);
        // No frame has run yet: the initial scale is applied during activation, so the element
        // does not flash at full size.
        EXPECT_FLOAT_EQ(o->localScale().x, 0) << "round " << round;
        engine.run(0.25);
        // 0.25 s of 0.5 s gives 0.5. One frame adds about 0.033, so the tolerance allows for one
        // frame of drift.
        EXPECT_NEAR(o->localScale().x, 0.5f, 0.05f);
        engine.run(0.4);
        EXPECT_FLOAT_EQ(o->localScale().x, 1);
        o->setActive(false);
    }
    EXPECT_EQ(t->rectTransform, o->rect());
}

TEST_F(UiUtilitiesTest, RecordsWithoutStartPlayWaitForPlayTween) {
    Object* o = element("Panel");
    o->setActive(false);
    auto* t = o->add<UIElementTweener>();
    TweenProperties later = popRecord(false);
    later.waitInStart = 0.3f;
    t->tweenProperties = {later};
    o->setActive(true);
    engine.run(0.2);
    // A scale of 1 also shows that the record's initial zero has not been applied yet.
    EXPECT_FLOAT_EQ(o->localScale().x, 1) << "not played on activation";
    t->PlayTween(0);
    engine.run(0.2);
    EXPECT_FLOAT_EQ(o->localScale().x, 1) << "still waiting out its 0.3 s";
    engine.run(0.2);
    // 0.4 s after PlayTween, less the 0.3 s wait, leaves about 0.1 s of the tween, a scale near
    // 0.2.
    EXPECT_LT(o->localScale().x, 0.5f);
    engine.run(0.6);
    EXPECT_FLOAT_EQ(o->localScale().x, 1);
}

TEST_F(UiUtilitiesTest, PositionRecordEndsAtTheAnchoredPositionAndSuddenMoveJumpsFirst) {
    Object* o = element("Banner");
    // The two ends of the record use different spaces: the initial vector is a world position, the
    // final one an anchored position. With the anchor on the top edge, -300 means 300 below that
    // edge.
    o->ensureRect().anchorMin = o->ensureRect().anchorMax = {0.5f, 1};  // anchored to the top edge
    o->ensureRect().setAnchoredPosition({0, -100});
    o->setActive(false);
    auto* t = o->add<UIElementTweener>();
    TweenProperties p;
    p.tweenType = TweenType::position;
    p.initialVector = {540, 2400, 0};  // world: above the screen
    p.finalVector = {0, -300, 0};
    p.time = 0.5f;
    p.SuddenMove = true;
    p.OnStartPlay = true;
    t->tweenProperties = {p};
    o->setActive(true);
    // SuddenMove puts the element at the initial position during activation, before a frame has
    // run.
    EXPECT_FLOAT_EQ(o->position().y, 2400);
    engine.run(0.6);
    EXPECT_NEAR(o->rect()->anchoredPosition().x, 0, 1e-3);
    EXPECT_NEAR(o->rect()->anchoredPosition().y, -300, 1e-3);
}

TEST_F(UiUtilitiesTest, PulseSwingsBetweenOneAndItsMultiplier) {
    Object* o = element("Heart");
    auto* pulse = o->add<ScaleUpDown>();
    // The timings below are built on these defaults.
    EXPECT_FLOAT_EQ(pulse->scaleMultiplier, 1.1f);
    EXPECT_FLOAT_EQ(pulse->time, 1.5f);
    // One leg of the swing takes 1.5 s, so the checks fall at the top, at the bottom and halfway
    // up again, where 1 + 0.1 * 0.5 = 1.05. A frame of drift changes the scale by about 0.001,
    // well inside the tolerance.
    engine.run(1.5 + 1.0 / 60);
    EXPECT_NEAR(o->localScale().x, 1.1f, 0.01f);
    engine.run(1.5);
    EXPECT_NEAR(o->localScale().x, 1.0f, 0.01f);
    engine.run(0.75);
    EXPECT_NEAR(o->localScale().y, 1.05f, 0.01f) << "linear";
}

TEST_F(UiUtilitiesTest, SpinnersTurnAtTheirRatesFromTheirOwnAngles) {
    Object* a = element("Globe");
    a->setLocalEulerAngles({0, 10, 0});
    a->add<Rotate>();
    Object* b = element("Sun");
    b->setLocalEulerAngles({0, 0, -5});
    b->add<RotateSelf>();
    engine.run(1);
    // From 10 to 110 is 100 degrees a second about y, and from -5 to 35 is 40 degrees a second
    // about z. The tolerances are a little more than one frame of turning.
    EXPECT_NEAR(a->localEulerAngles().y, 110, 2);
    EXPECT_NEAR(b->localEulerAngles().z, 35, 1);
    EXPECT_FLOAT_EQ(a->localEulerAngles().z, 0);
    EXPECT_FLOAT_EQ(b->localEulerAngles().y, 0);
}

TEST_F(UiUtilitiesTest, SafeAreaPanelCoversTheSafeAreaAndFollowsItsChanges) {
    Screen::setSize(1080, 1920);
    // The area starts 96 above the bottom and ends at 96 + 1728 = 1824, which leaves another 96 at
    // the top.
    Screen::setSafeAreaOverride(Rect{0, 96, 1080, 1728});  // a notch on top, a bar below
    Object* safe = element("SafeArea");
    Object* bar = element("Bar", safe);
    bar->ensureRect().anchorMin = bar->ensureRect().anchorMax = {0.5f, 0};
    bar->ensureRect().setAnchoredPosition({0, 100});
    auto* panel = safe->add<SafeAreaPanel>();
    // The panel fits itself as soon as it is added, with no frame in between. The anchors are
    // fractions of the screen height: 96 / 1920 = 0.05 and 1824 / 1920 = 0.95.
    EXPECT_FLOAT_EQ(safe->rect()->anchorMin.y, 96.f / 1920);
    EXPECT_FLOAT_EQ(safe->rect()->anchorMax.y, 1824.f / 1920);
    EXPECT_FLOAT_EQ(safe->rect()->size().y, 1728);
    Vec3 c[4];
    safe->rect()->worldCorners(c);
    EXPECT_NEAR(c[0].y, 96, 1e-3) << "the panel's bottom edge is the safe area's";
    // The bar hangs 100 above the panel's bottom edge, hence 96 + 100.
    EXPECT_NEAR(bar->position().y, 196, 1e-3) << "elements keep their place inside the panel";

    Object* watcherObj = engine.createObject("Watcher");
    watcherObj->add<SafeAreaDetection>();
    // Gives the watcher a frame before the listener is added, so a report from its first frame
    // would not be counted.
    engine.step(1.0 / 60);
    Rect seen{};
    int calls = 0;
    const int id = SafeAreaDetection::OnSafeAreaChanged().add([&](Rect r) { seen = r, ++calls; });
    Screen::setSafeAreaOverride(Rect{0, 0, 1080, 1800});
    engine.step(1.0 / 60);
    // The second frame has no new change, so the count must not grow.
    engine.step(1.0 / 60);
    EXPECT_EQ(calls, 1) << "raised once per change";
    EXPECT_FLOAT_EQ(seen.h, 1800);
    EXPECT_NEAR(bar->position().y, 100, 1e-3);

    // An inactive panel is not subscribed.
    safe->setActive(false);
    Screen::setSafeAreaOverride(std::nullopt);
    engine.step(1.0 / 60);
    // The screen is whole again, but the panel still holds the anchor from the 1800 high area.
    EXPECT_FLOAT_EQ(safe->rect()->anchorMax.y, 1800.f / 1920);
    safe->setActive(true);
    panel->RefreshPanel(Screen::safeArea());
    EXPECT_FLOAT_EQ(safe->rect()->anchorMax.y, 1);
    // The event is static and the listener captures locals by reference, so it has to be removed
    // before they go out of scope.
    SafeAreaDetection::OnSafeAreaChanged().remove(id);
}

}  // namespace
