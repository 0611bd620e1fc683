/*
 * Checks canvas geometry, slider behaviour and canvas stacking against a real engine. Each test
 * builds objects under the fixture's canvas, sends pointer events or calls setters, then reads
 * positions and values back in canvas units. The canvas is 1080 by 1920 with its origin at the
 * bottom left, so expected numbers can be worked out by hand from a box's centre and size.
 */
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

using namespace zentle;
using namespace zentle::uitest;

class UiControls : public ::testing::Test, public UiFixture {};

TEST_F(UiControls, CanvasIsTheReferenceRectangle) {
    RectTransform& r = canvas->ensureRect();
    EXPECT_EQ(r.size(), (Vec2{1080, 1920}));
    Vec3 c[4];
    r.worldCorners(c);
    EXPECT_EQ(c[0], (Vec3{0, 0, 0}));
    EXPECT_EQ(c[2], (Vec3{1080, 1920, 0}));
    // The doubled scale is a deliberate disturbance. A step followed by a raycast must undo it, or
    // the corner arithmetic below would run on a stretched canvas.
    canvas->setLocalScale({2, 2, 1});
    engine.step(1.0 / 60);
    events().raycast({0, 0});  // canvases are put back to the reference layout before use
    EXPECT_EQ(canvas->localScale(), Vec3::one());

    Object* corner = engine.createObject("Corner", canvas);
    corner->ensureRect().anchorMin = corner->ensureRect().anchorMax = {1, 1};
    corner->ensureRect().pivot = {1, 1};
    corner->ensureRect().sizeDelta = {100, 50};
    // Anchor and pivot are both the top right corner, so the pivot lands at (1080 - 10, 1920 - 10)
    // = (1070, 1910). The point (1060, 1900) is therefore (-10, -10) from it.
    corner->ensureRect().setAnchoredPosition({-10, -10});
    Vec2 local;
    ASSERT_TRUE(screenPointToLocalPointInRectangle(*corner, {1060, 1900}, local));
    EXPECT_NEAR(local.x, -10, 1e-3);
    EXPECT_NEAR(local.y, -10, 1e-3);
    // A zero scale flattens the rectangle, so no unique local point exists and the conversion must
    // report failure.
    corner->setLocalScale({0, 1, 1});
    EXPECT_FALSE(screenPointToLocalPointInRectangle(*corner, {1060, 1900}, local));
}

TEST_F(UiControls, SliderFollowsTheFingerAndMovesFillAndHandle) {
    Object* s = box("Volume", {540, 960}, {400, 40});
    auto* slider = s->add<Slider>();
    Object* fill = engine.createObject("Fill", s);
    fill->ensureRect().anchorMin = {0, 0};
    fill->ensureRect().anchorMax = {1, 1};
    fill->ensureRect().sizeDelta = {0, 0};
    Object* area = engine.createObject("Area", s);
    area->ensureRect().anchorMin = {0, 0};
    area->ensureRect().anchorMax = {1, 1};
    area->ensureRect().sizeDelta = {0, 0};
    Object* handle = box("Handle", {540, 960}, {40, 40}, area);
    handle->ensureRect().setAnchoredPosition({0, 0});
    slider->fillRect = fill;
    slider->handleRect = handle;
    std::vector<float> seen;
    slider->onValueChanged.add([&](float v) { seen.push_back(v); });

    // The track runs from 340 to 740, so x = 440 gives 100 / 400 = 0.25, and 445 gives 105 / 400 =
    // 0.2625.
    finger(PointerPhase::Down, {440, 960});  // a quarter along the track
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
    EXPECT_NEAR(fill->ensureRect().size().x, 100, 1e-3);
    EXPECT_NEAR(handle->position().x, 440, 1e-3);
    finger(PointerPhase::Move, {445, 960});  // no threshold for sliders
    EXPECT_NEAR(slider->value(), 0.2625f, 1e-4);
    finger(PointerPhase::Move, {2000, 960});
    EXPECT_EQ(slider->value(), 1);
    finger(PointerPhase::Up, {2000, 960});
    // One call each for 0.25, 0.2625 and 1. The release changes no value and so adds none.
    EXPECT_EQ(seen.size(), 3u);
    slider->setValueWithoutNotify(0.5f);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_NEAR(handle->position().x, 540, 1e-3);
    slider->setValue(7);
    EXPECT_EQ(slider->value(), 1);
}

TEST_F(UiControls, KeptCanvasesAreAboveSceneCanvasesOfTheSameOrder) {
    Object* kept = engine.createObject("Overlay");
    kept->add<Canvas>();
    engine.dontDestroyOnLoad(kept);
    Object* keptBox = box("Fader", {540, 960}, {100, 100}, kept);
    Object* later = engine.createObject("Later");
    later->add<Canvas>();
    box("Panel", {540, 960}, {100, 100}, later);
    EXPECT_EQ(events().raycast({540, 960}), keptBox);
    std::vector<Canvas*> order;
    Canvas::drawOrder(order);
    ASSERT_EQ(order.size(), 3u);
    // All three canvases share the default sorting order. The kept one comes last although it was
    // created before "Later".
    EXPECT_EQ(order[0]->transform(), canvas);
    EXPECT_EQ(order[1]->transform(), later);
    EXPECT_EQ(order[2]->transform(), kept);
}
