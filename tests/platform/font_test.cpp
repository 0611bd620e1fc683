// Fonts: a damaged bundled font falls back to the system's copy of the game font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/ui/font.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// Counts pixels that are more than half opaque, as a cheap fingerprint for comparing two
// renderings.
int inkedPixels(const Texture& t) {
    int n = 0;
    for (const Color32& c : t.pixels()) n += c.a > 128;
    return n;
}

std::string head(const std::string& file, size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string s(bytes, '\0');
    in.read(s.data(), std::streamsize(bytes));
    // A file shorter than asked for gives a shorter string instead of zero padding.
    s.resize(size_t(in.gcount()));
    return s;
}

}  // namespace

TEST(Fonts, AGarbageBundledFontFallsBackToTheSystemFontWithOneLine) {
    if (!fs::exists(kSystemFont)) GTEST_SKIP() << "the system has no Comfortaa";
    const fs::path dir = fs::temp_directory_path() / ("zentle_font_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Fonts");
    Engine engine(EngineConfig{dir.string(), "", 1, true});
    Font::closeAll();
    // Drawn while the Fonts directory is still empty, so this is the system font's own result and
    // the yardstick for the cases below.
    auto good = Font::render("Comfortaa-Bold", 48, "Play", 0, TextAlign::Center);
    ASSERT_NE(good, nullptr) << "the system font draws";

    struct Case { const char* what; std::string bytes; };
    const Case cases[] = {
        {"garbage", std::string(4096, '\x5a')},
        {"empty", ""},
        {"cut short", head(kSystemFont, 2000)},
        {"another kind of file", "\x89PNG\r\n\x1a\n" + std::string(100, '\0')},
    };
    const std::string bundled = (dir / "Fonts" / "Comfortaa-Bold.ttf").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the font is opened.
        std::ofstream(bundled, std::ios::binary) << c.bytes;
        // Without this a font kept open from the previous case could be drawn with, and the new
        // bytes would not be read.
        Font::closeAll();
        Log::clear();
        // The damaged file is still the one chosen; the fallback comes only when it fails to open
        // as a font.
        EXPECT_EQ(Font::fileFor("Comfortaa-Bold"), bundled);
        auto t = Font::render("Comfortaa-Bold", 48, "Play", 0, TextAlign::Center);
        ASSERT_NE(t, nullptr) << "the label is drawn with the system font";
        EXPECT_EQ(t->width(), good->width());
        EXPECT_EQ(inkedPixels(*t), inkedPixels(*good));
        EXPECT_TRUE(Font::available("Comfortaa-Bold"));
        // Rendering and the availability check both meet the bad file, yet together they may log
        // only one line.
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_NE(Log::lines()[0].find(bundled), std::string::npos) << Log::lines()[0];
        EXPECT_NE(Log::lines()[0].find(std::string("drawing with ") + kSystemFont), std::string::npos) << Log::lines()[0];
    }
    // Fonts are closed before their directory is removed.
    Font::closeAll();
    std::error_code ec;
    fs::remove_all(dir, ec);
}
