// The build stores pictures in whatever PNG form packs them smallest; the game must read every
// one of them as the very pixels the build made. Both halves are checked here with the game's own
// decoder: the packer on pictures made for each form, and every picture the build shipped against
// the pixels its report names (and, for a picture shipped as rendered, against the rendering).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/png_image.h"
#include "png_pack.h"

namespace {

namespace fs = std::filesystem;
using zentle::pictures::PngForm;
using zentle::pictures::Rgba;

std::vector<uint8_t> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// EXPECT is used because gtest's fatal ASSERT macros need a function returning void. After a
// failed decode the caller still gets out and goes on to its own comparisons.
zentle::PngPixels decode(const std::vector<uint8_t>& bytes, const std::string& what) {
    zentle::PngPixels out;
    std::string error;
    EXPECT_TRUE(zentle::decodePngRgba(bytes.data(), bytes.size(), out, &error)) << what << ": " << error;
    return out;
}

// Builds the pixels row by row, four bytes each, handing the callback a pointer to the pixel's
// first byte. In a picture 13 wide, pixel (2, 1) starts at byte (1 * 13 + 2) * 4 = 60.
Rgba picture(int w, int h, const std::function<void(int, int, uint8_t*)>& pixel) {
    Rgba p{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixel(x, y, &p.px[(size_t(y) * size_t(w) + size_t(x)) * 4]);
    return p;
}

void set(uint8_t* c, int r, int g, int b, int a) {
    c[0] = uint8_t(r);
    c[1] = uint8_t(g);
    c[2] = uint8_t(b);
    c[3] = uint8_t(a);
}

// One picture together with the form it must be packable in, and the colour type and bit depth
// that form must write to the header.
struct FormCase {
    const char* name;
    Rgba pixels;
    PngForm form;
    int colourType;  // in the file's header
    int bits;
};

// The palette cases step through the bit depths: 2 colours need 1 bit, 4 need 2, 16 need 4 and 200
// need 8. The odd widths make rows end inside a byte: 13 pixels at 1 bit fill one byte and 5 bits
// of the next.
std::vector<FormCase> formCases() {
    // A transparent pixel keeps its colour in every form: the game reads it as it was made.
    return {
        {"two colours, an odd width", picture(13, 5, [](int x, int y, uint8_t* c) {
             if ((x + y) % 3) set(c, 10, 20, 30, 0);
             else set(c, 200, 100, 50, 255);
         }), PngForm::Palette, 3, 1},
        {"four colours", picture(7, 6, [](int x, int y, uint8_t* c) {
             // Only the fourth colour is translucent, so the palette has to carry alpha for some
             // entries and full opacity for the others.
             const int k = (x + y) % 4;
             set(c, 60 * k, 9, 90, k == 3 ? 128 : 255);
         }),
         PngForm::Palette, 3, 2},
        {"sixteen colours", picture(5, 9, [](int x, int y, uint8_t* c) { set(c, 16 * ((x * 3 + y) % 16), 1, 2, 255); }),
         PngForm::Palette, 3, 4},
        {"200 colours, translucent", picture(40, 30, [](int x, int y, uint8_t* c) {
             // Red equals k, so the 200 values of k give 200 distinct colours; the 1,200 pixels
             // run through them six times. That is too many for 4 bits but still fits a palette of
             // 256.
             const int k = (x + 40 * y) % 200;
             set(c, k, 255 - k, (k * 7) % 256, k < 100 ? k * 2 : 255);
         }), PngForm::Palette, 3, 8},
        {"opaque greys", picture(300, 4, [](int x, int y, uint8_t* c) { set(c, (x + y) % 256, (x + y) % 256, (x + y) % 256, 255); }),
         PngForm::Grey, 0, 8},
        {"greys with alpha", picture(33, 20, [](int x, int y, uint8_t* c) { set(c, (x * 7) % 256, (x * 7) % 256, (x * 7) % 256, (y * 13) % 256); }),
         PngForm::GreyAlpha, 4, 8},
        {"opaque, many colours", picture(64, 64, [](int x, int y, uint8_t* c) { set(c, x * 4, y * 4, (x * y) % 256, 255); }),
         PngForm::Rgb, 2, 8},
        {"translucent, many colours", picture(64, 64, [](int x, int y, uint8_t* c) { set(c, x * 4, y * 4, 77, (x * 3 + y) % 256); }),
         PngForm::RgbaForm, 6, 8},
        {"one pixel", picture(1, 1, [](int, int, uint8_t* c) { set(c, 1, 2, 3, 4); }), PngForm::Palette, 3, 1},
    };
}

TEST(PngPack, EveryFormDecodesToTheSamePixels) {
    for (const FormCase& c : formCases()) {
        SCOPED_TRACE(c.name);
        const auto forced = zentle::pictures::packPng(c.pixels, c.form);
        ASSERT_FALSE(forced.bytes.empty());
        // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes in all. Width
        // and height take bytes 16 to 23, which puts the bit depth at 24 and the colour type at
        // 25; the size check must come before those reads.
        ASSERT_GE(forced.bytes.size(), 33u);
        EXPECT_EQ(forced.bytes[25], c.colourType);
        EXPECT_EQ(forced.bytes[24], c.bits);
        const auto any = zentle::pictures::packPng(c.pixels);
        // With no form given the packer chooses for itself. Only the size is compared, since it
        // may settle on a different form from the forced one as long as the file is no larger.
        EXPECT_LE(any.bytes.size(), forced.bytes.size());
        // RGBA stores any picture: the fallback must hold too.
        const auto rgba = zentle::pictures::packPng(c.pixels, PngForm::RgbaForm);
        for (const auto* packed : {&forced, &any, &rgba}) {
            const zentle::PngPixels out = decode(packed->bytes, c.name);
            EXPECT_EQ(out.width, c.pixels.w);
            EXPECT_EQ(out.height, c.pixels.h);
            EXPECT_TRUE(out.rgba == c.pixels.px) << zentle::pictures::formName(packed->form, packed->bits);
        }
    }
}

// Empty bytes are how packPng refuses a form that would lose something. The first picture is grey
// with alpha 0, 60, 120 and 180, so it needs an alpha channel but no colour; the second is opaque
// with red 0 to 3, so neither grey form can hold it; the third has more colours than the 256 a
// palette can index.
TEST(PngPack, NoFormThePixelsDoNotAllow) {
    const Rgba translucent = picture(4, 4, [](int x, int, uint8_t* c) { set(c, 9, 9, 9, x * 60); });
    const Rgba coloured = picture(4, 4, [](int x, int, uint8_t* c) { set(c, x, 0, 0, 255); });
    const Rgba many = picture(32, 32, [](int x, int y, uint8_t* c) { set(c, x, y, 0, 255); });  // 1,024 colours
    EXPECT_TRUE(zentle::pictures::packPng(translucent, PngForm::Rgb).bytes.empty());
    EXPECT_TRUE(zentle::pictures::packPng(translucent, PngForm::Grey).bytes.empty());
    EXPECT_TRUE(zentle::pictures::packPng(coloured, PngForm::Grey).bytes.empty());
    EXPECT_TRUE(zentle::pictures::packPng(coloured, PngForm::GreyAlpha).bytes.empty());
    EXPECT_TRUE(zentle::pictures::packPng(many, PngForm::Palette).bytes.empty());
    EXPECT_FALSE(zentle::pictures::packPng(translucent, PngForm::GreyAlpha).bytes.empty());
}

// Hashes width, then height, each as four bytes with the lowest first, then the pixel bytes.
// Including the size keeps a 2 by 8 picture apart from a 4 by 4 one with the same bytes. The
// reports' values must come from the same start value, multiplier and byte order, or the
// comparison below fails.
uint64_t pixelHash(const zentle::PngPixels& p) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    for (int v : {p.width, p.height})
        for (int k = 0; k < 4; ++k) add(uint8_t(unsigned(v) >> (8 * k)));
    for (uint8_t b : p.rgba) add(b);
    return h;
}

TEST(ShippedPictures, DecodeToThePixelsTheBuildMade) {
    const fs::path assets = ZENTLE_PICTURE_ASSET_DIR, work = ZENTLE_PICTURE_WORK_DIR;
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        const std::string rel = fs::relative(entry.path(), assets).generic_string();
        SCOPED_TRACE(rel);
        ++pictures;
        // The report sits in the work folder under the picture's relative path plus ".txt", so
        // "a/b.png" has "a/b.png.txt". A report that cannot be opened leaves the string empty,
        // which the assertion below then catches.
        std::ifstream reportIn(work / (rel + ".txt"));
        std::string report;
        std::getline(reportIn, report);
        const size_t at = report.find(" pixels=");
        ASSERT_NE(at, std::string::npos) << "report: " << report;
        // The marker " pixels=" is 8 characters long, and the 16 hexadecimal digits after it make
        // up the 64-bit hash.
        const uint64_t want = std::stoull(report.substr(at + 8, 16), nullptr, 16);
        const zentle::PngPixels shipped = decode(readBytes(entry.path()), rel);
        EXPECT_EQ(pixelHash(shipped), want) << "report: " << report;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        if (report.rfind("kept (", 0) == 0) {
            // Shipped with the pixels of its rendering: the very same pixels.
            const zentle::PngPixels rendered = decode(readBytes(work / rel), rel + " as rendered");
            EXPECT_EQ(shipped.width, rendered.width);
            EXPECT_EQ(shipped.height, rendered.height);
            EXPECT_TRUE(shipped.rgba == rendered.rgba);
        }
    }
    // Without this check an empty asset folder would pass, as the loop would have compared
    // nothing.
    EXPECT_GT(pictures, 0) << "no pictures under " << assets;
}

}  // namespace
