// The software renderer on the shapes SDL's own triangle filler gets wrong: pictures a quarter
// turned, and big textured quads reaching past the target (a zoomed-in world camera).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/draw_list.h"
#include "platform/render/sdl_renderer.h"
#include "platform/texture.h"

using namespace zentle;

namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 200, 0, 255};

bool near(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40;
}

/// A quad by its corners (bottom-left, top-left, top-right, bottom-right) in canvas units.
void quad(DrawList& dl, const std::shared_ptr<Texture>& t, const Vec2 c[4], const Vec2 uv[4]) {
    dl.addQuad(t, c, uv, Color::white());
}

/// Canvas point to the pixel of a full-size (1080 x 1920) target.
Color32 pixelAt(const PixelImage& img, float x, float y) {
    return img.at(int(x), int(1919 - y));
}

TEST(SoftwareGeometry, AQuarterTurnedPictureIsDrawnTurned) {
    // Left half red, right half blue; turned a quarter counter-clockwise, blue is on top.
    auto tex = Texture::create(300, 90, kRed);
    for (int x = 150; x < 300; ++x)
        for (int y = 0; y < 90; ++y) tex->setPixel(x, y, kBlue);
    DrawList dl;
    dl.clearColor = {1, 1, 1, 1};
    // A 600 x 200 picture turned by 90 degrees about its centre, as an object's transform does.
    const Vec2 local[4] = {{-300, -100}, {-300, 100}, {300, 100}, {300, -100}};
    const float a = 90.0f * 3.14159265f / 180.0f;
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = {540 + local[i].x * std::cos(a) - local[i].y * std::sin(a),
                      960 + local[i].x * std::sin(a) + local[i].y * std::cos(a)};
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad(dl, tex, corners, uvs);
    for (int size : {540, 1080}) {
        SCOPED_TRACE(size);
        const PixelImage img = renderToImage(dl, size, size * 16 / 9);
        const float k = float(size) / 1080.0f;
        auto at = [&](float x, float y) { return img.at(int(x * k), int((1919 - y) * k)); };
        EXPECT_TRUE(near(at(540, 1200), kBlue));
        EXPECT_TRUE(near(at(540, 720), kRed));
        EXPECT_TRUE(near(at(700, 960), {255, 255, 255, 255}));  // no wider than it is
    }
}

TEST(SoftwareGeometry, BigPicturesReachingPastTheTargetCoverItWhole) {
    auto tex = Texture::create(900, 1000, kGreen);  // a big picture, as the spa's face
    struct Case {
        const char* name;
        Vec2 corners[4];
    };
    const Case cases[] = {
        {"far past every side", {{-700, -900}, {-700, 2800}, {1800, 2800}, {1800, -900}}},
        {"slightly turned, past the sides", {{-300, -40}, {-260, 1960}, {1380, 1930}, {1340, -70}}},
        {"inside, nearly the whole target", {{5, 5}, {6, 1915}, {1075, 1914}, {1074, 4}}},
    };
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList dl;
        dl.clearColor = {1, 1, 1, 1};
        quad(dl, tex, c.corners, uvs);
        const PixelImage img = renderToImage(dl, 1080, 1920);
        int wrong = 0;
        for (float y = 40; y < 1900; y += 97)
            for (float x = 40; x < 1060; x += 83)
                if (!near(pixelAt(img, x, y), kGreen)) ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
