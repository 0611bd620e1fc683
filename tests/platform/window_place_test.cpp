/*
 * Checks how a wanted window rectangle is fitted to the displays that are present, and how a
 * window's place is saved to and loaded from window.json. The fitting cases are one table run
 * through fitWindow, which gets the displays as an argument and so needs no real screen. The file
 * cases share a fixture that hands each test an empty directory of its own. Failures to load are
 * compared with the whole message, path included.
 */
#include "platform/backend/sdl/window_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zentle {
namespace {
namespace fs = std::filesystem;

struct FitCase {
    const char* what;
    WindowRect want;
    std::vector<WindowRect> displays;
    WindowRect expected;
};

const WindowRect kLaptop{0, 0, 1366, 740};      // a panel takes the bottom of 768
// Begins at x = 1366, where the laptop's area ends, so a window can lie across both.
const WindowRect kRightMonitor{1366, 0, 1920, 1050};

TEST(FitWindowTest, FitsTheUsableArea) {
    // A window too tall for 740 is scaled by 740/960, and 540 becomes 416. Centring that on the
    // laptop gives (1366 - 416) / 2 = 475. Pulling back from the right edge gives 1920 - 540 =
    // 1380. The window across both shows 66 columns on the laptop and 474 on the right monitor.
    const FitCase cases[] = {
        {"fits: unchanged", {100, 50, 540, 960}, {{0, 0, 1920, 1050}}, {100, 50, 540, 960}},
        {"taller than the screen: shrunk keeping its shape, kept on screen", {100, 50, 540, 960}, {kLaptop},
         {100, 0, 416, 740}},
        {"hanging over the right edge: pulled back in", {1700, 40, 540, 960}, {{0, 0, 1920, 1050}}, {1380, 40, 540, 960}},
        {"on the right monitor, now unplugged: centred on the primary one", {2000, 30, 540, 960}, {kLaptop},
         {475, 0, 416, 740}},
        {"still on the right monitor: stays there", {2000, 30, 540, 960}, {kLaptop, kRightMonitor}, {2000, 30, 540, 960}},
        {"across the edge of both: the monitor it shows most on", {1300, 30, 540, 960}, {kLaptop, kRightMonitor},
         {1366, 30, 540, 960}},
        {"far off every screen and huge", {40000, -9000, 3000, 5000}, {{0, 0, 1280, 1024}}, {333, 0, 614, 1024}},
        {"no displays known: unchanged", {5, 6, 7, 8}, {}, {5, 6, 7, 8}},
    };
    for (const FitCase& c : cases) {
        const WindowRect r = fitWindow(c.want, c.displays);
        EXPECT_EQ(r, c.expected) << c.what << ": got " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

class WindowPlaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zentle_window_place_" + std::to_string(::getpid()));
        // Clears what a run with the same process id may have left, since one test relies on there
        // being no file.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& text) { std::ofstream(dir / "window.json") << text; }
    fs::path dir;
};

TEST_F(WindowPlaceFileTest, SavedPlaceReadsBackAndLeavesNoTemporaryFile) {
    // The negative x has to come back as it is: saving and loading do not fit the place to a
    // screen.
    const WindowPlace p{{-20, 35, 450, 800}, true};
    std::string error;
    ASSERT_TRUE(saveWindowPlace(dir.string(), p, &error)) << error;
    EXPECT_FALSE(fs::exists(dir / "window.json.tmp"));
    auto back = loadWindowPlace(dir.string(), &error);
    // Stops here when nothing was loaded, because the next line dereferences the result.
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, p);
}

TEST_F(WindowPlaceFileTest, NoFileIsNoPlaceAndNoError) {
    std::string error;
    EXPECT_FALSE(loadWindowPlace(dir.string(), &error));
    // The empty error is what tells a missing file from a bad one, as both return no place.
    EXPECT_EQ(error, "");
}

TEST_F(WindowPlaceFileTest, BadFilesNameTheFileAndTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {"{ \"x\": 1, \"y\": 2, \"width\": 3", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {"{ \"x\": \"left\", \"y\": 2, \"width\": 300, \"height\": 400 }", "field \"x\": expected a whole number"},
        {"{ \"x\": 1, \"y\": 2, \"width\": 300 }", "field \"height\": expected a whole number"},
        {"{ \"x\": 1, \"y\": 2, \"width\": 3, \"height\": 400 }", "width and height: expected at least 64"},
        {"{ \"x\": 1, \"y\": 2, \"width\": 300, \"height\": 99999999999 }", "field \"height\": out of range"},
        {"{ \"x\": 1, \"y\": 2, \"width\": 300, \"height\": 400, \"fullscreen\": 1 }", "field \"fullscreen\": expected true or false"},
    };
    for (auto [text, why] : cases) {
        write(text);
        std::string error;
        EXPECT_FALSE(loadWindowPlace(dir.string(), &error)) << text;
        EXPECT_EQ(error, (dir / "window.json").string() + ": " + why) << text;
    }
}

}  // namespace
}  // namespace zentle
