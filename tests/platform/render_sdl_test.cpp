#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/draw_list.h"
#include "platform/render/sdl_renderer.h"
#include "platform/texture.h"

using namespace zentle;

namespace {

void rect(DrawList& l, Rect r, Color c, const std::shared_ptr<Texture>& tex = nullptr) {
    const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    l.addQuad(tex, corners, uvs, c);
}

bool near(Color32 a, Color32 b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

::testing::AssertionResult pixelIs(const PixelImage& img, int x, int y, Color32 want, int tol = 3) {
    const Color32 got = img.at(x, y);
    if (near(got, want, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << int(got.r) << "," << int(got.g) << ","
                                         << int(got.b) << "," << int(got.a) << "; want " << int(want.r) << ","
                                         << int(want.g) << "," << int(want.b) << "," << int(want.a);
}

constexpr Color32 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGrey{51, 51, 51, 255};

}  // namespace

TEST(RenderLetterbox, FitsTheCanvasAndCentresIt) {
    struct Case { int w, h; float scale, ox, oy; };
    const Case cases[] = {
        {540, 960, 0.5f, 0, 0},      // the same shape
        {1080, 960, 0.5f, 270, 0},   // wider: bars left and right
        {540, 1920, 0.5f, 0, 480},   // taller: bars above and below
        {270, 480, 0.25f, 0, 0},
    };
    for (const Case& c : cases) {
        const Letterbox lb = Letterbox::fit(c.w, c.h);
        EXPECT_FLOAT_EQ(lb.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(lb.offsetX, c.ox) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(lb.offsetY, c.oy) << c.w << "x" << c.h;
        // Canvas bottom-left is the bottom-left pixel corner of the canvas area; round trip holds.
        const Vec2 bl = lb.toPixels({0, 0});
        EXPECT_FLOAT_EQ(bl.x, c.ox);
        EXPECT_FLOAT_EQ(bl.y, static_cast<float>(c.h) - c.oy);
        const Vec2 back = lb.toCanvas(lb.toPixels({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 456, 1e-3);
    }
}

TEST(RenderLetterbox, PointsOffTheCanvasComeBackOnItsNearestEdge) {
    // A window with bars left and right (1080 x 960: the canvas is 480 wide from x 270).
    const Letterbox lb = Letterbox::fit(1080, 960);
    struct Case { float px, py, cx, cy; };
    const Case cases[] = {
        {100, 480, 0, 960},          // the left bar
        {1000, 480, 1080, 960},      // the right bar
        {540, -300, 540, 1920},      // above the window (y runs down in pixels)
        {540, 5000, 540, 0},         // far below it
        {-1e7f, 1e7f, 0, 0},         // a mouse held far away, down and left
        {1e9f, -1e9f, 1080, 1920},
    };
    for (const Case& c : cases) {
        const Vec2 got = lb.toCanvas({c.px, c.py});
        EXPECT_FLOAT_EQ(got.x, c.cx) << c.px << "," << c.py;
        EXPECT_FLOAT_EQ(got.y, c.cy) << c.px << "," << c.py;
    }
}

TEST(RenderOffscreen, CanvasYRunsUpAndTheClearColourFillsOnlyTheCanvas) {
    DrawList l;
    l.clearColor = {0.2f, 0.2f, 0.2f, 1};
    rect(l, {0, 0, 540, 960}, Color{1, 0, 0, 1});  // bottom-left quarter
    // 540 x 480 is wider than the canvas: it lands 270 px wide, centred (135 px bars).
    const PixelImage img = renderToImage(l, 540, 480);
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 480);
    EXPECT_TRUE(pixelIs(img, 10, 240, kBlack));    // left bar
    EXPECT_TRUE(pixelIs(img, 530, 240, kBlack));   // right bar
    EXPECT_TRUE(pixelIs(img, 140, 470, kRed));     // canvas bottom-left
    EXPECT_TRUE(pixelIs(img, 140, 10, kGrey));     // canvas top-left
    EXPECT_TRUE(pixelIs(img, 400, 470, kGrey));    // canvas bottom-right
}

TEST(RenderOffscreen, ClipRectanglesCutBatchesAndNothingDrawsInTheBars) {
    DrawList l;
    l.clearColor = {0.2f, 0.2f, 0.2f, 1};
    l.pushClip({0, 0, 540, 1920});  // left half
    rect(l, {0, 0, 1080, 1920}, Color{1, 0, 0, 1});
    l.popClip();
    rect(l, {-2000, 0, 1000, 1920}, Color{0, 0, 1, 1});  // off the canvas, into the left bar
    const PixelImage img = renderToImage(l, 540, 480);
    EXPECT_TRUE(pixelIs(img, 136 + 60, 240, kRed));
    EXPECT_TRUE(pixelIs(img, 135 + 200, 240, kGrey));
    EXPECT_TRUE(pixelIs(img, 20, 240, kBlack));
}

TEST(RenderOffscreen, VertexAlphaBlendsOverWhatIsBelow) {
    DrawList l;
    l.clearColor = {0, 0, 0, 1};
    rect(l, {0, 0, 1080, 1920}, Color{1, 1, 1, 0.5f});
    const PixelImage img = renderToImage(l, 270, 480);
    EXPECT_TRUE(pixelIs(img, 135, 240, Color32{128, 128, 128, 255}, 3));
}

TEST(RenderOffscreen, TexturesKeepTheirBottomRowAtTheBottomAndAreTintedByVertices) {
    // Quadrants of an 8 x 8 texture (SDL's software renderer samples 2 x 2 ones poorly).
    auto tex = Texture::create(8, 8);
    auto quadrant = [&](int qx, int qy, Color32 c) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) tex->setPixel(qx * 4 + x, qy * 4 + y, c);
    };
    quadrant(0, 0, {255, 0, 0, 255});  // bottom-left
    quadrant(1, 0, {0, 255, 0, 255});  // bottom-right
    quadrant(0, 1, {0, 0, 255, 255});  // top-left
    quadrant(1, 1, {255, 255, 255, 255});
    tex->apply();
    OffscreenTarget target(270, 480);
    ASSERT_TRUE(target.ok());
    DrawList l;
    rect(l, {0, 0, 1080, 1920}, Color::white(), tex);
    target.render(l);
    PixelImage img = target.read();
    EXPECT_TRUE(pixelIs(img, 20, 460, Color32{255, 0, 0, 255}, 40));   // bottom-left
    EXPECT_TRUE(pixelIs(img, 250, 460, Color32{0, 255, 0, 255}, 40));  // bottom-right
    EXPECT_TRUE(pixelIs(img, 20, 20, Color32{0, 0, 255, 255}, 40));    // top-left

    // A changed pixel reaches the screen through the upload rectangle, which the renderer takes.
    quadrant(1, 1, {0, 0, 0, 255});
    tex->apply();
    target.render(l);
    EXPECT_TRUE(tex->takeUpload().empty());
    img = target.read();
    EXPECT_TRUE(pixelIs(img, 250, 20, Color32{0, 0, 0, 255}, 40));

    // Vertex colour multiplies the texture.
    l.clear();
    rect(l, {0, 0, 1080, 1920}, Color{0, 1, 1, 1}, tex);
    img = renderToImage(l, 270, 480);
    EXPECT_TRUE(pixelIs(img, 250, 460, Color32{0, 255, 0, 255}, 40));
    EXPECT_TRUE(pixelIs(img, 20, 460, Color32{0, 0, 0, 255}, 40));
}

TEST(RenderOffscreen, OnlyTheAppliedRectangleIsUploadedAndOnlyOnce) {
    // Pixels changed behind the texture's back (not marked) show what was uploaded and when.
    auto tex = Texture::create(8, 8, {255, 0, 0, 255});
    auto& sneaky = const_cast<std::vector<Color32>&>(tex->pixels());
    auto quadrant = [](std::vector<Color32>& px, int qx, int qy, Color32 c) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) px[static_cast<size_t>((qy * 4 + y) * 8 + qx * 4 + x)] = c;
    };
    OffscreenTarget target(270, 480);
    ASSERT_TRUE(target.ok());
    DrawList l;
    rect(l, {0, 0, 1080, 1920}, Color::white(), tex);
    target.render(l);  // the first draw uploads everything

    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x) tex->setPixel(x, y, {0, 255, 0, 255});  // top-right, marked
    quadrant(sneaky, 0, 0, {0, 0, 255, 255});                                // bottom-left, unmarked
    tex->apply();
    target.render(l);
    PixelImage img = target.read();
    EXPECT_TRUE(pixelIs(img, 250, 20, Color32{0, 255, 0, 255}, 40)) << "the applied rectangle went up";
    EXPECT_TRUE(pixelIs(img, 20, 460, Color32{255, 0, 0, 255}, 40)) << "pixels outside it did not";

    quadrant(sneaky, 1, 1, {255, 255, 255, 255});
    target.render(l);  // nothing applied since: nothing uploaded
    img = target.read();
    EXPECT_TRUE(pixelIs(img, 250, 20, Color32{0, 255, 0, 255}, 40));
}

TEST(DrawListHash, SameFrameSameHashAnyVisibleChangeAnother) {
    // The window presents a frame again only when this hash changes.
    auto tex = Texture::create(4, 4, {200, 200, 200, 255});  // a picture that shows (a clear one is left out)
    auto build = [&](Color c, Rect clip, bool clipped) {
        DrawList l;
        if (clipped) l.pushClip(clip);
        rect(l, {0, 0, 540, 960}, c, tex);
        if (clipped) l.popClip();
        return l.contentHash();
    };
    const uint64_t base = build(Color::white(), {}, false);
    EXPECT_EQ(build(Color::white(), {}, false), base);
    EXPECT_NE(build(Color{1, 1, 1, 0.99f}, {}, false), base);
    EXPECT_NE(build(Color::white(), {0, 0, 100, 100}, true), base);
    EXPECT_NE(build(Color::white(), {0, 0, 100, 100}, true), build(Color::white(), {0, 0, 100, 101}, true));
    tex->setPixel(1, 1, {9, 9, 9, 255});
    EXPECT_EQ(build(Color::white(), {}, false), base) << "not applied: nothing new to show";
    tex->apply();
    EXPECT_NE(build(Color::white(), {}, false), base) << "painted pixels show";
    DrawList cleared;
    cleared.clearColor = {0, 0, 0, 1};
    DrawList other;
    other.clearColor = {1, 0, 0, 1};
    EXPECT_NE(cleared.contentHash(), other.contentHash());
}

TEST(RenderOffscreen, APictureSurvivesAPngRoundTrip) {
    DrawList l;
    l.clearColor = {0.2f, 0.2f, 0.2f, 1};
    rect(l, {0, 0, 540, 960}, Color{1, 0, 0, 1});
    const PixelImage img = renderToImage(l, 54, 96);
    const std::string file = ::testing::TempDir() + "render_roundtrip.png";
    std::string err;
    ASSERT_TRUE(img.savePng(file, &err)) << err;
    PixelImage back;
    ASSERT_TRUE(PixelImage::loadPng(file, back, &err)) << err;
    ASSERT_EQ(back.width, 54);
    ASSERT_EQ(back.height, 96);
    EXPECT_EQ(back.pixels, img.pixels);
    EXPECT_FALSE(PixelImage::loadPng(file + ".missing", back, &err));
    EXPECT_NE(err.find("render_roundtrip.png.missing"), std::string::npos) << err;
}

TEST(RenderOffscreen, FullCanvasPicturesDrawOnTheSoftwareRenderer) {
    // A full-size background (taller than SDL's software triangle filler copes with) under a turn.
    auto tex = Texture::create(1080, 1920, {20, 200, 120, 255});
    for (int x = 0; x < 1080; ++x) tex->setPixel(x, 1919, {255, 255, 255, 255});  // top row
    tex->apply();
    DrawList l;
    const Vec2 corners[4] = {{0, 0}, {10, 1920}, {1080, 1920}, {1070, 0}};
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    l.addQuad(tex, corners, uvs, Color::white());
    const PixelImage img = renderToImage(l, 270, 480);
    EXPECT_TRUE(pixelIs(img, 135, 240, Color32{20, 200, 120, 255}, 4));
}

TEST(RenderOffscreen, AScreenSizedPictureDrawsWholeAtEveryTargetSize) {
    // Four quarters of different colours, so a triangle that samples the wrong place shows.
    auto tex = Texture::create(1080, 1920, {0, 0, 0, 255});
    const Color32 quarter[4] = {{230, 40, 40, 255}, {40, 200, 60, 255}, {40, 60, 220, 255}, {240, 200, 40, 255}};
    for (int y = 0; y < 1920; ++y)
        for (int x = 0; x < 1080; ++x) tex->setPixel(x, y, quarter[(y < 960 ? 0 : 2) + (x < 540 ? 0 : 1)]);
    tex->apply();
    DrawList l;
    rect(l, {0, 0, 1080, 1920}, Color::white(), tex);
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1440, 2560}}) {
        const PixelImage img = renderToImage(l, w, h);
        // Canvas y runs up, image rows down: the texture's bottom quarters are the image's lower half.
        EXPECT_TRUE(pixelIs(img, w / 4, h * 3 / 4, quarter[0], 4)) << w << "x" << h;
        EXPECT_TRUE(pixelIs(img, w * 3 / 4, h * 3 / 4, quarter[1], 4)) << w << "x" << h;
        EXPECT_TRUE(pixelIs(img, w / 4, h / 4, quarter[2], 4)) << w << "x" << h;
        EXPECT_TRUE(pixelIs(img, w * 3 / 4, h / 4, quarter[3], 4)) << w << "x" << h;
        EXPECT_TRUE(pixelIs(img, w / 8, h * 7 / 8, quarter[0], 4)) << w << "x" << h;  // deep in one triangle
        EXPECT_TRUE(pixelIs(img, w * 7 / 8, h / 8, quarter[3], 4)) << w << "x" << h;  // and in the other
    }
}
