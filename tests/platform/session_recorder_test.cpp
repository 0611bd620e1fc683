/*
 * Feeds pointer and key events to a session recorder and checks both the replay script it writes
 * and the inputs it hands back to the game. Events go in between frames, and nextFrame releases at
 * most one of them, so extra events move on to later frames. Frames without input are counted and
 * written as a "frames N" line.
 */
#include "platform/backend/sdl/session_recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zentle {
namespace {
namespace fs = std::filesystem;

// What the player does between frames, and the script the recorder writes for it.
struct Step {
    std::vector<std::pair<PointerPhase, Vec2>> pointers;  // what came in before this frame
    bool back = false;
};

// Plays the steps into a recorder and returns the script without its header. The file is read
// while the recorder still exists, so finish must have written everything out.
std::string record(const std::vector<Step>& steps, const std::string& endScene = "Home") {
    // The process id keeps test programs running at the same time from sharing a file.
    const fs::path file = fs::temp_directory_path() / ("zentle_recording_" + std::to_string(::getpid()) + ".txt");
    SessionRecorder r;
    std::string error;
    EXPECT_TRUE(r.open(file.string(), 42, "", 540, 960, &error)) << error;
    for (const Step& s : steps) {
        // A frame's events go in before nextFrame, which then picks what that frame gets.
        for (auto [phase, p] : s.pointers) r.pointer(phase, p);
        if (s.back) r.backKey();
        r.nextFrame();
    }
    r.finish(endScene, "Coins\tint\t30\n");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(file);
    // The body: everything after the header's comment lines.
    std::string body, line;
    std::istringstream lines(text.str());
    bool header = true;
    while (std::getline(lines, line)) {
        // Only the leading comment lines are skipped; the closing "# ended in scene" and "# pref"
        // lines stay in the body.
        if (header && line.rfind("#", 0) == 0) continue;
        header = false;
        body += line + "\n";
    }
    return body;
}

TEST(SessionRecorderTest, OneInputAFrameOnTheFixedClock) {
    using P = PointerPhase;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string script;
    };
    // An input line takes a frame of its own, so "frames" counts just the idle ones. In the third
    // case the lift at 50.04, 60 gives a move in that frame and the release in the next, otherwise
    // idle one. In the last, press and back key arrive together: the key takes the second frame,
    // leaving one idle.
    const Case cases[] = {
        {"idle frames, a press, a drag, a lift where the finger was",
         {{}, {}, {{{P::Down, {100, 200}}}}, {{{P::Move, {110, 220}}}}, {}, {{{P::Up, {110, 220}}}}, {}},
         "frames 2\npress 100 200\nmove 110 220\nframes 1\nrelease\nframes 1\n"},
        {"moves within one frame are one move, to the last",
         {{{{P::Down, {10, 10}}, {P::Move, {20, 20}}, {P::Move, {30, 30}}}}, {}, {{{P::Up, {30, 30}}}}},
         "press 10 10\nmove 30 30\nrelease\n"},
        {"a lift elsewhere is a move there first, then the release",
         {{{{P::Down, {10, 10}}}}, {{{P::Up, {50.04f, 60}}}}, {}},
         "press 10 10\nmove 50 60\nrelease\n"},
        {"positions to a tenth of a unit; moves with no finger down are not kept",
         {{{{P::Move, {5, 5}}}}, {{{P::Down, {1.26f, 1919.94f}}}}, {{{P::Up, {1.26f, 1919.94f}}}}},
         "frames 1\npress 1.3 1919.9\nrelease\n"},
        {"the back key takes its own frame",
         {{{{P::Down, {10, 10}}}, true}, {}, {}},
         "press 10 10\nkey back\nframes 1\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(record(c.steps), c.script + "# ended in scene Home\n# pref Coins\tint\t30\n") << c.what;
}

TEST(SessionRecorderTest, TheGameGetsTheRoundedPositionsTheReplayReads) {
    SessionRecorder r;  // not opened: it still hands out the frames' inputs
    r.pointer(PointerPhase::Down, {100.04f, 200.06f});
    r.pointer(PointerPhase::Up, {300, 400});
    // Declarators in one declaration are evaluated from left to right, so these are three
    // successive frames.
    auto press = r.nextFrame(), move = r.nextFrame(), release = r.nextFrame();
    ASSERT_TRUE(press && move && release);
    EXPECT_EQ(press->kind, SessionRecorder::Input::Kind::Press);
    EXPECT_EQ(press->position.x, 100.0f);
    // 200.06 rounds to 200.1, which float cannot hold exactly, so the expected value goes through
    // the same rounding.
    EXPECT_EQ(press->position.y, SessionRecorder::roundCoord(200.1f));
    // The lift was away from the press, so a move to 300, 400 comes before the release.
    EXPECT_EQ(move->kind, SessionRecorder::Input::Kind::Move);
    EXPECT_EQ(release->kind, SessionRecorder::Input::Kind::Release);
    EXPECT_EQ(release->position.x, 300.0f);
    EXPECT_FALSE(r.nextFrame());
    // Just the fourth call found nothing waiting.
    EXPECT_EQ(r.idleFrames(), 1);
}

TEST(SessionRecorderTest, TheHeaderTellsTheSeedAndHowToReplay) {
    const fs::path file = fs::temp_directory_path() / ("zentle_recording_h_" + std::to_string(::getpid()) + ".txt");
    {
        // Goes out of scope without finish, so the header must reach the file even when a session
        // is cut short.
        SessionRecorder r;
        std::string error;
        ASSERT_TRUE(r.open(file.string(), 1234, "Home", 540, 960, &error)) << error;
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(file);
    EXPECT_NE(text.str().find("\n# seed 1234\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("zentle --headless --seed 1234 --size 540x960 --scene Home --script FILE"), std::string::npos)
        << text.str();
    SessionRecorder bad;
    std::string error;
    // A file that cannot be created makes open return false and put the path in the message.
    EXPECT_FALSE(bad.open("/nonexistent-folder/x.txt", 1, "", 540, 960, &error));
    EXPECT_EQ(error, "--record: cannot write /nonexistent-folder/x.txt");
}

}  // namespace
}  // namespace zentle
