// The mask painter's count and the blinking eyes, on the real spa face.
#include "challenges/spa/spa_fixture.h"

namespace zentle::testing {
namespace {

class PaintControllerTest : public SpaFixture {
protected:
    void SetUp() override {
        SpaFixture::SetUp();
        painter = PaintController::Instance.get();
        ASSERT_NE(painter, nullptr);
        spa->brushUsed = true;  // the painter only works through Paint() below
        painter->totalPixel = 7586;
        painter->counter = 0;
        spa->setBarFill(0);
    }
    PaintController* painter = nullptr;
};

TEST_F(PaintControllerTest, TheFootprintIsADiamondCutToASquareAndCountsOnlyVisibleColour) {
    struct Case {
        const char* name;
        Color32 reference;
        int x, y;
        int counted;
    };
    const Case cases[] = {
        {"a whole footprint", {255, 255, 255, 255}, 50, 50, 661},
        {"transparent reference: copied, not counted", {255, 255, 255, 0}, 50, 50, 0},
        {"black reference: nothing changes colour", {0, 0, 0, 255}, 50, 50, 0},
        {"at the corner: only the part inside", {255, 255, 255, 255}, 0, 0, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tex = Texture::create(100, 100);
        auto ref = Texture::create(100, 100, c.reference);
        painter->counter = 0;
        spa->setBarFill(0);
        painter->Paint(tex.get(), ref.get(), c.x, c.y);
        EXPECT_EQ(painter->counter, c.counted);
        EXPECT_EQ(tex->getPixel(c.x, c.y), c.reference);  // copied whatever it is
    }
}

TEST_F(PaintControllerTest, PaintingTheSameSpotAgainAddsNothingAndTheBarShowsTheCountBefore) {
    auto tex = Texture::create(100, 100);
    auto ref = Texture::create(100, 100, {250, 240, 200, 255});
    painter->Paint(tex.get(), ref.get(), 50, 50);
    EXPECT_EQ(painter->counter, 661);
    EXPECT_FLOAT_EQ(spa->barFill(), 0.0f);  // the count before the stroke
    painter->Paint(tex.get(), ref.get(), 50, 50);
    EXPECT_EQ(painter->counter, 661);
    EXPECT_FLOAT_EQ(spa->barFill(), 661.0f / 7586.0f);
    // Outside the footprint nothing was touched.
    EXPECT_EQ(tex->getPixel(50, 70).a, 0);
    EXPECT_EQ(tex->getPixel(65, 50).a, 0);
    EXPECT_EQ(tex->getPixel(64, 55).a, 255);
}

TEST_F(PaintControllerTest, ABarAboveNinetyEightPercentJumpsToFullAndThatStrokePaintsNothing) {
    auto tex = Texture::create(100, 100);
    auto ref = Texture::create(100, 100, {255, 255, 255, 255});
    spa->setBarFill(0.985f);
    painter->Paint(tex.get(), ref.get(), 50, 50);
    EXPECT_FLOAT_EQ(spa->barFill(), 1.0f);
    EXPECT_EQ(painter->counter, 0);
    EXPECT_EQ(tex->getPixel(50, 50).a, 0);

    spa->setBarFill(0.98f);  // exactly 0.98 is not above it
    painter->Paint(tex.get(), ref.get(), 50, 50);
    EXPECT_EQ(painter->counter, 661);
}

TEST_F(PaintControllerTest, TheWholeMaskCountsItsVisiblePixels) {
    auto ref = Texture::load("Spa/mask_cream");
    ASSERT_NE(ref, nullptr);
    const int total = PaintController::countedPixels(*ref);
    EXPECT_GT(total, 3000);
    EXPECT_LT(total, ref->width() * ref->height());
}

TEST_F(SpaFixture, ABrushTipOffTheFaceLeavesTheBarAlone) {
    spa->setBarFill(0.99f);
    spa->brushUsed = false;
    spa->brushTipPos = {20, 20, 0};  // the bottom corner of the screen, far from the face
    run(0.2);
    EXPECT_FLOAT_EQ(spa->barFill(), 0.99f);
    const Rect r = faceRect();
    spa->brushTipPos = {r.x + r.w / 2, r.y + r.h / 2, 0};
    run(0.1);
    EXPECT_FLOAT_EQ(spa->barFill(), 1.0f);
    EXPECT_EQ(PaintController::Instance->counter, 0);
}

TEST_F(SpaFixture, EyesBlinkOpenAgainAndStayClosedWhenAToolCloseThemMidBlink) {
    EyesBlink* eyes = EyesBlink::Instance.get();
    ASSERT_NE(eyes, nullptr);
    EXPECT_FALSE(eyes->eyesClosed());
    eyes->BlinkEyeStart();  // a blink
    run(0.1);
    EXPECT_TRUE(eyes->eyesClosed());
    EXPECT_FALSE(eyes->openEyeItems[0]->activeSelf());
    run(0.2);
    EXPECT_FALSE(eyes->eyesClosed());
    EXPECT_TRUE(eyes->openEyeItems[1]->activeSelf());

    eyes->BlinkEyeStart();
    run(0.1);
    eyes->CloseEyes();  // in the middle of the blink
    run(0.5);
    EXPECT_TRUE(eyes->eyesClosed());
    run(8.0);  // the repeating blink keeps them closed
    EXPECT_TRUE(eyes->eyesClosed());

    eyes->OpanEyes();
    run(0.3);
    EXPECT_FALSE(eyes->eyesClosed());
}

TEST_F(SpaFixture, EyesBlinkByThemselvesEveryFewSeconds) {
    EyesBlink* eyes = EyesBlink::Instance.get();
    int closedFrames = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        host.advanceFrames(1);
        if (eyes->eyesClosed()) ++closedFrames;
    }
    EXPECT_GE(closedFrames, 12);  // at least one blink of 0.2 s, but never held shut
    EXPECT_LE(closedFrames, 40);
}

}  // namespace
}  // namespace zentle::testing
