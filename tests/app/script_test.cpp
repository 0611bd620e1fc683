// The headless script, run in-process through runApp on small scenes in a temporary asset folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <unistd.h>

#include "app/app.h"
#include "app/script.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render/sdl_renderer.h"
#include "platform/services/profile_lock.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/pointer_events.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

// Keeps its count in the preferences, where a script can read it with expect pref and where it
// outlives the scene and the run. The first click on a fresh profile stores 1.
class TapCounter : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { Prefs::setInt("Taps", Prefs::getInt("Taps") + 1); }
};
ZENTLE_COMPONENT(TapCounter)

class BackToStart : public Component {
public:
    void Update() override {
        if (Input::backPressed()) SceneManager::loadScene("Start");
    }
};
ZENTLE_COMPONENT(BackToStart)

class Freezer : public Component {
public:
    // Stops the game clock as soon as the scene loads, so a script that waits for game seconds
    // here can't see them pass. Its wait is expected to fail with an error instead of hanging.
    void Awake() override { Time::setTimeScale(0); }
};
ZENTLE_COMPONENT(Freezer)

// Writes what a finger did to it into the preferences, repeated drags once: "down begin drag end".
class DragLog : public Component, public IPointerDownHandler, public IBeginDragHandler, public IDragHandler,
                public IEndDragHandler, public IDropHandler {
public:
    // Adds to the log unless the log already ends with the same text, so the result doesn't depend
    // on how many frames a drag lasts. With "down begin drag" stored, another "drag" changes
    // nothing, while "end" gives "down begin drag end".
    void note(const std::string& what) {
        std::string log = Prefs::getString("Log");
        // The length test has to come first: sizes are unsigned, so for a log of "down" (4) and a
        // note of "begin" (5) the subtraction would wrap round and compare would throw for a
        // position past the end.
        if (log.size() >= what.size() && log.compare(log.size() - what.size(), what.size(), what) == 0) return;
        Prefs::setString("Log", log.empty() ? what : log + " " + what);
    }
    void OnPointerDown(PointerEventData&) override { note("down"); }
    void OnBeginDrag(PointerEventData&) override { note("begin"); }
    void OnDrag(PointerEventData&) override { note("drag"); }
    void OnEndDrag(PointerEventData&) override { note("end"); }
    // Runs on the object under the released finger, not the one dragged, so the name logged is the
    // target's. Both objects write to the same Log key, which puts their events in one order.
    void OnDrop(PointerEventData&) override { note("drop on " + object().name); }
};
ZENTLE_COMPONENT(DragLog)

// Rolls the game's dice once when the scene loads.
class Dice : public Component {
public:
    void Awake() override { Prefs::setInt("Roll", Random::range(0, 1000000000)); }
};
ZENTLE_COMPONENT(Dice)

// A verb of the kind game code adds; prints the frame number.
const bool kFrameVerb = ScriptVerbs::add(
    "frameno",
    [](ScriptCall& c) {
        // Printed before and after a step, the two numbers differ by the frames the step took. The
        // function after this one checks the arguments: an empty text accepts them, another text
        // is the error shown for the line.
        c.host.out() << Time::frameCount() << "\n";
        return ScriptResult::ok();
    },
    [](const std::vector<std::string>& a, const std::string&) { return a.empty() ? "" : std::string("takes no arguments"); });

void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

struct RunResult {
    int code = -1;
    std::string out, err;
};

class Script : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests share this folder and one that changes it must
    // put it back. The process id in the name keeps apart test processes running at the same time.
    static void SetUpTestSuite() {
        s_assets = fs::path(::testing::TempDir()) / ("zentle_script_assets_" + std::to_string(getpid()));
        fs::remove_all(s_assets);
        // Start comes first and so is the scene a run begins in without --scene. Drags and Dice
        // aren't listed; the tests open them by name with that option.
        write(s_assets / "build.json", R"({"scenes": ["Start", "Second", "Frozen"]})");
        // Positions count from the middle of the screen, (540, 960), with y upwards. The button's
        // centre is at y 960 - 400 = 560, and it covers x 390 to 690 and y 485 to 635, so a tap at
        // 540 560 hits it and one at 100 100 misses.
        write(s_assets / "Scenes/Start.json", R"({"name": "Start", "objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Button", "rect": {"pos": [0, -400], "size": [300, 150]},
               "components": [{"type": "Image", "color": "#ff0000"}, {"type": "TapCounter"}]},
              {"name": "Title", "tag": "Heading", "rect": {"pos": [0, 600], "size": [800, 200]},
               "components": [{"type": "Text", "text": "Hello there"}]},
              {"name": "Hidden", "active": false}]}]})");
        write(s_assets / "Scenes/Second.json", R"({"name": "Second", "objects": [
            {"name": "Back", "components": [{"type": "BackToStart"}]}]})");
        write(s_assets / "Scenes/Drags.json", R"({"name": "Drags", "objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Piece", "rect": {"pos": [0, -400], "size": [200, 200]},
               "components": [{"type": "Image"}, {"type": "DragLog"}]},
              {"name": "Spot", "rect": {"pos": [0, 400], "size": [200, 200]},
               "components": [{"type": "Image"}, {"type": "DragLog"}]}]}]})");
        write(s_assets / "Scenes/Dice.json", R"({"name": "Dice", "objects": [
            {"name": "Dice", "components": [{"type": "Dice"}]}]})");
        write(s_assets / "Scenes/Frozen.json", R"({"name": "Frozen", "objects": [
            {"name": "Ice", "components": [{"type": "Freezer"}]}]})");
    }

    // Gives each test a folder of its own; the counter tells apart the tests of one process, which
    // share the process id. Profiles live in it, so a test doesn't start with preferences left by
    // another.
    void SetUp() override {
        setenv("ZENTLE_ASSETS", s_assets.c_str(), 1);
        m_dir = fs::path(::testing::TempDir()) / ("zentle_script_" + std::to_string(getpid()) + "_" + std::to_string(s_count++));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { unsetenv("ZENTLE_ASSETS"); }

    // Runs the script through the app inside this process. The profile folder stays the same
    // within a test, so a second call sees what the first one stored. Extra arguments come last,
    // and some tests repeat --profile there and count on the later one winning.
    RunResult run(const std::string& script, std::vector<std::string> extra = {}) {
        const fs::path file = m_dir / "script.txt";
        write(file, script);
        std::vector<std::string> args = {"--headless", "--script", file.string(), "--profile", (m_dir / "profile").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        RunResult r;
        r.code = runApp(args, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    static inline fs::path s_assets;
    static inline int s_count = 0;
    fs::path m_dir;
};

}  // namespace

// Exit code 2 stands for a script refused before the game starts, against 1 for one that fails
// while running. Several cases put a valid tap before the bad line: if lines were checked just
// when reached, that tap would be stored.
TEST_F(Script, BadLinesStopTheScriptBeforeItRunsWithFileAndLine) {
    struct Case { const char* script; int line; const char* mentions; };
    const Case cases[] = {
        {"bogus 1 2\n", 1, "unknown command \"bogus\""},
        {"# a comment\n\nwait\n", 3, "wait SECONDS"},
        {"wait soon\n", 1, "not a number"},
        {"wait -1\n", 1, "negative"},
        {"frames 1.5\n", 1, "frames N"},
        {"tap 10\n", 1, "tap X Y"},
        {"drag 1 2 3 4 5 6\n", 1, "drag X1 Y1 X2 Y2"},
        {"release now\n", 1, "release"},
        {"key home\n", 1, "unknown key"},
        {"expect weather sunny\n", 1, "unknown expectation"},
        {"expect scene\n", 1, "expect scene NAME"},
        {"expect text\n", 1, "expect"},
        {"print tree a b\n", 1, "print tree"},
        {"print\n", 1, "print scene"},
        {"screenshot\n", 1, "screenshot FILE"},
        {"frameno 3\n", 1, "takes no arguments"},
        {"tap 540 560\nexpect pref Taps 1\ntapobj\n", 3, "tapobj PATH"},
        // Numbers that would only hang the run or make no sense to a finger.
        {"tap 540 560\nwait 1e9\n", 2, "at most 3600"},
        {"tap 540 560\nwait 3601\n", 2, "at most 3600"},
        {"tap 540 560\nframes 100000000\n", 2, "at most 216000"},
        {"tap 540 560\ndrag 1 2 3 4 -0.5\n", 2, "must not be negative"},
        {"tap 540 560\ndrag 1 2 3 4 1e9\n", 2, "at most 3600"},
        {"tap 540 560\ndragobj Canvas/Button Canvas/Title -1\n", 2, "must not be negative"},
    };
    for (const Case& c : cases) {
        RunResult r = run(c.script);
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_NE(r.err.find("script.txt:" + std::to_string(c.line) + ":"), std::string::npos) << c.script << " -> " << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.script << " -> " << r.err;
    }
    // Nothing ran: the tap on the first line of the last case never reached the game.
    Prefs::open((m_dir / "profile").string());
    // The cases share one profile, so a single look after the loop covers the taps of them all.
    EXPECT_FALSE(Prefs::hasKey("Taps"));
    Prefs::close();
}

TEST_F(Script, AFolderOrAMissingFileGivenAsTheScriptIsRefusedBeforeTheGameStarts) {
    fs::create_directories(m_dir / "scripts");
    struct Case { fs::path script; const char* mentions; };
    const Case cases[] = {{m_dir / "scripts", "is a folder"}, {m_dir / "none.txt", "cannot read the script"}};
    for (const Case& c : cases) {
        std::ostringstream out, err;
        const int code = runApp({"--headless", "--script", c.script.string(), "--profile", (m_dir / "profile").string()},
                                out, err);
        EXPECT_EQ(code, 2) << c.script;
        EXPECT_NE(err.str().find(c.script.string() + ": " + c.mentions), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(m_dir / "profile")) << "the game never started on the profile";
    }
}

TEST_F(Script, ASecondGameOnAProfileInUseSaysSoAndExits2WithoutTouchingIt) {
    fs::create_directories(m_dir / "profile");
    std::string error;
    auto other = ProfileLock::take((m_dir / "profile").string(), &error);  // the first game
    ASSERT_NE(other, nullptr) << error;
    RunResult r = run("tap 540 560\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("zentle: the profile folder " + (m_dir / "profile").string() + " is in use by another Zentle"),
              std::string::npos)
        << r.err;
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(m_dir / "profile")) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"zentle.lock"}) << "no log, no preferences written";
    // Releases the lock by destroying its holder. The next run then counts 1 tap, not 2, which
    // also shows that the refused run stored none.
    other.reset();
    r = run("tap 540 560\nexpect pref Taps 1\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(Script, FailedExpectationsNameTheLineWhatWasExpectedAndWhatWasFound) {
    struct Case { const char* script; int line; const char* mentions; };
    // Canvas/#0 names the first child, the button. The tap case makes one tap and claims two, so
    // the message must give the found value with its type. On the frozen scene wait must give up
    // by itself, as the clock it waits for stands still.
    const Case cases[] = {
        {"print scene\nexpect scene Second\n", 2, "expected scene Second, found Start"},
        {"expect pref Coins 3\n", 1, "expected pref Coins = 3, found no such key"},
        {"tapobj Canvas/Button\nexpect pref Taps 2\n", 2, "expected pref Taps = 2, found 1 (int)"},
        {"expect active Canvas/Hidden\n", 1, "expected Canvas/Hidden active, found it inactive"},
        {"expect inactive Canvas/#0\n", 1, "found it active"},
        {"expect active Canvas/Nothing\n", 1, "no object at path Canvas/Nothing"},
        {"expect text Canvas/Title Hello  world\n", 1, "expected text \"Hello  world\" at Canvas/Title, found \"Hello there\""},
        {"expect text Canvas/Button Hi\n", 1, "found no Text there"},
        {"tapobj Canvas/Hidden\n", 1, "inactive"},
        {"tapobj Canvas/Missing\n", 1, "no object at path Canvas/Missing"},
        {"load Nowhere\n", 1, "no such scene"},
        {"load Frozen\nwait 1\n", 2, "wait 1: the game clock advanced only"},
    };
    for (const Case& c : cases) {
        RunResult r = run(c.script);
        EXPECT_EQ(r.code, 1) << c.script << " -> " << r.err;
        EXPECT_NE(r.err.find("script.txt:" + std::to_string(c.line) + ":"), std::string::npos) << c.script << " -> " << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.script << " -> " << r.err;
    }
}

TEST_F(Script, PlaysLikeAPlayerAndKeepsWhatItStored) {
    // Two of the three taps land, the tapobj and the one at 540 560, hence Taps 2. The change back
    // to Start is asked for inside an Update, and a further frame passes before the scene is
    // checked.
    RunResult r = run(
        "expect scene Start   # starts at build index 0\n"
        "tapobj Canvas/Button\n"
        "tap 540 560\n"
        "tap 100 100          # misses the button\n"
        "expect pref Taps 2\n"
        "expect active Canvas/#0\n"
        "expect inactive Canvas/Hidden\n"
        "expect text Canvas/Title Hello there\n"
        "load Second\n"
        "expect scene Second\n"
        "key back\n"
        "frames 1\n"
        "expect scene Start\n"
        "print scene\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Start\n");
    // The next run with the same profile sees the stored taps.
    r = run("expect pref Taps 2\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(Script, PrintsPrefsAndTreesInTheirFixedFormat) {
    // The preferences are stored in the profile before the game starts on it, and closed again so
    // that the run can open them itself. They are set in the order Name, Volume, Coins and
    // expected back sorted by key.
    Prefs::open((m_dir / "profile").string());
    Prefs::setString("Name", "Ann Lee");
    Prefs::setFloat("Volume", 0.5f);
    Prefs::setInt("Coins", 25);
    Prefs::close();
    RunResult r = run("print prefs\nprint tree Canvas\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "Coins\tint\t25\n"
              "Name\tstring\tAnn Lee\n"
              "Volume\tfloat\t0.5\n"
              "Canvas\n"
              "  Button\n"
              "  Title tag=Heading text=\"Hello there\"\n"
              "  Hidden [inactive]\n");
}

TEST_F(Script, FramesAdvanceByTheFixedClock) {
    struct Case { const char* step; long frames; };
    // At 60 frames a second 0.5 seconds are 30 frames. A drag costs one frame to press, one per
    // move and one to release: with 0.1 seconds that is 1 + 6 + 1 = 8, and the default 18 moves
    // match 0.3 seconds.
    const Case cases[] = {
        {"wait 0.5", 30}, {"wait 0", 0}, {"frames 7", 7}, {"tap 1 1", 2},
        {"drag 0 0 10 10", 20},  // press, 18 moves, release
        {"drag 0 0 10 10 0.1", 8}, {"press 5 5", 1}, {"key back", 1}, {"load Second", 1},
    };
    for (const Case& c : cases) {
        RunResult r = run(std::string("frameno\n") + c.step + "\nframeno\n");
        ASSERT_EQ(r.code, 0) << c.step << ": " << r.err;
        std::istringstream in(r.out);
        long a = -1, b = -1;
        in >> a >> b;
        EXPECT_EQ(b - a, c.frames) << c.step;
    }
}

TEST_F(Script, SceneOptionScreenshotsAndStartUpErrors) {
    RunResult r = run("print scene\nscreenshot shot.png\n", {"--scene", "Second", "--size", "108x192"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Second\n");
    // A relative file lands in the current folder.
    PixelImage img;
    std::string err;
    ASSERT_TRUE(PixelImage::loadPng("shot.png", img, &err)) << err;
    EXPECT_EQ(img.width, 108);
    EXPECT_EQ(img.height, 192);
    fs::remove("shot.png");

    r = run("print scene\n", {"--scene", "Elsewhere"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("Elsewhere"), std::string::npos) << r.err;

    // Hides the build list in a folder the whole suite shares. The checks until it is renamed back
    // are EXPECT, because a failing ASSERT would leave the function and the later tests without
    // the list.
    fs::rename(s_assets / "build.json", s_assets / "build.json.off");
    r = run("print scene\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("build.json: missing"), std::string::npos) << r.err;
    r = run("print scene\n", {"--scene", "Second"});  // a named scene needs no build list
    EXPECT_EQ(r.code, 0) << r.err;
    fs::rename(s_assets / "build.json.off", s_assets / "build.json");

    r = run("print scene\n", {"--size", "big"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--size"), std::string::npos);
}

TEST(ScriptParse, QuotedWordsHoldBlanksAndTextsKeepTheirRest) {
    // Parsing looks up each verb and checks its arguments, so the verbs must be registered first;
    // no app is started here to do it.
    addBuiltinScriptVerbs();
    std::vector<ScriptLine> lines;
    std::string err;
    ASSERT_TRUE(parseScript("tapobj \"Level 0/Items/Right Channel\"\nexpect text \"Canvas/Big Title\" Hello  there\n",
                            "s.txt", lines, &err))
        << err;
    EXPECT_EQ(lines[0].args, (std::vector<std::string>{"Level 0/Items/Right Channel"}));
    ASSERT_EQ(lines[1].args.size(), 4u);
    EXPECT_EQ(lines[1].args[1], "Canvas/Big Title");
    std::ostringstream sink;
    struct NoHost : ScriptHost {
        void advanceFrames(int) override {}
        bool screenshot(const std::string&, std::string*) override { return false; }
        std::ostream& out() override { return std::cout; }
        void sendPointer(PointerPhase, Vec2) override {}
    } host;
    ScriptCall call{lines[1].verb, lines[1].args, lines[1].rest, "s.txt", 2, host, lines[1].wordEnds};
    // Skips the two words text and "Canvas/Big Title" in the original line and returns what
    // follows unchanged. Joining the last two arguments with a blank would lose one of the two
    // blanks.
    EXPECT_EQ(call.restAfter(2), "Hello  there");

    EXPECT_FALSE(parseScript("tapobj \"Level 0/Items\n", "s.txt", lines, &err));
    EXPECT_EQ(err, "s.txt:1: unterminated quote");
}

TEST_F(Script, FingerVerbsAndObjectDragsDeliverTheWholeDrag) {
    // The first script goes by hand from Piece at y 560 to Spot at y 1360; the others name the
    // objects. The number of moves differs, 3 for 0.05 seconds, but DragLog keeps one drag of a
    // row, so the same log fits them.
    const char* scripts[] = {
        "press 540 560\nmove 540 900\nmove 540 1360\nrelease\n",
        "dragobj Canvas/Piece Canvas/Spot\n",
        "dragobj Canvas/Piece Canvas/Spot 0.05\n",
    };
    int n = 0;
    for (const char* script : scripts) {
        // DragLog adds to the stored log, so a profile used twice would begin with the events of
        // the run before.
        const std::string profile = (m_dir / ("drag" + std::to_string(n++))).string();
        RunResult r = run(std::string(script) + "expect pref Log down begin drag drop on Spot end\n",
                          {"--scene", "Drags", "--profile", profile});
        EXPECT_EQ(r.code, 0) << script << r.err;
    }
}

TEST_F(Script, TheSeedOptionReachesTheGamesRandomNumbers) {
    auto roll = [&](const char* seed, const char* profile) {
        RunResult r = run("print prefs\n", {"--scene", "Dice", "--seed", seed, "--profile", (m_dir / profile).string()});
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out;
    };
    const std::string a = roll("42", "a"), b = roll("42", "b"), c = roll("43", "c");
    // Makes sure a roll was printed at all; two empty outputs would also be equal.
    EXPECT_NE(a.find("Roll\tint\t"), std::string::npos) << a;
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(App, HelpVersionAndBadArguments) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* out;
        const char* err;
    };
    // Requests for help or the version print to out and exit 0; bad arguments exit 2 with the
    // message and then the usage on err. Those two are matched as one text, so nothing may come
    // between them.
    const Case cases[] = {
        {{"--help"}, 0, "zentle --headless --script FILE", ""},
        {{"-h"}, 0, "usage:", ""},
        {{"--version"}, 0, "zentle " ZENTLE_VERSION "\n", ""},
        {{"--bogus"}, 2, "", "zentle: unknown argument \"--bogus\"\nusage:"},
        {{"--headless"}, 2, "", "--headless needs --script FILE\nusage:"},
        {{"--script", "s.txt"}, 2, "", "--script needs --headless\nusage:"},
        {{"--seed"}, 2, "", "--seed: expected a value after it\nusage:"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(runApp(c.args, out, err), c.code) << c.args[0];
        EXPECT_NE(out.str().find(c.out), std::string::npos) << c.args[0] << ": " << out.str();
        EXPECT_NE(err.str().find(c.err), std::string::npos) << c.args[0] << ": " << err.str();
    }
}
