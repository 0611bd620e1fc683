// The placeholder ad's overlay: it covers every canvas while the countdown runs, swallows taps
// meant for the game, counts the seconds down on a stopped game clock, and goes away after.
#include <gtest/gtest.h>

#include <optional>

#include "platform/render/scene_renderer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/ads.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace zentle;

namespace {

// Sets up a light game screen with one large button, so that both the dimming and a tap that gets
// through can be seen. The ad service and the time scale are static, so the destructor resets
// them, which also happens when an assertion ends a test early.
class AdOverlayTest : public ::testing::Test, public uitest::UiFixture {
protected:
    AdOverlayTest() {
        Ads::set(nullptr);
        // A game canvas that already sorts high, with a full-width button in the middle.
        canvas->get<Canvas>()->sortingOrder = 500;
        Image* backdrop = box("Backdrop", {540, 960}, {1080, 1920})->get<Image>();
        backdrop->color = Color{1, 0.9f, 0.7f, 1};
        // Otherwise the full-screen backdrop could take the taps in place of the button.
        backdrop->raycastTarget = false;
        button = box("Play", {540, 960}, {1000, 400})->add<Button>();
        button->onClick.add([this] { ++clicks; });
    }
    ~AdOverlayTest() override {
        Ads::set(nullptr);
        Time::setTimeScale(1);
    }
    void tap(Vec2 p) {
        finger(PointerPhase::Down, p);
        finger(PointerPhase::Up, p);
    }
    AdOverlay* overlay() { return engine.findSystem<AdOverlay>(); }
    // Draws the current scene afresh into a 270 by 480 image, a quarter of the canvas size, so x
    // and y are pixels of that small image. The pixel (5, 5) lies about 20 canvas units in from
    // the corner.
    Color32 pixelAt(int x, int y) {
        DrawList list;
        buildDrawList(list);
        return renderToImage(list, 270, 480).at(x, y);
    }

    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(AdOverlayTest, CoversTheGameAndCountsDownOnAStoppedClock) {
    const Color32 before = pixelAt(5, 5);  // the game canvas's corner, outside the button
    // An optional tells a callback that has not come yet from one that came with false.
    std::optional<bool> earned;
    // With the game clock stopped, the countdown has to run on unscaled time to end at all.
    Time::setTimeScale(0);
    Ads::get().showRewarded([&](bool e) { earned = e; });
    // The overlay appears on the next engine step, not inside the call that shows the ad.
    engine.step(1.0 / 60);

    ASSERT_NE(overlay(), nullptr);
    ASSERT_TRUE(overlay()->visible());
    Object* root = overlay()->root();
    // Being in the kept scene, the overlay is not tied to the game scene that is open at the time.
    EXPECT_EQ(root->scene(), &engine.keptScene());
    EXPECT_GT(root->get<Canvas>()->sortingOrder, 500);
    // One frame into a 3 s ad about 2.98 s are left, which shows as 3: the seconds are rounded up.
    EXPECT_EQ(overlay()->secondsShown(), "3");
    ASSERT_NE(root->findDeep("Title"), nullptr);
    EXPECT_EQ(root->findDeep("Title")->get<Text>()->text, "Advertisement");
    EXPECT_EQ(root->findDeep("Seconds")->get<Text>()->text, "3");

    // Drawn over the game: the corner is darker than before.
    const Color32 dimmed = pixelAt(5, 5);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (before.r + before.g + before.b) / 2);

    tap({540, 960});
    EXPECT_EQ(clicks, 0) << "the tap went through the overlay";

    // About 1.2 s have passed, so 1.8 s are left and the display says 2. A second later 0.8 s are
    // left and it says 1.
    engine.run(1.2);
    EXPECT_EQ(overlay()->secondsShown(), "2");
    EXPECT_EQ(root->findDeep("Seconds")->get<Text>()->text, "2");
    engine.run(1.0);
    EXPECT_EQ(overlay()->secondsShown(), "1");
    EXPECT_FALSE(earned.has_value());

    engine.run(1.0);
    EXPECT_FALSE(Ads::get().isShowing());
    EXPECT_FALSE(overlay()->visible());
    ASSERT_TRUE(earned.has_value());
    EXPECT_TRUE(*earned);
    // Exact equality, because nothing of the overlay may remain in the picture.
    const Color32 after = pixelAt(5, 5);
    EXPECT_EQ(after.r, before.r);
    EXPECT_EQ(after.g, before.g);
    EXPECT_EQ(after.b, before.b);

    tap({540, 960});
    EXPECT_EQ(clicks, 1) << "the game gets taps again once the ad is over";
}

TEST_F(AdOverlayTest, ClosingEarlyHidesItAndTheNextAdReusesIt) {
    std::optional<bool> earned;
    Ads::get().showRewarded([&](bool e) { earned = e; });
    engine.step(1.0 / 60);
    ASSERT_TRUE(overlay()->visible());
    // Remembered so that the next ad can be checked to use the same object and not a second
    // overlay.
    Object* first = overlay()->root();

    // Ending a rewarded ad early calls back with false. The step after it lets the overlay notice
    // and hide.
    Ads::get().closeEarly();
    engine.step(1.0 / 60);
    EXPECT_FALSE(overlay()->visible());
    EXPECT_EQ(earned, std::optional<bool>(false));

    Ads::get().showInterstitial();
    engine.step(1.0 / 60);
    EXPECT_TRUE(overlay()->visible());
    EXPECT_EQ(overlay()->root(), first);
    // The countdown starts over; no seconds carry over from the closed ad.
    EXPECT_EQ(overlay()->secondsShown(), "3");
}

TEST_F(AdOverlayTest, IsBuiltAgainWhenSomethingDestroyedIt) {
    Ads::get().showInterstitial();
    engine.step(1.0 / 60);
    ASSERT_NE(overlay()->root(), nullptr);
    // The ad is still running here, so the overlay must notice that its root has gone and build
    // another on the next step.
    engine.destroyImmediate(overlay()->root());
    engine.step(1.0 / 60);
    ASSERT_NE(overlay()->root(), nullptr);
    EXPECT_TRUE(overlay()->visible());
    EXPECT_EQ(overlay()->secondsShown(), "3");
}

}  // namespace
