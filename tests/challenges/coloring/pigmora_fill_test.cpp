// The canvas's span fill against the plain pixel-by-pixel walk (reference_fill.h), pixel for
// pixel: on seeded random outline pictures and on every picture of the colouring book, for every
// fill mode, tolerance and texture; and the undo and redo of taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "challenges/coloring/pigmora.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "reference_fill.h"
#include "support/real_scenes.h"

namespace zentle::testing {
namespace {

constexpr Color32 kInk{59, 51, 85, 255};

// An outline picture of our own, w x h, drawn from a seed: rings, thin diagonal lines, lines with
// one-pixel gaps, soft (anti-aliased) edges, shapes cut by the border, a few patches of colour.
std::vector<uint8_t> randomOutline(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
    auto put = [&](int x, int y, Color32 c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* p = &px[(static_cast<size_t>(x) + static_cast<size_t>(w) * y) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    };
    const int rings = uni(2, 6);
    for (int k = 0; k < rings; ++k) {  // rings with soft edges, some running off the picture
        const float cx = static_cast<float>(uni(-w / 4, w + w / 4)), cy = static_cast<float>(uni(-h / 4, h + h / 4));
        const float r = static_cast<float>(uni(1, std::max(2, std::max(w, h) / 2))), half = static_cast<float>(uni(1, 6)) / 2;
        const bool gap = uni(0, 2) == 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float d = std::fabs(std::hypot(x - cx, y - cy) - r);
                if (d > half + 1) continue;
                if (gap && std::abs(x - static_cast<int>(cx)) <= 0 && y > cy) continue;  // a one-pixel gap
                const float cover = std::clamp(half + 1 - d, 0.f, 1.f);
                put(x, y, {kInk.r, kInk.g, kInk.b, static_cast<uint8_t>(cover * 255)});
            }
    }
    const int lines = uni(2, 8);
    for (int k = 0; k < lines; ++k) {  // one-pixel diagonals: a four-neighbour fill slips through them
        int x = uni(0, w - 1), y = uni(0, h - 1);
        const int dx = uni(0, 1) ? 1 : -1, dy = uni(0, 1) ? 1 : -1, len = uni(1, std::max(2, w + h));
        const int gapAt = uni(0, 1) ? uni(1, len) : -1;
        const uint8_t a = static_cast<uint8_t>(uni(0, 3) == 0 ? uni(60, 200) : 255);
        for (int s = 0; s < len; ++s, x += dx, y += dy)
            if (s != gapAt) put(x, y, {kInk.r, kInk.g, kInk.b, a});
    }
    const int patches = uni(0, 4);
    for (int k = 0; k < patches; ++k) {  // colour already there, some of it near-alike
        const int x0 = uni(0, w - 1), y0 = uni(0, h - 1), pw = uni(1, w / 3 + 1), ph = uni(1, h / 3 + 1);
        const Color32 c{static_cast<uint8_t>(uni(0, 255)), static_cast<uint8_t>(uni(0, 255)), static_cast<uint8_t>(uni(0, 255)),
                        static_cast<uint8_t>(uni(0, 1) ? 255 : uni(0, 255))};
        for (int y = y0; y < y0 + ph; ++y)
            for (int x = x0; x < x0 + pw; ++x) put(x, y, uni(0, 9) ? c : Color32{0, 0, 0, 255});
    }
    return px;
}

std::vector<uint8_t> randomTexture(std::mt19937& rng, int w, int h) {
    std::vector<uint8_t> t(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < t.size(); ++i) {
        const int v = std::uniform_int_distribution<int>(0, 9)(rng);
        t[i] = static_cast<uint8_t>(v == 0 ? 255 : v * 25);  // 255 now and then: glitter's sparkle
    }
    return t;
}

class PigmoraFill : public ::testing::Test {
protected:
    /// Sets the texture the fill paints through: 0 none, 1 crayon, 2 glitter; texture sizes are
    /// the canvas's or smaller, so that they repeat.
    void texture(int kind, std::mt19937& rng) {
        p->useCrayonPattern = kind == 1;
        p->useGlitterPattern = kind == 2;
        const bool small = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
        const int tw = small ? 37 : p->texWidth, th = small ? 23 : p->texHeight;
        if (kind == 1) p->crayonBrushBytes = randomTexture(rng, tw, th), p->crayonWidth = tw, p->crayonHeight = th;
        if (kind == 2) p->glitterBrushBytes = randomTexture(rng, tw, th), p->glitterWidth = tw, p->glitterHeight = th;
    }

    /// One fill by the canvas, checked against the reference; the canvas keeps the result.
    void fillAndCompare(int x, int y, const std::string& what) {
        const std::vector<uint8_t> expected = referenceFill(*p, x, y);
        p->fillAt(x, y);
        ASSERT_EQ(p->pixels.size(), expected.size());
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < expected.size(); i += 4)
            if (std::memcmp(&expected[i], &p->pixels[i], 4) != 0 && differ++ == 0) first = i / 4;
        ASSERT_EQ(differ, 0u) << what << ": first at (" << first % p->texWidth << ", " << first / p->texWidth << ")";
    }

    Engine engine;
    Pigmora* p = engine.createObject("Canvas")->add<Pigmora>();
};

// Random pictures of odd sizes, taps in sequence (each on what the taps before left), every
// mode, tolerances from none to all, the three textures and paint colours near the picture's.
TEST_F(PigmoraFill, TheSpanFillPaintsWhatThePixelWalkPaintsOnRandomPictures) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 1}, {2, 1}, {1, 7}, {61, 47}, {160, 90}, {203, 311}};
    const int tolerances[] = {0, 1, 40, 128, 254, 255, -1};
    uint32_t seed = 1;
    for (const Size sz : sizes)
        for (int picture = 0; picture < 6; ++picture, ++seed) {
            std::mt19937 rng(seed);
            auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
            p->setCanvasSize(sz.w, sz.h);
            const auto outline = randomOutline(sz.w, sz.h, seed);
            if (picture % 2) {  // as the scene gives it: through a texture
                auto t = Texture::create(sz.w, sz.h);
                for (int y = 0; y < sz.h; ++y)
                    for (int x = 0; x < sz.w; ++x) {
                        const uint8_t* c = &outline[(static_cast<size_t>(x) + static_cast<size_t>(sz.w) * y) * 4];
                        t->setPixel(x, y, {c[0], c[1], c[2], c[3]});
                    }
                p->setOutline(t);
                ASSERT_EQ(p->maskPixels, outline);
            } else {
                p->maskPixels = outline;
            }
            p->pixels = uni(0, 1) ? outline : randomOutline(sz.w, sz.h, seed + 1000);
            const int taps = sz.w == 61 ? 300 : 10;  // past the fill's 254 marks
            for (int tap = 0; tap < taps; ++tap) {
                p->useMaskLayerOnly = uni(0, 1) == 1;
                p->useThreshold = uni(0, 1) == 1;
                p->paintThreshold = tolerances[uni(0, 6)];
                p->canDrawOnBlack = uni(0, 3) != 0;
                texture(uni(0, 2), rng);
                const int x = uni(0, sz.w - 1), y = uni(0, sz.h - 1);
                const uint8_t* under = &p->pixels[(static_cast<size_t>(x) + static_cast<size_t>(sz.w) * y) * 4];
                switch (uni(0, 3)) {  // a colour of its own, the one under the finger, or a near one
                    case 0: p->paintColor = {under[0], under[1], under[2], under[3]}; break;
                    case 1: p->paintColor = {static_cast<uint8_t>(under[0] ^ 3), under[1], under[2], under[3]}; break;
                    default:
                        p->paintColor = {static_cast<uint8_t>(uni(0, 255)), static_cast<uint8_t>(uni(0, 255)),
                                         static_cast<uint8_t>(uni(0, 255)), 255};
                }
                fillAndCompare(x, y,
                               "seed " + std::to_string(seed) + " tap " + std::to_string(tap) + " mask " +
                                   std::to_string(p->useMaskLayerOnly) + " threshold " + std::to_string(p->useThreshold) +
                                   " " + std::to_string(p->paintThreshold));
            }
        }
}

// The book's own outlines at the canvas's size, filled as the scene fills them (the outline
// layer with a tolerance of 128) and as a plain fill of the painting, plain and textured.
TEST_F(PigmoraFill, TheSpanFillPaintsWhatThePixelWalkPaintsOnEveryColouringPicture) {
    BuildAssets assets;
    assets.use();
    std::mt19937 rng(25);
    p->setCanvasSize(1000, 1000);
    int pictures = 0;
    for (int n = 0;; ++n) {
        auto outline = Texture::load("Coloring/" + std::to_string(n));
        if (!outline) break;
        ++pictures;
        p->setOutline(outline);
        p->pixels.assign(p->pixels.size(), 0);
        const int taps[][2] = {{500, 900}, {20, 20}, {500, 500}, {std::uniform_int_distribution<int>(0, 999)(rng), 310}};
        for (int k = 0; k < 4; ++k) {
            p->useMaskLayerOnly = k != 3;  // the last tap fills the painting's own colours
            p->useThreshold = k != 3;
            p->paintThreshold = 128;
            texture(k % 3, rng);
            p->paintColor = {static_cast<uint8_t>(40 * k), 180, static_cast<uint8_t>(255 - 30 * n), 255};
            fillAndCompare(taps[k][0], taps[k][1], "picture " + std::to_string(n) + " tap " + std::to_string(k));
        }
    }
    assets.restore();
    EXPECT_GE(pictures, 25);
}

// Tap after tap on one outline, as a player colours a picture: hundreds of fills in a row, each
// the same as the pixel walk's, the regions found again and again.
TEST_F(PigmoraFill, HundredsOfTapsOnOneOutlineStayExact) {
    const int w = 48, h = 40;
    p->setCanvasSize(w, h);
    const auto outline = randomOutline(w, h, 4242);
    auto t = Texture::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* c = &outline[(static_cast<size_t>(x) + static_cast<size_t>(w) * y) * 4];
            t->setPixel(x, y, {c[0], c[1], c[2], c[3]});
        }
    p->setOutline(t);
    p->useMaskLayerOnly = p->useThreshold = true;
    p->paintThreshold = 128;
    std::mt19937 rng(5);
    for (int tap = 0; tap < 700; ++tap) {
        p->paintColor = {static_cast<uint8_t>(tap), static_cast<uint8_t>(tap * 7), 90, 255};
        int x, y;
        do {  // on the paper, as most taps are: the same outline colour under every finger
            x = std::uniform_int_distribution<int>(0, w - 1)(rng), y = std::uniform_int_distribution<int>(0, h - 1)(rng);
        } while (p->maskPixels[(static_cast<size_t>(x) + static_cast<size_t>(w) * y) * 4 + 3] != 0);
        fillAndCompare(x, y, "tap " + std::to_string(tap));
    }
}

// An outline made of plain stretches of sixteen pixels (paper, near paper, ink) that meet where
// the rows wrap and end in a short tail, with a few pixels of another colour here and there:
// every tolerance in turn decides differently which stretches join the region.
TEST_F(PigmoraFill, PlainStretchesOfOutlineFillAsThePixelWalk) {
    const int w = 40, h = 13;  // 520 pixels: 32 stretches and a tail of eight
    p->setCanvasSize(w, h);
    const Color32 colours[] = {{0, 0, 0, 0}, {0, 0, 0, 100}, kInk, {0, 0, 0, 0}, {3, 0, 0, 0}};
    auto t = Texture::create(w, h);
    for (int i = 0; i < w * h; ++i) {
        Color32 c = colours[(i / 16 * 7 + i / 48) % 5];
        if (i % 97 == 5) c = {0, 0, 0, 40};  // a stretch that is not plain
        t->setPixel(i % w, i / w, c);
    }
    p->setOutline(t);
    p->useMaskLayerOnly = p->useThreshold = true;
    std::mt19937 rng(77);
    const int tolerances[] = {0, 3, 40, 99, 100, 128, 255};
    for (int round = 0; round < 3; ++round)
        for (const int tolerance : tolerances) {
            p->paintThreshold = tolerance;
            const int i = std::uniform_int_distribution<int>(0, w * h - 1)(rng);
            p->paintColor = {static_cast<uint8_t>(tolerance), static_cast<uint8_t>(round * 60), 200, 255};
            fillAndCompare(i % w, i / w, "tolerance " + std::to_string(tolerance) + " round " + std::to_string(round));
        }
}

// A tap's undo and redo: the redo at the end of the history shows the painting as the finger
// left it, even when something painted after the lift.
TEST_F(PigmoraFill, UndoAndRedoOfTapsGiveBackEachPicture) {
    p->setCanvasSize(40, 30);
    p->maskPixels = randomOutline(40, 30, 77);
    p->useMaskLayerOnly = p->useThreshold = true;
    p->useLockArea = true;
    p->drawMode = 2;
    p->undoEnabled = true;
    p->limit = 12;
    p->useAdditiveColors = false;
    p->ClearImage();
    std::vector<std::vector<uint8_t>> seen = {p->pixels};
    const Color32 colours[] = {{255, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 255, 255}};
    for (const Color32 c : colours) {
        p->paintColor = c;
        p->strokeStarts(3, 3);
        p->fillAt(3, 3);
        p->strokeEnds();
        seen.push_back(p->pixels);
    }
    p->DoUndo();
    EXPECT_EQ(p->pixels, seen[2]);
    p->DoUndo();
    EXPECT_EQ(p->pixels, seen[1]);
    p->DoReDO();
    p->DoReDO();
    EXPECT_EQ(p->pixels, seen[3]);
    p->DoReDO();  // the end: the redo picture
    EXPECT_EQ(p->pixels, seen[3]);

    // A tap, then a dot painted without a new stroke; redo's picture stays the tap's.
    p->paintColor = {9, 9, 9, 255};
    p->strokeStarts(3, 3);
    p->fillAt(3, 3);
    p->strokeEnds();
    const auto tapped = p->pixels;
    p->drawMode = 0;
    p->useLockArea = false;
    p->brushSize = 3;
    p->DrawCircle(20, 15);
    const auto dotted = p->pixels;
    ASSERT_NE(dotted, tapped);
    p->DoUndo();  // the dotted picture joins the history first
    p->DoUndo();
    EXPECT_EQ(p->pixels, seen[2]);
    p->DoReDO();
    p->DoReDO();
    EXPECT_EQ(p->pixels, dotted);
    p->DoReDO();
    EXPECT_EQ(p->pixels, tapped);
}

}  // namespace
}  // namespace zentle::testing
