// Every way out keeps the picture as Leave does: the game's close path (the window closed, Alt+F4,
// a quit signal, the end of a headless script) writes the work into the works folder. Played in
// the real game, headless, killed with SIGTERM mid-picture.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "coloring_fixture.h"

extern char** environ;

namespace zentle::testing {
namespace {
namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
    return out;
}

class ColoringQuit : public ColoringFixture {};

// The close path keeps the picture once, however many ways out follow one another, and leaves no
// temporary file behind.
TEST_F(ColoringQuit, TheCloseOfTheGameKeepsThePictureLikeLeave) {
    tutorialsDone();
    enter();
    canvas->setOutline(ringOutline(500, 500, 200, 14));
    tap("Canvas/Bottom/Tools/Bucket");
    run(0.2);
    tap("Canvas/Bottom/FillTypes/Plain");
    tapPixel(500, 500);
    engine.applicationQuit();
    const std::string saved = Prefs::getString("LastEdited", "");
    ASSERT_FALSE(saved.empty());
    auto back = Texture::loadPng(saved);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPixel(500, 500).a, 255);
    EXPECT_EQ(back->getPixel(500, 500).r, canvas->pixelAt(500, 500).r);
    const fs::path root = m_dir / "Coloring";
    for (const char* dir : {"Works", "WorkOutlines", "WorkIcons"}) {
        SCOPED_TRACE(dir);
        const auto files = filesIn(root / dir);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].extension(), ".png");
    }
    engine.applicationQuit();  // once per run
    EXPECT_EQ(filesIn(root / "Works").size(), 1u);
}

TEST_F(ColoringQuit, AnUntouchedPictureIsNotKept) {
    tutorialsDone();
    enter();
    engine.applicationQuit();
    EXPECT_EQ(Prefs::getString("LastEdited", ""), "") << "nothing painted, nothing kept";
    EXPECT_FALSE(fs::exists(m_dir / "Coloring" / "Works") && !filesIn(m_dir / "Coloring" / "Works").empty());
}

TEST_F(ColoringQuit, LeaveThenCloseKeepsOneCopy) {
    tutorialsDone();
    enter();
    tap("Canvas/Bottom/Tools/Bucket");
    run(0.2);
    tap("Canvas/Bottom/FillTypes/Plain");
    tapPixel(500, 500);
    tap("Canvas/Header/Home");
    tap("Canvas/LeaveShade/LeavePanel/Yes");
    engine.applicationQuit();  // closed while the book is still on its way out
    EXPECT_EQ(filesIn(m_dir / "Coloring" / "Works").size(), 1u);
}

// The real game, headless: the picture is filled, then SIGTERM (or SIGHUP, a closed terminal)
// arrives while the script waits.
class ColoringQuitSignal : public ::testing::TestWithParam<int> {};

TEST_P(ColoringQuitSignal, AQuitSignalMidPictureKeepsThePicture) {
    const int signal = GetParam();
    const fs::path game = fs::path(ZENTLE_BINARY_DIR) / "zentle";
    ASSERT_TRUE(fs::exists(game)) << game;
    const fs::path dir = testFolder("zentle_coloring_signal_" + std::to_string(signal) + "_");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "picture.txt";
    {
        std::ofstream s(script);
        s << "wait 5\nload Coloring\nwait 2\n"
             "tapobj \"Canvas/Tutorial/TutorialPanel/Start\"\nwait 0.5\n"
             "tapobj \"Canvas/Bottom/Tools/Bucket\"\nwait 0.3\n"
             "tapobj \"Canvas/Bottom/FillTypes/Plain\"\nwait 0.3\n"
             "tap 540 700\nwait 0.3\nprint scene\nwait 3600\n";
    }
    const fs::path out = dir / "out.txt", profile = dir / "profile";
    std::vector<std::string> args = {game.string(), "--headless", "--seed", "5", "--profile", profile.string(),
                                     "--script", script.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Until the picture is filled and the game waits (at most a minute on a loaded machine).
    bool painted = false;
    for (int i = 0; i < 600 && !painted; ++i) {
        std::ifstream in(out);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        painted = text.find("Coloring") != std::string::npos;
        if (!painted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!painted) kill(pid, SIGKILL);
    ASSERT_TRUE(painted) << "the script never reached the filled picture";
    ASSERT_EQ(kill(pid, signal), 0);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 600 && done == 0; ++i) {
        done = waitpid(pid, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the game did not close on the signal";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: the close path did not run";
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const auto works = filesIn(profile / "Coloring" / "Works");
    ASSERT_EQ(works.size(), 1u);
    EXPECT_EQ(works[0].filename().string().rfind("back0_", 0), 0u) << works[0];
    auto back = Texture::loadPng(works[0].string());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 1000);
    std::ifstream prefs(profile / "prefs.txt");
    std::string text((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("LastEdited"), std::string::npos);
    EXPECT_NE(text.find(works[0].filename().string()), std::string::npos);
    for (const auto& f : filesIn(profile / "Coloring" / "Works")) EXPECT_NE(f.extension(), ".tmp");
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, ColoringQuitSignal, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGHUP"; });

}  // namespace
}  // namespace zentle::testing
