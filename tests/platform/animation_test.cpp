/*
 * Plays JSON animation clips through a real engine at a fixed step and checks what they do:
 * normalized time, events, poses, state changes and error texts. A test writes its clips with
 * clip(), builds objects from inline JSON with spawn(), then lets run() step the engine to the
 * moment it checks. Clips come first because a state that starts with the object loads its clip
 * and applies its first pose before spawn() returns. Operations fired by clip events are collected
 * in one shared list, emptied before each fixture test. The parse test at the end works on JSON
 * values alone and needs no engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/animation.h"
#include "platform/drawable.h"
#include "platform/engine.h"
#include "platform/idle.h"
#include "platform/input.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/ui/image.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

// Shared by the probes and the tests, so a test can check the order of events without looking up
// the component that the loader made.
std::vector<std::string> g_events;

// Turns clip events into strings. It sits on the same object as the Animator, where the events
// look for their operations.
class AnimEventProbe : public Component {
public:
    // The number comes from the event's "arg" field: an event with arg 3 is recorded as "half3".
    void onHalf(int n) { g_events.push_back("half" + std::to_string(n)); }
    void onDone() { g_events.push_back("done"); }
    void onStart() { g_events.push_back("start"); }
    // The strings are the names a clip writes in "op", so renaming one here means renaming it in
    // the clips below.
    static void bind(Binder<AnimEventProbe>& b) {
        b.op("OnHalf", &AnimEventProbe::onHalf).op("OnDone", &AnimEventProbe::onDone).op("OnStart", &AnimEventProbe::onStart);
    }
};
ZENTLE_COMPONENT(AnimEventProbe)

class AnimFader : public Component, public HasOpacity {
public:
    // Differs from the 0.5 that the track test expects, so that check cannot pass on an untouched
    // component.
    float a = 1;
    // An "opacity" track reaches the component through this HasOpacity pair; the track test then
    // reads the plain field to see what was written.
    float opacity() const override { return a; }
    void setOpacity(float v) override { a = v; }
};
ZENTLE_COMPONENT(AnimFader)

constexpr double kDt = 1.0 / 64;  // exact in binary: times add up without rounding

}  // namespace

// Gives each test its own engine and a temporary asset directory. The asset directory and the
// caches are global state, so they are set up and put back around every test.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        g_events.clear();
        // The process id keeps test processes that run side by side out of each other's files.
        m_dir = fs::temp_directory_path() / ("zentle_anim_test_" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "Animations");
        // Must be read before the next line replaces it, as TearDown puts this value back.
        m_oldAssets = Resources::assetDir();
        Resources::setAssetDir(m_dir.string());
        // Both caches outlive a test. Without clearing them a clip or sprite loaded earlier under
        // the same path could be returned instead of the file written here.
        Resources::clearCache();
        AnimationClip::clearCache();
    }
    void TearDown() override {
        Resources::setAssetDir(m_oldAssets);
        Resources::clearCache();
        AnimationClip::clearCache();
        // The overload with an error code does not throw, so a directory that cannot be removed
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // The stream is a temporary that is flushed and closed at the end of the statement, so the
    // file is complete before anything loads it. States refer to it as "Animations/" plus the
    // name.
    void clip(const std::string& name, const std::string& json) { std::ofstream(m_dir / "Animations" / (name + ".json")) << json; }
    // Builds an object with its components and children from JSON, the way a template file would.
    // Failures use EXPECT because ASSERT can only be used in functions that return void, so after
    // a failure the test goes on with whatever was returned.
    Object* spawn(const std::string& json) {
        std::string err;
        Template t;
        t.file = "anim.json";
        t.root = Value::parseJson(json, &err);
        EXPECT_EQ(err, "");
        Object* o = Loader::instantiate(t, nullptr);
        // The last log line is shown as the likely reason for a failed instantiate.
        EXPECT_TRUE(o) << (Log::lines().empty() ? "" : Log::lines().back());
        return o;
    }
    // Turns seconds into whole steps, adding 0.5 to round to the nearest: 0.25 s gives 16 steps of
    // 1/64 s. Times that are multiples of 1/64 are met exactly, which the checks on key and event
    // times rely on.
    void run(double seconds) {
        for (int i = 0; i < int(seconds / kDt + 0.5); ++i) engine.step(kDt);
    }
    Engine engine;
    fs::path m_dir;
    std::string m_oldAssets;
};

TEST_F(AnimatorTest, NormalizedTimeGoesPastOneAndEventsFireOncePerPass) {
    clip("Close", R"({"length": 1.0, "loop": false, "tracks": [],
        "events": [{"time": 0, "op": "OnStart"}, {"time": 0.5, "op": "OnHalf", "arg": 3}, {"time": 1.0, "op": "OnDone"}]})");
    Object* o = spawn(R"({"name":"Level","components":[{"type":"AnimEventProbe"},
        {"type":"Animator","states":[{"name":"Close","clip":"Animations/Close"}],"defaultState":"Close"}]})");
    auto* anim = o->get<Animator>();
    EXPECT_EQ(anim->currentStateName(), "Close");
    EXPECT_FLOAT_EQ(anim->currentStateNormalizedTime(), 0.f);
    run(0.25);
    EXPECT_FLOAT_EQ(anim->currentStateNormalizedTime(), 0.25f);
    // The event at time 0 belongs to the pass and fires too; the one at 0.5 is still ahead.
    EXPECT_EQ(g_events, (std::vector<std::string>{"start"}));
    run(0.25);
    EXPECT_EQ(g_events, (std::vector<std::string>{"start", "half3"}));
    EXPECT_TRUE(anim->isPlaying("Close"));
    // Now 1.5 s into a 1 s clip. The time keeps counting past the end, but "half3" does not come a
    // second time because the clip does not loop.
    run(1.0);
    EXPECT_FLOAT_EQ(anim->currentStateNormalizedTime(), 1.5f);
    EXPECT_FALSE(anim->isPlaying("Close"));
    EXPECT_EQ(g_events, (std::vector<std::string>{"start", "half3", "done"}));

    anim->play("Close");  // restarts
    EXPECT_FLOAT_EQ(anim->currentStateNormalizedTime(), 0.f);
    // Stops exactly at 1.0, so an event placed at the very end of the clip must count as reached:
    // three events from the first pass and three from this one.
    run(1.0);
    EXPECT_EQ(g_events.size(), 6u);
}

TEST_F(AnimatorTest, LoopingClipFiresEventsEveryPass) {
    clip("Spin", R"({"length": 0.5, "loop": true, "events": [{"time": 0.25, "op": "OnDone"}]})");
    // No "defaultState" is given, yet the single state starts by itself.
    Object* o = spawn(R"({"name":"W","components":[{"type":"AnimEventProbe"},
        {"type":"Animator","states":[{"name":"Spin","clip":"Animations/Spin"}]}]})");
    // Three passes of 0.5 s, each crossing the event at 0.25 s once.
    run(1.5);
    EXPECT_EQ(g_events.size(), 3u);
    // A big speed jumps several passes in one frame: each pass still fires.
    o->get<Animator>()->setSpeed(32);  // 0.5 s per frame = one pass
    g_events.clear();
    // Four frames at one full pass each. The frame starts and ends at the same point of the loop,
    // so comparing only those two positions would miss the event.
    run(4 * kDt);
    EXPECT_EQ(g_events.size(), 4u);
}

TEST_F(AnimatorTest, TracksDriveChildrenWithInterpolationAndSteps) {
    // Paths are relative to the object with the Animator, and an empty path is that object itself.
    // The clip is called Door and the state Open: the two names are independent.
    clip("Door", R"({"length": 1.0, "tracks": [
        {"path": "Child/Sub", "property": "localPosition", "keys": [[0, [0, 0]], [1, [100, 50]]]},
        {"path": "Child", "property": "angle", "keys": [[0, 0], [1, 90]]},
        {"path": "", "property": "scale", "keys": [[0, 1], [1, 3]]},
        {"path": "Child/Sub", "property": "opacity", "keys": [[0, 1], [1, 0]]},
        {"path": "Child/Hidden", "property": "active", "keys": [[0, false], [0.75, true]]}]})");
    // The z values 5 and 4 are there to show that keys with fewer numbers leave z alone.
    Object* o = spawn(R"({"name":"Root","scale":[1,1,5],"components":[
        {"type":"Animator","states":[{"name":"Open","clip":"Animations/Door"}]}],
        "children":[{"name":"Child","children":[
            {"name":"Sub","pos":[7,7,4],"components":[{"type":"AnimFader"}]},
            {"name":"Hidden"}]}]})");
    Object* sub = o->find("Child/Sub");
    Object* hidden = o->find("Child/Hidden");
    EXPECT_FALSE(hidden->activeSelf()) << "first pose applied when the state starts";
    // Halfway between keys at 0 and 1: position (50, 25), angle 45, scale 2, opacity 0.5. The
    // "active" track does not blend and keeps false until its key at 0.75.
    run(0.5);
    EXPECT_EQ(sub->localPosition(), (Vec3{50, 25, 4})) << "two numbers keep z";
    EXPECT_FLOAT_EQ(o->find("Child")->localEulerAngles().z, 45.f);
    EXPECT_EQ(o->localScale(), (Vec3{2, 2, 5}));
    EXPECT_FLOAT_EQ(sub->get<AnimFader>()->a, 0.5f);
    EXPECT_FALSE(hidden->activeSelf());
    // Reaches 0.75 exactly, so a step key takes effect at its own time and not a frame later.
    run(0.25);
    EXPECT_TRUE(hidden->activeSelf());
    // Now at 1.75 s. The clip leaves out "loop", and the pose stays at the end instead of starting
    // over.
    run(1.0);
    EXPECT_EQ(sub->localPosition(), (Vec3{100, 50, 4})) << "holds the last key";
}

TEST_F(AnimatorTest, SpriteKeysSwapThePictureAndWorldPositionsFollowTheParent) {
    for (const char* name : {"Blink/open", "Blink/shut"}) {
        fs::create_directories(m_dir / "Blink");
        // Both pictures have the same pixels, so the checks below tell them apart by the sprite
        // that load() returns for a path.
        ASSERT_TRUE(Texture::create(2, 2, {255, 255, 255, 255})->savePng((m_dir / (std::string(name) + ".png")).string()));
    }
    clip("Blink", R"({"length": 1.0, "tracks": [
        {"path": "Eye", "property": "sprite", "keys": [[0, "Blink/open"], [0.5, "Blink/shut"]]},
        {"path": "Eye", "property": "position", "keys": [[0, [0, 0]], [1, [200, 0]]]}]})");
    Object* o = spawn(R"({"name":"Face","pos":[50,0,0],"components":[
        {"type":"Animator","states":[{"name":"Blink","clip":"Animations/Blink"}]}],
        "children":[{"name":"Eye","components":[{"type":"Image"}]}]})");
    auto* eye = o->find("Eye")->get<Image>();
    ASSERT_NE(eye->sprite, nullptr) << "first key applied when the state starts";
    EXPECT_EQ(eye->sprite, Sprite::load("Blink/open"));
    // A quarter of the way from 0 to 200 is x = 50 in the world. The parent also stands at 50, so
    // the local x must come out as 0.
    run(0.25);
    EXPECT_EQ(eye->sprite, Sprite::load("Blink/open"));
    EXPECT_NEAR(eye->object().position().x, 50, 0.01) << "world position, whatever the parent";
    EXPECT_NEAR(eye->object().localPosition().x, 0, 0.01);
    // At 0.75 s the sprite key at 0.5 has passed. Sprites switch at their key, with nothing in
    // between.
    run(0.5);
    EXPECT_EQ(eye->sprite, Sprite::load("Blink/shut"));
}

TEST_F(AnimatorTest, BoolParameterTransitionAndNextState) {
    clip("Idle", R"({"length": 1, "loop": true})");
    clip("Open", R"({"length": 0.5})");
    clip("Shut", R"({"length": 0.5})");
    // Covers three ways to leave a state: a parameter with an expected value, a "*" transition
    // that holds from any state, and "next" when the clip has ended.
    Object* o = spawn(R"({"name":"Panel","components":[{"type":"Animator",
        "states":[{"name":"Idle","clip":"Animations/Idle"},{"name":"Open","clip":"Animations/Open","next":"Idle"},
                  {"name":"Shut","clip":"Animations/Shut","speed":2}],
        "defaultState":"Idle",
        "transitions":[{"from":"Idle","to":"Open","param":"open","value":true},
                       {"from":"*","to":"Shut","param":"ClosePanel"}]}]})");
    auto* anim = o->get<Animator>();
    run(0.25);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->setBool("open", true);
    EXPECT_TRUE(anim->getBool("open"));
    // One step is enough for the parameter to be noticed.
    run(kDt);
    EXPECT_EQ(anim->currentStateName(), "Open");
    // Cleared before Open ends; otherwise the Idle to Open transition would match again as soon as
    // Idle is back.
    anim->setBool("open", false);
    run(0.5);
    EXPECT_EQ(anim->currentStateName(), "Idle") << "a non-looping state moves on to its next state";

    anim->setBool("ClosePanel", true);
    // Eight steps give 0.125 s, doubled by the state's speed. The result is exact only because the
    // step that takes the transition also counts in full for the new state.
    run(0.125);
    EXPECT_EQ(anim->currentStateName(), "Shut");
    EXPECT_FLOAT_EQ(anim->currentStateNormalizedTime(), 0.5f) << "state speed 2: 0.25 s into a 0.5 s clip";
    // ClosePanel is still true, so the "*" transition matches on each step. If it could re-enter
    // Shut, the time would never get past 1.
    run(0.5);
    EXPECT_EQ(anim->currentStateName(), "Shut") << "any-state transition does not restart its own target";
    EXPECT_GT(anim->currentStateNormalizedTime(), 1.f);
}

TEST_F(AnimatorTest, UnscaledModeKeepsPlayingAtTimeScaleZero) {
    clip("Dead", R"({"length": 1})");
    Object* normal = spawn(R"({"name":"A","components":[{"type":"Animator","states":[{"name":"Dead","clip":"Animations/Dead"}]}]})");
    Object* unscaled = spawn(R"({"name":"B","components":[{"type":"Animator","updateMode":"UnscaledTime",
        "states":[{"name":"Dead","clip":"Animations/Dead"}]}]})");
    Time::setTimeScale(0);
    run(0.5);
    // The time scale is global, so it goes back to 1 before the checks and the tests that follow.
    Time::setTimeScale(1);
    EXPECT_FLOAT_EQ(normal->get<Animator>()->currentStateNormalizedTime(), 0.f);
    EXPECT_FLOAT_EQ(unscaled->get<Animator>()->currentStateNormalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, DisabledAnimatorWaitsAndEnablingStartsFromZero) {
    // The track has no "path", which means the Animator's own object, as an empty one does.
    clip("End", R"({"length": 2, "tracks": [{"property": "localPosition", "keys": [[0, [0, 0]], [2, [20, 0]]]}]})");
    Object* o = spawn(R"({"name":"Level","pos":[5,5,0],"components":[{"type":"Animator","enabled":false,
        "states":[{"name":"End","clip":"Animations/End"}]}]})");
    auto* anim = o->get<Animator>();
    // While disabled the Animator enters no state and writes no pose, so the object stays where
    // its JSON put it.
    run(1);
    EXPECT_EQ(o->localPosition(), (Vec3{5, 5, 0}));
    EXPECT_EQ(anim->currentStateName(), "");
    // The state starts inside this call, without a step: the name and time are checked right after
    // it.
    anim->setEnabled(true);
    EXPECT_EQ(anim->currentStateName(), "End");
    EXPECT_FLOAT_EQ(anim->currentStateNormalizedTime(), 0.f);
    // 1 s of 2 s gives x = 10. The track owns y as well, so the 5 from the JSON becomes 0.
    run(1);
    EXPECT_FLOAT_EQ(anim->currentStateNormalizedTime(), 0.5f);
    EXPECT_EQ(o->localPosition(), (Vec3{10, 0, 0}));
    anim->setEnabled(false);
    anim->setEnabled(true);
    EXPECT_FLOAT_EQ(anim->currentStateNormalizedTime(), 0.f);
}

TEST_F(AnimatorTest, MissingClipAndUnknownStateAreLogged) {
    Object* o = spawn(R"({"name":"L","components":[{"type":"Animator","states":[{"name":"X","clip":"Animations/None"}]}]})");
    EXPECT_TRUE(Log::contains("Animations/None"));
    // The state is entered even without its clip and counts as finished, so code that waits for
    // time 1 is not held up.
    EXPECT_FLOAT_EQ(o->get<Animator>()->currentStateNormalizedTime(), 1.f) << "nothing to wait for";
    Log::clear();
    // An unknown name is logged and leaves the current state as it was.
    o->get<Animator>()->play("Nope");
    EXPECT_TRUE(Log::contains("no state \"Nope\""));
    EXPECT_EQ(o->get<Animator>()->currentStateName(), "X");
}

TEST(AnimationClipParse, ErrorsNameTheFileAndField) {
    // The expected text is only a part of the message. It names the field with its index: in the
    // keys [[0, [1, 2]], [1, 5]] the first is valid, so the error must point to keys[1].
    struct Case { const char* json; const char* expect; };
    const Case cases[] = {
        {R"([1])", "expected a clip object"},
        {R"({"length": "long"})", "length: expected a number"},
        {R"({"loop": 1})", "loop: expected true or false"},
        {R"({"bogus": 1})", "bogus: unknown field"},
        {R"({"tracks": [{"property": "colour", "keys": [[0, 1]]}]})", "tracks[0].property: expected position"},
        {R"({"tracks": [{"property": "position", "keys": []}]})", "tracks[0].keys: expected a non-empty list"},
        {R"({"tracks": [{"property": "position", "keys": [[0, [1, 2]], [1, 5]]}]})", "tracks[0].keys[1]: expected a list of 2 to 3"},
        {R"({"tracks": [{"property": "active", "keys": [[0, 1]]}]})", "tracks[0].keys[0]: expected true or false"},
        {R"({"tracks": [{"property": "opacity", "keys": [0.5]}]})", "tracks[0].keys[0]: expected [time, value]"},
        {R"({"tracks": [{"property": "sprite", "keys": [[0, "Nowhere/none"]]}]})", "no sprite \"Nowhere/none\""},
        {R"({"events": [{"time": 1}]})", "events[0].op: expected an operation name"},
        {R"({"events": [{"op": "X"}]})", "events[0].time: expected a number"},
    };
    for (auto& c : cases) {
        std::string parseErr, err;
        Value v = Value::parseJson(c.json, &parseErr);
        // The JSON itself has to be well formed, so that the error below comes from the clip's
        // fields and not from the JSON parser.
        ASSERT_EQ(parseErr, "") << c.json;
        EXPECT_EQ(AnimationClip::parse(v, "Animations/Bad.json", &err), nullptr) << c.json;
        // A search that may only match at position 0 is a prefix test: the message must begin with
        // the file name.
        EXPECT_EQ(err.rfind("Animations/Bad.json: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.json << " -> " << err;
    }
}

TEST_F(AnimatorTest, AmbientLoopsHoldTheirPoseWhileIdleAndWakeOnInput) {
    clip("Bob", R"({"length": 1.5, "loop": true,
        "tracks": [{"path": "", "property": "localPosition", "keys": [[0, [0, 0]], [0.75, [0, 40]], [1.5, [0, 0]]]}]})");
    // Both objects play the same clip and differ only in "ambient", so what happens to one and not
    // the other comes from that flag.
    Object* bob = spawn(R"({"name":"Bob","components":[{"type":"Animator",
        "states":[{"name":"Idle","clip":"Animations/Bob","ambient":true}]}]})");
    Object* runner = spawn(R"({"name":"Run","components":[{"type":"Animator",
        "states":[{"name":"Run","clip":"Animations/Bob"}]}]})");
    run(Idle::kRestAfter);  // idle since the start: 1 s into the seventh pass
    // Everything after this depends on the resting state, so the test stops here if it was not
    // reached.
    ASSERT_TRUE(Idle::resting());
    const float held = bob->localPosition().y;
    // One frame moves the pose by 40 / 0.75 / 64, about 0.83, so a tolerance of 1 allows for the
    // late frame.
    EXPECT_NEAR(held, 40.f * 0.5f / 0.75f, 1.f);  // on its way down (the pass began a frame late)
    run(1);
    EXPECT_FLOAT_EQ(bob->localPosition().y, held);
    EXPECT_NE(runner->localPosition().y, held);  // what is not ambient plays on
    Input::pushPointer({0, PointerPhase::Down, {10, 10}});
    run(0.25);
    // A quarter second lowers y by about 13.3 from the held value. The second spent at rest is not
    // caught up, so the pose does not jump on waking.
    EXPECT_NEAR(bob->localPosition().y, held - 40.f * 0.25f / 0.75f, 1e-3f);  // awake at once, from its pose
}
