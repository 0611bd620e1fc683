/*
 * Checks textures and sprites from PNG bytes to pixels: encoding, decoding, row order, refusal of
 * bad files, upload rectangles, pixel reads and lookup by resource path. The fixture points the
 * asset directory at a temporary folder, where tests write files and load them back. Refusals are
 * judged by a null result together with the number and wording of the log lines, so the log has to
 * be cleared before each count. The free functions build PNGs byte by byte, which lets the decoder
 * be tried on layouts, sizes and chunk lengths that encoding a Texture would not yield.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine.h"
#include "platform/render/sdl_renderer.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/texture.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

// gtest builds a new fixture for each test, so the engine exists before SetUp runs and is
// destroyed after TearDown.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Several tests expect an exact number of log lines, and lines left by an earlier test in
        // the same process would be counted too.
        Log::clear();
        // The process id keeps test processes that run side by side out of each other's folder;
        // tests within one process use the same path in turn.
        m_dir = fs::temp_directory_path() / ("zentle_texture_test_" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "Items");
        // The asset directory is shared by the whole process, so the old value is kept here and
        // put back in TearDown.
        m_oldAssets = Resources::assetDir();
        Resources::setAssetDir(m_dir.string());
    }
    void TearDown() override {
        Resources::setAssetDir(m_oldAssets);
        // With an error code, remove_all reports a failed delete through ec and does not throw out
        // of TearDown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    void writeFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
        // Binary mode matters: text mode on some platforms rewrites newline bytes, and the PNG
        // signature itself contains them.
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    Engine engine;
    fs::path m_dir;
    std::string m_oldAssets;
};

// Gives neighbouring pixels different values in every channel, so swapped axes, rows or channels
// show up. Pixel (4, 2) is {160, 120, 6, 213}. Red wraps past 255 from x = 7 on.
std::shared_ptr<Texture> pattern(int w, int h) {
    auto t = Texture::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->setPixel(x, y, {uint8_t(x * 40), uint8_t(y * 60), uint8_t(x + y), uint8_t(255 - x * 10 - y)});
    return t;
}

// Minimal PNG writer (stored deflate blocks) so the orientation check does not trust our encoder.
uint32_t crc32(const uint8_t* p, size_t n, uint32_t c = 0xffffffffu) {
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    // The final inversion is left to the caller; chunk does it with the last xor.
    return c;
}

// Big-endian, as PNG wants: 0x00000102 is appended as 0, 0, 1, 2. The counter must be signed,
// since the loop ends when s reaches -8.
void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length. The type must have at least four characters.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(body.data(), body.size()) ^ 0xffffffffu);
}

// raw: each row's filter byte (0) and its samples; colourType as in the PNG header.
std::vector<uint8_t> handMadeRawPng(int w, int h, uint8_t colourType, const std::vector<uint8_t>& raw) {
    // Two zlib header bytes, then one final stored block: its length, low byte first, and the
    // complement of that length. A 2 x 2 RGBA picture has 2 * (1 + 8) = 18 raw bytes, giving 12 00
    // ED FF in hex. The length has 16 bits and there is one block, so raw may hold at most 65535
    // bytes.
    std::vector<uint8_t> z = {0x78, 0x01, 0x01, uint8_t(raw.size()), uint8_t(raw.size() >> 8),
                              uint8_t(~raw.size()), uint8_t(~raw.size() >> 8)};
    z.insert(z.end(), raw.begin(), raw.end());
    // Adler-32 over the uncompressed bytes, filter bytes included. It is stored high byte first,
    // unlike the block length above.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) { a = (a + byte) % 65521; b = (b + a) % 65521; }
    put32(z, (b << 16) | a);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(w));
    put32(ihdr, uint32_t(h));
    // Eight bits per sample, the colour type, then zeros for compression, filter method and no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}

// The list must hold at least w * h colours. Rows go out in the order given, as colour type 6
// (RGBA).
std::vector<uint8_t> handMadePng(int w, int h, const std::vector<Color32>& topRowFirst) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < w; ++x) {
            const Color32& c = topRowFirst[size_t(y * w + x)];
            raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return handMadeRawPng(w, h, 6, raw);
}

// A picture that claims w x h pixels and holds almost nothing: the 74-byte kind of PNG bomb.
std::vector<uint8_t> claimingPng(uint32_t w, uint32_t h) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    // The data stays at 17 bytes whatever the header claims, while 60000 x 60000 pixels at four
    // bytes each would need 14.4 GB.
    chunk(png, "IDAT", {0x78, 0xda, 0xed, 0xc1, 0x01, 0x0d, 0x00, 0x00, 0x00, 0xc2, 0xa0, 0xf7, 0x4f, 0x6d, 0x0e, 0x37, 0xa0});
    chunk(png, "IEND", {});
    return png;
}

// A 1 x 1 picture followed by a bKGD chunk whose length claims nearly 2 GB the file does not hold.
std::vector<uint8_t> hugeChunkPng(const char* type) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, 1);
    put32(ihdr, 1);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    // Written without chunk, which would put the true length here. Six bytes follow a claim of
    // 2147483632.
    put32(png, 0x7ffffff0u);
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), {0, 1, 0, 2, 0, 3});
    return png;
}

}  // namespace

TEST_F(TextureTest, PngRoundTripIsPixelExactAndBottomRowIsTheLastPngRow) {
    auto t = pattern(5, 3);
    // Two marks in the left column, at the bottom and the top, tell the rows apart; the alpha of
    // 128 also shows whether partly transparent colours survive unchanged.
    t->setPixel(0, 0, {255, 0, 0, 255});
    t->setPixel(0, 2, {0, 0, 255, 128});
    std::vector<uint8_t> png;
    ASSERT_TRUE(t->encodePng(png));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');

    auto back = Texture::decodePng(png.data(), png.size(), "round.png");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 5);
    ASSERT_EQ(back->height(), 3);
    // A flip made by both encoder and decoder would cancel out here, so the row order in the file
    // is settled by the next test.
    EXPECT_EQ(back->pixels(), t->pixels());

    writeFile(m_dir / "orient.png", png);
    auto file = Texture::loadPng((m_dir / "orient.png").string());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getPixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(file->getPixel(0, 2), (Color32{0, 0, 255, 128}));
}

TEST_F(TextureTest, PngLastRowIsPixelRowZero) {
    // A PNG written by hand, top row first: top row red, bottom row blue.
    auto png = handMadePng(2, 2, {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}});
    auto t = Texture::decodePng(png.data(), png.size(), "hand.png");
    ASSERT_TRUE(t) << (Log::lines().empty() ? "" : Log::lines().back());
    EXPECT_EQ(t->getPixel(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(t->getPixel(1, 1), (Color32{255, 0, 0, 255}));

    // And our encoder writes pixel row 0 last.
    std::vector<uint8_t> ours;
    ASSERT_TRUE(t->encodePng(ours));
    auto again = Texture::decodePng(ours.data(), ours.size(), "ours.png");
    ASSERT_TRUE(again);
    // The hand-made bytes above have fixed the decoder's row order, so an equal result here fixes
    // the encoder's as well.
    EXPECT_EQ(again->pixels(), t->pixels());
}

TEST_F(TextureTest, CorruptPngGivesNullAndOneLineNamingTheFile) {
    auto t = pattern(4, 4);
    std::vector<uint8_t> png;
    ASSERT_TRUE(t->encodePng(png));
    struct Case { const char* name; std::vector<uint8_t> bytes; };
    std::vector<Case> cases = {
        {"empty.png", {}},
        {"garbage.png", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"truncated.png", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2))},
    };
    for (auto& c : cases) {
        Log::clear();
        writeFile(m_dir / c.name, c.bytes);
        EXPECT_EQ(Texture::loadPng((m_dir / c.name).string()), nullptr) << c.name;
        // An ASSERT, because the next line indexes the first log line.
        ASSERT_EQ(Log::lines().size(), 1u) << c.name;
        EXPECT_NE(Log::lines()[0].find(c.name), std::string::npos) << Log::lines()[0];
    }
}

TEST_F(TextureTest, UploadIsWholeFirstThenOnlyAppliedChangesThenNothing) {
    auto t = Texture::create(16, 8);
    // A new texture is pending as a whole without any apply, and taking the upload clears what was
    // pending.
    EXPECT_EQ(t->takeUpload().w, 16);
    EXPECT_TRUE(t->takeUpload().empty());

    t->setPixel(3, 2, {1, 2, 3, 4});
    t->setPixel(5, 6, {1, 2, 3, 4});
    EXPECT_TRUE(t->takeUpload().empty()) << "not applied yet";
    uint64_t v = t->version();
    t->apply();
    EXPECT_GT(t->version(), v);
    // The smallest rectangle around (3, 2) and (5, 6), both included: 5 - 3 + 1 = 3 wide and 6 - 2
    // + 1 = 5 high.
    IntRect r = t->takeUpload();
    EXPECT_EQ(r.x, 3);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.w, 3);
    EXPECT_EQ(r.h, 5);
    EXPECT_TRUE(t->takeUpload().empty());

    // Two applies before one upload: the union of both.
    t->setPixel(0, 0, {});
    t->apply();
    t->setPixel(15, 7, {});
    t->apply();
    r = t->takeUpload();
    EXPECT_EQ(r.w, 16);
    EXPECT_EQ(r.h, 8);

    t->setPixel(-1, 3, {9, 9, 9, 9});  // outside: ignored
    t->apply();
    EXPECT_TRUE(t->takeUpload().empty());
}

TEST_F(TextureTest, UnreadableTextureRefusesReadsWithOneLine) {
    auto t = Texture::create(2, 2, {10, 20, 30, 255});
    t->name = "Secret";
    t->readable = false;
    EXPECT_EQ(t->getPixel(0, 0), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(t->getPixel(1, 1), (Color32{0, 0, 0, 0}));
    // Two refused reads, one line: the refusal is logged once for the texture, not per read.
    EXPECT_EQ(Log::lines().size(), 1u);
    EXPECT_TRUE(Log::contains("Secret"));
    EXPECT_EQ(t->pixels()[0], (Color32{10, 20, 30, 255})) << "drawing still sees the pixels";
}

TEST_F(TextureTest, GetPixelClampsAndBilinearBlends) {
    auto t = Texture::create(2, 1);
    t->setPixel(0, 0, {0, 0, 0, 255});
    t->setPixel(1, 0, {200, 100, 50, 255});
    EXPECT_EQ(t->getPixel(-5, 9), t->getPixel(0, 0));
    EXPECT_EQ(t->getPixelBilinear(0.25f, 0.5f), t->getPixel(0, 0));  // a pixel centre
    // The pixel centres lie at u = 0.25 and 0.75, so 0.5 is halfway between them and each channel
    // is the mean of both pixels.
    EXPECT_EQ(t->getPixelBilinear(0.5f, 0.5f), (Color32{100, 50, 25, 255}));
    EXPECT_EQ(t->getPixelBilinear(1.5f, 0.5f), t->getPixel(1, 0));  // clamped
}

TEST(IntRectTest, UniteIgnoresEmpty) {
    IntRect a{1, 1, 2, 2}, b{5, 0, 1, 1}, e{};
    // Were the empty rectangle counted as a point at the origin, this width would be 3 and the x
    // below 0.
    EXPECT_EQ(a.unite(e).w, 2);
    EXPECT_EQ(e.unite(b).x, 5);
    // a covers x 1 to 3 and y 1 to 3, b covers x 5 to 6 and y 0 to 1, so the union runs from (1,
    // 0) to (6, 3).
    IntRect u = a.unite(b);
    EXPECT_EQ(u.x, 1);
    EXPECT_EQ(u.y, 0);
    EXPECT_EQ(u.w, 5);
    EXPECT_EQ(u.h, 3);
}

TEST_F(TextureTest, LoadByResourcePathIsCachedAndMissingLogsOnce) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(pattern(3, 2)->encodePng(png));
    writeFile(m_dir / "Items" / "ring.png", png);

    auto a = Sprite::load("Items/ring");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "ring");
    EXPECT_EQ(a->rect.w, 3);
    EXPECT_EQ(a->rect.h, 2);
    // Compares pointers: a second load returns the same sprite, and the texture cache shares the
    // picture that sprite holds.
    EXPECT_EQ(Sprite::load("Items/ring"), a);
    EXPECT_EQ(Texture::load("Items/ring"), a->texture);

    Log::clear();
    EXPECT_EQ(Texture::load("Items/none"), nullptr);
    EXPECT_EQ(Sprite::load("Items/none"), nullptr);
    // One line from each failed load; the sprite's miss does not add a second one for its texture.
    EXPECT_EQ(Log::lines().size(), 2u);
    EXPECT_TRUE(Log::contains("Resource not found: \"Items/none\""));
}

// A build step that draws pictures the game also shows looks them up before they exist; only
// those pictures, and only while it runs, are missing without a log line.
TEST_F(TextureTest, PicturesBeingMadeAreMissingQuietlyAndNothingElseIs) {
    Log::clear();
    {
        // Works by scope: the listed paths are quiet until this object is destroyed at the closing
        // brace.
        const Texture::BeingMade making({"Level Images/3", "Vantrel/3"});
        EXPECT_EQ(Sprite::load("Level Images/3"), nullptr);
        EXPECT_EQ(Texture::load("Vantrel/3"), nullptr);
        EXPECT_TRUE(Log::lines().empty()) << Log::lines()[0];
        // Shares its folder with a listed picture, so the match has to be on the whole path.
        EXPECT_EQ(Sprite::load("Level Images/4"), nullptr);
        EXPECT_EQ(Sprite::load("Items/none"), nullptr);
        EXPECT_EQ(Log::lines().size(), 2u);
    }
    Log::clear();
    EXPECT_EQ(Sprite::load("Level Images/3"), nullptr);
    EXPECT_TRUE(Log::contains("Resource not found: \"Level Images/3\""));
}

TEST_F(TextureTest, PngBombsAndOtherFormatsAreRefusedFromTheHeaderWithOneLine) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60000\" height=\"60000\"></svg>";
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
    struct Case { const char* name; std::vector<uint8_t> bytes; const char* reason; };
    const Case cases[] = {
        {"wide_and_tall.png", claimingPng(60000, 60000), "60000 x 60000"},
        {"one_side_too_long.png", claimingPng(8193, 1), "at most 8192 x 8192"},
        {"zero_wide.png", claimingPng(0, 10), "0 x 10"},
        {"huge_bkgd.png", hugeChunkPng("bKGD"), "bKGD chunk claims 2147483632 bytes"},
        {"huge_text.png", hugeChunkPng("tEXt"), "more than the file holds"},
        {"drawing.png", std::vector<uint8_t>(svg.begin(), svg.end()), "not a PNG"},
        {"moving.png", gif, "not a PNG"},
    };
    // 8 signature bytes, 25 for IHDR, 12 + 17 for IDAT and 12 for IEND.
    ASSERT_EQ(claimingPng(60000, 60000).size(), 74u) << "the bomb as it was found";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        writeFile(m_dir / c.name, c.bytes);
        EXPECT_EQ(Texture::loadPng((m_dir / c.name).string()), nullptr);
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_NE(Log::lines()[0].find(c.name), std::string::npos) << Log::lines()[0];
        EXPECT_NE(Log::lines()[0].find(c.reason), std::string::npos) << Log::lines()[0];
        PixelImage img;
        std::string error;
        // PixelImage has its own entry point, which hands the reason back in a string, so the same
        // files are tried there too.
        EXPECT_FALSE(PixelImage::loadPng((m_dir / c.name).string(), img, &error));
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
}

TEST_F(TextureTest, PngsOfTheLargestSizeAndOfEveryColourKindDecode) {
    // The limit itself still loads.
    auto wide = Texture::create(8192, 2);
    // Marks the far corner, which a row cut short at the size limit would lose.
    wide->setPixel(8191, 1, {1, 2, 3, 4});
    std::vector<uint8_t> png;
    ASSERT_TRUE(wide->encodePng(png));
    auto back = Texture::decodePng(png.data(), png.size(), "wide.png");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 8192);
    EXPECT_EQ(back->getPixel(8191, 1), (Color32{1, 2, 3, 4}));

    // raw starts with the row's filter byte, then the samples of two pixels. A grey sample is
    // spread over red, green and blue, and kinds without alpha come out opaque: {0, 10, 200} gives
    // 10, 10, 10, 255 on the left.
    struct Case { const char* what; uint8_t colourType; std::vector<uint8_t> raw; Color32 left, right; };
    const Case cases[] = {
        {"grey", 0, {0, 10, 200}, {10, 10, 10, 255}, {200, 200, 200, 255}},
        {"grey and alpha", 4, {0, 10, 20, 200, 30}, {10, 10, 10, 20}, {200, 200, 200, 30}},
        {"colour", 2, {0, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 255}, {4, 5, 6, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = handMadeRawPng(2, 1, c.colourType, c.raw);
        auto t = Texture::decodePng(bytes.data(), bytes.size(), c.what);
        ASSERT_NE(t, nullptr) << (Log::lines().empty() ? "" : Log::lines().back());
        EXPECT_EQ(t->getPixel(0, 0), c.left);
        EXPECT_EQ(t->getPixel(1, 0), c.right);
    }
}
