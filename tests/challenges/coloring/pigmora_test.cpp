// The paint canvas's own algorithms on small pictures: fills, the lock mask, brushes, stamps,
// patterns and the undo history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "challenges/coloring/pigmora.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"

namespace zentle::testing {
namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kNear{250, 240, 250, 255};  // an anti-aliased edge: near white
constexpr Color32 kInk{59, 51, 85, 255};
constexpr Color32 kPaint{255, 122, 122, 255};
constexpr Color32 kClear{0, 0, 0, 0};

Color32 colorOf(char c) {
    switch (c) {
        case '#': return kBlack;
        case 'g': return kNear;
        case 'i': return kInk;
        case 'R': return kPaint;
        case ' ': return kClear;
        default: return kWhite;
    }
}
char charOf(Color32 c) {
    if (c == kBlack) return '#';
    if (c == kNear) return 'g';
    if (c == kInk) return 'i';
    if (c == kPaint) return 'R';
    if (c == kClear) return ' ';
    if (c == kWhite) return '.';
    return '?';
}

class PigmoraTest : public ::testing::Test {
protected:
    void SetUp() override { Log::clear(); }

    /// Rows as written, top row first.
    void load(std::vector<std::uint8_t>& buf, const std::vector<std::string>& rows) {
        const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
        if (p->texWidth != w || p->texHeight != h) p->setCanvasSize(w, h);
        buf.assign(static_cast<size_t>(w) * h * 4, 0);
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < w; ++x) {
                const Color32 c = colorOf(rows[r][x]);
                const size_t o = (static_cast<size_t>(x) + static_cast<size_t>(w) * (h - 1 - r)) * 4;
                buf[o] = c.r, buf[o + 1] = c.g, buf[o + 2] = c.b, buf[o + 3] = c.a;
            }
    }
    std::vector<std::string> picture() const {
        std::vector<std::string> rows;
        for (int r = 0; r < p->texHeight; ++r) {
            std::string line;
            for (int x = 0; x < p->texWidth; ++x) line += charOf(p->pixelAt(x, p->texHeight - 1 - r));
            rows.push_back(line);
        }
        return rows;
    }
    /// (x, y) with y counted from the top row, as the rows are written.
    int row(int r) const { return p->texHeight - 1 - r; }

    Engine engine;
    Object* o = engine.createObject("Canvas");
    Pigmora* p = o->add<Pigmora>();
};

const std::vector<std::string> kShapes = {
    "........",
    ".###..#.",
    ".#.#..#.",
    ".###.#.#",
    "......#.",
    "gggg....",
    ".......#",
};

struct FillCase {
    const char* name;
    bool threshold;
    bool canDrawOnBlack;
    int x, r;  // start, r counted from the top row
    std::vector<std::string> expected;
};

class FillTable : public PigmoraTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTable, FillsExactlyTheRegion) {
    const FillCase& c = GetParam();
    load(p->pixels, kShapes);
    p->paintColor = kPaint;
    p->useThreshold = c.threshold;
    p->canDrawOnBlack = c.canDrawOnBlack;
    p->paintThreshold = 128;
    p->fillAt(c.x, row(c.r));
    EXPECT_EQ(picture(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillTable,
    ::testing::Values(
        // Four neighbours only: the pixel inside the square and the one the diamond encloses stay;
        // the near-white row stops a plain fill.
        FillCase{"plain", false, true, 0, 0,
                 {"RRRRRRRR", "R###RR#R", "R#.#RR#R", "R###R#.#", "RRRRRR#R", "ggggRRRR", "RRRRRRR#"}},
        // With a tolerance the near-white row joins, and the fill reaches the bottom row through it.
        FillCase{"threshold", true, true, 0, 0,
                 {"RRRRRRRR", "R###RR#R", "R#.#RR#R", "R###R#.#", "RRRRRR#R", "RRRRRRRR", "RRRRRRR#"}},
        // A lone pixel is only painted by a neighbour that finds it, so it stays.
        FillCase{"lone pixel", false, true, 2, 2, kShapes},
        // Opaque black is off limits when the canvas says so...
        FillCase{"black refused", false, false, 1, 1, kShapes},
        // ...and fills like any colour otherwise.
        FillCase{"black allowed", false, true, 1, 1,
                 {"........", ".RRR..#.", ".R.R..#.", ".RRR.#.#", "......#.", "gggg....", ".......#"}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(PigmoraTest, AFillOnThePaintColourChangesNothing) {
    std::vector<std::string> rows = kShapes;
    rows[0] = "RRRRRRRR";
    load(p->pixels, rows);
    p->paintColor = kPaint;
    p->fillAt(0, row(0));
    EXPECT_EQ(picture(), rows);
}

// With the outline layer the fill follows the outline's lines while it paints the picture, so a
// region already coloured is recoloured whole.
TEST_F(PigmoraTest, MaskOnlyFillFollowsTheOutline) {
    const std::vector<std::string> outline = {
        "      ",
        " iiii ",
        " i  i ",
        " iiii ",
        "      ",
    };
    load(p->maskPixels, outline);
    load(p->pixels, {"......", "......", "..RR..", "......", "......"});
    p->useMaskLayerOnly = true;
    p->paintColor = {90, 184, 255, 255};
    p->fillAt(2, row(2));
    const auto after = picture();
    EXPECT_EQ(after[2], "..??..");  // the inside, already red, is now the new colour
    EXPECT_EQ(after[0], "......");  // outside the lines nothing changed
    EXPECT_EQ(after[1], "......");  // and the line itself is not the region
    EXPECT_EQ(p->pixelAt(2, row(2)), (Color32{90, 184, 255, 255}));
}

TEST_F(PigmoraTest, TheLockMaskKeepsTheBrushInsideTheRegionItStartedIn) {
    std::vector<std::string> outline(21, std::string(21, ' '));
    for (auto& r : outline) r[10] = 'i';  // a wall down the middle
    load(p->maskPixels, outline);
    load(p->pixels, std::vector<std::string>(21, std::string(21, '.')));
    p->useMaskLayerOnly = true;
    p->useThreshold = true;
    p->useLockArea = true;
    p->useAdditiveColors = false;
    p->paintColor = kPaint;
    p->brushSize = 6;
    p->CreateAreaLockMask(7, 10);
    p->DrawCircle(9, 10);
    EXPECT_EQ(p->pixelAt(9, 10), kPaint);
    EXPECT_EQ(p->pixelAt(4, 10), kPaint);
    EXPECT_EQ(p->pixelAt(10, 10), kWhite);  // the wall
    EXPECT_EQ(p->pixelAt(12, 10), kWhite);  // the other side
}

TEST_F(PigmoraTest, CircleBrushCoversTheDiscAndBlendsWhenAdditive) {
    load(p->pixels, std::vector<std::string>(11, std::string(11, '.')));
    p->brushSize = 3;
    p->paintColor = {0, 0, 255, 255};
    p->useAdditiveColors = false;
    p->DrawCircle(5, 5);
    EXPECT_EQ(p->pixelAt(5, 5), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(p->pixelAt(7, 5), (Color32{0, 0, 255, 255}));  // 2 < 3
    EXPECT_EQ(p->pixelAt(8, 5), kWhite);                     // 3 is not < 3
    EXPECT_EQ(p->pixelAt(7, 7), (Color32{0, 0, 255, 255}));  // 8 < 9
    EXPECT_EQ(p->pixelAt(7, 8), kWhite);                     // 13 is not

    p->useAdditiveColors = true;
    p->brushAlphaStrength = 0.5f;
    p->paintColor = {0, 0, 0, 255};
    p->DrawCircle(0, 0);
    EXPECT_EQ(p->pixelAt(0, 0), (Color32{127, 127, 127, 255}));  // halfway, truncated
}

TEST_F(PigmoraTest, StampCopiesItsTexelsAroundThePointClampedToTheCanvas) {
    load(p->pixels, std::vector<std::string>(10, std::string(10, '.')));
    auto stamp = Texture::create(3, 3, {0, 0, 0, 0});
    stamp->setPixel(1, 1, {10, 200, 30, 255});
    stamp->setPixel(0, 0, {1, 2, 3, 255});
    stamp->apply();
    p->customBrushes = {stamp};
    p->selectedBrush = 0;
    p->ReadCurrentCustomBrush();
    p->useAdditiveColors = false;
    p->DrawCustomBrush(5, 5);
    EXPECT_EQ(p->pixelAt(5, 5), (Color32{10, 200, 30, 255}));
    EXPECT_EQ(p->pixelAt(4, 4), (Color32{1, 2, 3, 255}));
    EXPECT_EQ(p->pixelAt(6, 6), kWhite);  // transparent texels leave the picture alone
    p->DrawCustomBrush(0, 0);             // pushed in to (0, 1)
    EXPECT_EQ(p->pixelAt(0, 1), (Color32{1, 2, 3, 255}));
    EXPECT_EQ(p->pixelAt(1, 2), (Color32{10, 200, 30, 255}));
}

TEST_F(PigmoraTest, PatternBrushTilesThePatternAndDoesNothingWhenAdditive) {
    load(p->pixels, std::vector<std::string>(12, std::string(12, '.')));
    auto pattern = Texture::create(2, 2, {0, 0, 0, 255});
    pattern->setPixel(0, 0, {255, 0, 0, 255});
    pattern->apply();
    p->customPatterns = {pattern};
    p->ReadCurrentCustomPattern();
    p->brushSize = 4;
    p->useAdditiveColors = true;
    p->DrawPatternCircle(6, 6);
    EXPECT_EQ(p->pixelAt(6, 6), kWhite);
    p->useAdditiveColors = false;
    p->DrawPatternCircle(6, 6);
    EXPECT_EQ(p->pixelAt(6, 6), (Color32{255, 0, 0, 255}));  // (6 mod 2, 6 mod 2) = texel 0
    EXPECT_EQ(p->pixelAt(7, 6), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(p->pixelAt(8, 8), (Color32{255, 0, 0, 255}));
}

TEST_F(PigmoraTest, UndoAndRedoWalkTheHistoryEvenPastItsLimit) {
    load(p->pixels, {"...."});
    p->clearPixels = p->pixels;
    p->undoEnabled = true;
    p->limit = 2;
    p->ClearImage();
    auto paintStroke = [&](int x) {
        p->savePixelsForRedoUndo();
        p->pixels[static_cast<size_t>(x) * 4] = 0;  // a stroke turns a pixel cyan
    };
    paintStroke(0);
    paintStroke(1);
    paintStroke(2);
    EXPECT_EQ(picture()[0], "???.");
    p->DoUndo();  // the history is full: the oldest goes, and the step back still happens
    EXPECT_EQ(picture()[0], "??..");
    p->DoUndo();  // only `limit` pictures are kept
    EXPECT_EQ(picture()[0], "??..");
    p->DoReDO();
    EXPECT_EQ(picture()[0], "???.");
    EXPECT_LE(p->pixelList.size(), 2u);
}

// Undo pictures are kept small but must come back byte for byte, whatever the picture holds.
TEST(PixelSnapshot, GivesBackTheExactPicture) {
    auto pixelsOf = [](std::initializer_list<uint32_t> values) {
        std::vector<uint8_t> out;
        for (uint32_t v : values)
            for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
        return out;
    };
    std::vector<uint8_t> noise(4 * 5000);
    uint32_t seed = 7;
    for (auto& b : noise) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    std::vector<uint8_t> crayon(4 * 3000, 200);  // a flat colour with a speckled alpha
    for (size_t i = 3; i < crayon.size(); i += 4) crayon[i] = static_cast<uint8_t>((i * 37) % 5 == 0 ? 90 : 255);
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        pixelsOf({1}),
        pixelsOf({1, 1}),
        pixelsOf({1, 1, 1}),
        pixelsOf({1, 2, 2, 2, 3, 3, 4}),
        pixelsOf({5, 5, 6, 6, 6, 6, 7, 8, 8}),
        pixelsOf({0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0, 0, 0, 0, 0x00FFFFFFu}),
        noise,
        crayon,
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        const PixelSnapshot snap(cases[c]);
        std::vector<uint8_t> back = {9, 9};
        snap.restoreInto(back);
        EXPECT_EQ(back, cases[c]);
        // Never much larger than the picture itself.
        EXPECT_LE(snap.storedBytes(), cases[c].size() + cases[c].size() / 256 + 8);
    }
}

TEST_F(PigmoraTest, TheHistoryOfAFlatPictureTakesLittleMemory) {
    p->setCanvasSize(1000, 1000);
    p->undoEnabled = true;
    p->limit = 12;
    p->ClearImage();
    for (int i = 0; i < 12; ++i) {
        p->savePixelsForRedoUndo();
        p->paintColor = {static_cast<uint8_t>(20 * i), 100, 200, 255};
        p->DrawCircle(500, 500);  // a stroke
    }
    size_t held = 0;
    for (const PixelSnapshot& s : p->pixelList) held += s.storedBytes();
    EXPECT_LT(held, 4000000u / 10);  // twelve whole copies would be 48 000 000 bytes
    const auto last = p->pixels;
    p->DoUndo();
    p->DoReDO();
    EXPECT_EQ(p->pixels, last);
}

TEST_F(PigmoraTest, AfterAClearUndoAndRedoWaitForTheNextStroke) {
    load(p->pixels, {"...."});
    p->undoEnabled = true;
    p->limit = 5;
    p->savePixelsForRedoUndo();
    p->pixels[0] = 0;
    p->ClearImage();
    const auto cleared = picture();
    p->DoUndo();
    p->DoReDO();
    EXPECT_EQ(picture(), cleared);
    EXPECT_FALSE(p->canUndo());
    p->savePixelsForRedoUndo();
    p->pixels[7] = 255;
    EXPECT_NE(picture(), cleared);
    p->DoUndo();
    EXPECT_EQ(picture(), cleared);
}

TEST_F(PigmoraTest, FinishedPictureIsTheOutlineOverTheColoursOnWhite) {
    p->setCanvasSize(3, 1);
    auto outline = Texture::create(3, 1, {0, 0, 0, 0});
    outline->setPixel(0, 0, {59, 51, 85, 255});
    outline->setPixel(1, 0, {0, 0, 0, 128});
    outline->apply();
    p->setOutline(outline);
    p->pixels = {200, 0, 0, 255, 0, 0, 200, 255, 0, 0, 0, 0};
    auto result = p->getResultantTexture();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getPixel(0, 0), (Color32{59, 51, 85, 255}));
    EXPECT_EQ(result->getPixel(1, 0).a, 255);  // a soft edge is blended, never see-through
    EXPECT_LT(result->getPixel(1, 0).b, 200);
    EXPECT_EQ(result->getPixel(2, 0), (Color32{255, 255, 255, 255}));

    p->setOutline(Texture::create(2, 2));
    p->material = Material::create();
    p->material->setTexture("_MaskTex", Texture::create(2, 2));
    EXPECT_EQ(p->getResultantTexture(), nullptr);
    EXPECT_TRUE(Log::contains("AlphaBlend only works with two equal sized images"));
}

}  // namespace
}  // namespace zentle::testing
