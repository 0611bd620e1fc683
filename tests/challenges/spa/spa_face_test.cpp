// The mask painter's count and the blinking eyes, on the real spa face.
#include "challenges/spa/spa_fixture.h"

#include <cmath>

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

int fullyShown(const Texture& t, uint8_t alpha) {
    int n = 0;
    for (const Color32& c : t.pixels()) n += c.a == alpha;
    return n;
}

TEST_F(PaintControllerTest, TheDabIsRoundAndSoftAndCountsOnlyVisibleColour) {
    struct Case {
        const char* name;
        Color32 reference;
        int x, y;
        bool counts;
    };
    const Case cases[] = {
        {"a whole dab", {255, 255, 255, 255}, 50, 50, true},
        {"transparent reference: copied, not counted", {255, 255, 255, 0}, 50, 50, false},
        {"black reference: nothing to show", {0, 0, 0, 255}, 50, 50, false},
        {"at the corner: only the part inside", {255, 255, 255, 255}, 0, 0, true},
    };
    const int r = PaintController::brushRadius(100);
    int whole = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tex = Texture::create(100, 100);
        auto ref = Texture::create(100, 100, c.reference);
        painter->counter = 0;
        spa->setBarFill(0);
        painter->Paint(tex.get(), ref.get(), c.x, c.y);
        EXPECT_EQ(tex->getPixel(c.x, c.y), c.reference);  // the middle shows the mask as it is
        if (!c.counts) {
            EXPECT_EQ(painter->counter, 0);
            continue;
        }
        // Every pixel shown as fully as the mask counts, once; the soft rim does not yet.
        EXPECT_EQ(painter->counter, fullyShown(*tex, 255));
        if (c.x == 50) {
            whole = painter->counter;
            EXPECT_EQ(tex->getPixel(50 + r + 1, 50).a, 0) << "nothing beyond the rim";
            const uint8_t rim = tex->getPixel(50 + r * 8 / 10, 50).a;
            EXPECT_GT(rim, 0) << "the rim is soft";
            EXPECT_LT(rim, 255) << "the rim is soft";
            // Round: as far out on the diagonal as on the axis, the same softness.
            const int d = r * 8 / 10;
            const int k = int(float(d) / std::sqrt(2.0f) + 0.5f);
            EXPECT_NEAR(tex->getPixel(50 + k, 50 + k).a, rim, 40);
            EXPECT_EQ(tex->getPixel(50 + r * 3 / 4, 50 + r * 3 / 4).a, 0) << "no square corners";
        } else {
            EXPECT_GT(painter->counter, 0);
            EXPECT_LT(painter->counter, whole / 3);
        }
    }
}

TEST_F(PaintControllerTest, PaintingTheSameSpotAgainAddsNothingAndTheBarShowsTheCountBefore) {
    auto tex = Texture::create(100, 100);
    auto ref = Texture::create(100, 100, {250, 240, 200, 255});
    painter->Paint(tex.get(), ref.get(), 50, 50);
    const int dab = painter->counter;
    EXPECT_GT(dab, 0);
    EXPECT_FLOAT_EQ(spa->barFill(), 0.0f);  // the count before the stroke
    painter->Paint(tex.get(), ref.get(), 50, 50);
    EXPECT_EQ(painter->counter, dab);
    EXPECT_FLOAT_EQ(spa->barFill(), float(dab) / 7586.0f);
    // Outside the dab nothing was touched.
    const int r = PaintController::brushRadius(100);
    EXPECT_EQ(tex->getPixel(50, 50 + r + 1).a, 0);
    EXPECT_EQ(tex->getPixel(50 - r - 1, 50).a, 0);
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
    EXPECT_GT(painter->counter, 0);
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
