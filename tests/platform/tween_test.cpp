/*
 * Steps an engine in frames of exactly 1/16 s and checks how tweens move, scale and rotate objects
 * or hand numbers to callbacks. The fixture gives each test its own engine, object and probe; a
 * test starts tweens, lets time pass with run(), then compares the transform, the probe's records,
 * the tween count or the log. Where the easing is linear, an expected value is start + (end -
 * start) * elapsed / duration. Nothing moves between steps, so a check placed after run() sees the
 * state left by the last frame.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/idle.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/tween.h"

using namespace zentle;

namespace {

// Records what the tweens call. Callbacks reach it by operation name, so the strings in bind()
// must match those the tests pass to onStart, onUpdate and onComplete.
class TweenProbe : public Component {
public:
    int done = 0, started = 0;
    std::vector<float> values;
    std::function<void()> onDone;
    void Done() {
        ++done;
        if (onDone) onDone();
    }
    void Started() { ++started; }
    void Progress(float v) { values.push_back(v); }
    static void bind(Binder<TweenProbe>& b) {
        b.op("Done", &TweenProbe::Done).op("Started", &TweenProbe::Started).op("Progress", &TweenProbe::Progress);
    }
};
ZENTLE_COMPONENT(TweenProbe)

// A power of two, so that frame times add up exactly.
constexpr double kDt = 1.0 / 16;

}  // namespace

class Tween : public ::testing::Test {
protected:
    // The engine member already exists when this runs, so clearing here also drops lines logged
    // while it was built. Tests that count log lines depend on starting from none.
    void SetUp() override {
        Log::clear();
        obj = engine.createObject("Item");
        probe = obj->add<TweenProbe>();
    }
    // Turns seconds into a whole number of frames, rounding to the nearest: 0.25 gives 4 steps, 1
    // gives 16. Durations that are multiples of 1/16 therefore land exactly on a frame.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) engine.step(kDt);
    }
    Engine engine;
    Object* obj = nullptr;
    TweenProbe* probe = nullptr;
};

// Passes neither a duration nor an ease, so the half-way value and the end after 16 frames pin
// both defaults. The extra second at the end would expose a second completion call.
TEST_F(Tween, DefaultsAreOneSecondAndEaseOutExpoAndCompleteFiresOnce) {
    tween::move(obj, {100, 0, 0}).onComplete(probe, "Done");
    run(0.5);
    EXPECT_NEAR(obj->position().x, 100 * ease(EaseType::OutExpo, 0, 1, 0.5f), 1e-3f);
    run(0.5);
    // Compared exactly, not nearly: a finished tween must leave the target itself, not an eased
    // value close to it.
    EXPECT_EQ(obj->position(), Vec3(100, 0, 0));
    EXPECT_EQ(probe->done, 1);
    EXPECT_FALSE(tween::isRunning(obj));
    run(1);
    EXPECT_EQ(probe->done, 1);
}

TEST_F(Tween, NewerTweenReplacesTheOlderOnlyWhenItsDelayEnds) {
    obj->setPosition({0, 0, 0});
    TweenId first = tween::move(obj, {100, 0, 0}, 1).ease("linear").onComplete(probe, "Done");
    // moveX clashes with the earlier move because both write x. A tween still in its delay does
    // not yet count as a rival.
    TweenId second = tween::moveX(obj, -50, 1).ease("linear").delay(0.5f).onStart(probe, "Started");
    run(0.25);
    EXPECT_NEAR(obj->position().x, 25, 1e-3f) << "the older one still runs during the newer one's delay";
    EXPECT_TRUE(tween::isRunning(first));
    run(0.25);
    EXPECT_FALSE(tween::isRunning(first));
    EXPECT_TRUE(tween::isRunning(second));
    EXPECT_EQ(probe->started, 1);
    // The newer one started from where the older one had got to.
    run(0.5);
    // Half of the way from 50 to -50, so 0. A start value read when the tween was created, 0,
    // would give -25 here.
    EXPECT_NEAR(obj->position().x, 50 + (-50 - 50) * 0.5f, 1e-3f);
    run(0.5);
    EXPECT_NEAR(obj->position().x, -50, 1e-4f);
    EXPECT_EQ(probe->done, 0) << "a replaced tween never completes";
}

// Tweens clash only when they share object, property and axis, or, for value tweens, the named
// update operation. All of these last one second, so run(1) ends them together and each must have
// reached its own target.
TEST_F(Tween, OnlyConflictingKindsReplaceEachOther) {
    Object* other = engine.createObject("Other");
    tween::moveX(obj, 10, 1).ease("linear");
    tween::moveY(obj, 20, 1).ease("linear");          // other axis: both run
    tween::scale(obj, 2.0f, 1).ease("linear");        // other property
    tween::rotate(obj, {0, 0, 90}, 1).ease("linear");
    tween::moveX(other, 30, 1).ease("linear");        // other object
    tween::value(obj, 0, 1, 1).onUpdate(probe, "Progress");
    tween::value(obj, 5, 6, 1).onUpdate([](float) {});  // unnamed update: never conflicts
    run(1);
    EXPECT_EQ(obj->position(), Vec3(10, 20, 0));
    EXPECT_EQ(obj->localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(obj->localEulerAngles(), Vec3(0, 0, 90));
    EXPECT_EQ(other->position().x, 30);
    EXPECT_FLOAT_EQ(probe->values.back(), 1);

    // Two value tweens naming the same update operation: the newer one wins.
    probe->values.clear();
    tween::value(obj, 0, 10, 1).ease("linear").onUpdate(probe, "Progress");
    tween::value(obj, 100, 200, 1).ease("linear").onUpdate(probe, "Progress");
    run(0.5);
    // The tweens of the first half have ended by now, so the count covers just this pair, and 1
    // means the older was dropped. The last number, 150, is half-way from 100 to 200 and so comes
    // from the newer.
    EXPECT_EQ(tween::count(), 1);
    EXPECT_FLOAT_EQ(probe->values.back(), 150);
}

// The scale is changed to 2 during the delay. Half-way through the tween it must be 2 + (3 - 2) *
// 0.5 = 2.5; a start value taken at creation, 1, would give 2.
TEST_F(Tween, StartValueIsReadWhenTheTweenBegins) {
    tween::scale(obj, 3.0f, 1).ease("linear").delay(1);
    run(0.5);
    obj->setLocalScale({2, 2, 2});
    run(0.5);
    run(0.5);
    EXPECT_NEAR(obj->localScale().x, 2.5f, 1e-4f);
}

// One swing out and back takes 2 s, so eight samples half a second apart cover two full cycles,
// including the turning points at 1 s and 2 s. An endless tween never completes, hence done stays
// 0.
TEST_F(Tween, PingPongSwingsForwardThenBackForever) {
    tween::scale(obj, 2.0f, 1).ease("linear").loop(LoopType::PingPong).onComplete(probe, "Done");
    const float expected[] = {1.5f, 2.0f, 1.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f};
    for (float e : expected) {
        run(0.5);
        EXPECT_NEAR(obj->localScale().x, e, 1e-4f) << "at " << Time::time();
    }
    EXPECT_TRUE(tween::isRunning(obj));
    EXPECT_EQ(probe->done, 0);
}

// After 1.25 s the second pass is a quarter done: 8 * 0.25 = 2. One more whole second must give
// the same value, which would not hold if each pass started from where the last one ended.
TEST_F(Tween, LoopRestartsFromTheStartValue) {
    tween::moveLocalX(obj, 8, 1).ease("linear").loop(LoopType::Loop);
    run(1.25);
    EXPECT_NEAR(obj->localPosition().x, 2, 1e-4f);
    run(1);
    EXPECT_NEAR(obj->localPosition().x, 2, 1e-4f);
}

// Ending the loop lets the swing in progress finish and then counts as a normal completion. Set at
// 1.25 s, on the way back, it ends at 2 s with scale 1; set at 2.5 s, on the third swing, it ends
// at 3 s with scale 2.
TEST_F(Tween, LoopNoneEndsAfterTheCurrentSwing) {
    struct Case { double setAt; float endsAt; double endTime; };
    // Set during the way out: ends at the far end; during the way back: ends at the start.
    const Case cases[] = {{0.5, 2.0f, 1.0}, {1.25, 1.0f, 2.0}, {2.5, 2.0f, 3.0}};
    for (const Case& c : cases) {
        // A case may leave the scale at 2, and the next tween reads its start value from the
        // object, so the scale is put back first.
        obj->setLocalScale({1, 1, 1});
        probe->done = 0;
        // The clock runs on from case to case, so end times are measured from here.
        const double t0 = Time::time();
        tween::scale(obj, 2.0f, 1).ease("linear").loop(LoopType::PingPong).onComplete(probe, "Done");
        run(c.setAt);
        tween::setLoopNone(obj);
        EXPECT_TRUE(tween::isRunning(obj));
        while (tween::isRunning(obj) && Time::time() - t0 < 10) run(kDt);
        EXPECT_NEAR(Time::time() - t0, c.endTime, 1e-6) << c.setAt;
        EXPECT_NEAR(obj->localScale().x, c.endsAt, 1e-4f) << c.setAt;
        EXPECT_EQ(probe->done, 1);
        run(1);
        EXPECT_NEAR(obj->localScale().x, c.endsAt, 1e-4f);
    }
}

// At scale 0 only the tween that ignores it moves, to 5. At scale 2 a real 0.25 s is 0.5 s of game
// time, which brings obj to 5, while ui adds just 0.25 s and reaches 7.5.
TEST_F(Tween, TimeScaleZeroHoldsGameTimeTweensOnly) {
    Object* ui = engine.createObject("Ui");
    tween::moveX(obj, 10, 1).ease("linear");
    tween::moveX(ui, 10, 1).ease("linear").ignoreTimeScale();
    Time::setTimeScale(0);
    run(0.5);
    EXPECT_EQ(obj->position().x, 0);
    EXPECT_NEAR(ui->position().x, 5, 1e-4f);
    Time::setTimeScale(2);
    run(0.25);
    EXPECT_NEAR(obj->position().x, 5, 1e-4f);
    EXPECT_NEAR(ui->position().x, 7.5f, 1e-4f);
}

// Two different losses: obj takes its own tweens with it, while bar's tween outlives its listener
// and must run to its end at 0.5 s without calling far, which no longer exists, and without
// logging.
TEST_F(Tween, DestroyedObjectEndsItsTweensAndGoneCallbackTargetsAreSkipped) {
    Object* listener = engine.createObject("Listener");
    auto* far = listener->add<TweenProbe>();
    tween::move(obj, {5, 5, 0}, 1).onComplete(far, "Done");
    tween::punchScale(obj, {1, 1, 1}, 1);
    Object* bar = engine.createObject("Bar");
    tween::value(bar, 0, 1, 0.5f).onUpdate(far, "Progress").onComplete(far, "Done");
    run(0.25);
    engine.destroyImmediate(obj);
    engine.destroyImmediate(listener);
    Log::clear();
    run(1);
    EXPECT_EQ(tween::count(), 0);
    EXPECT_FALSE(tween::isRunning(bar));
    // The message after << is evaluated only when the check fails, so reading the first line is
    // fine with an empty log.
    EXPECT_TRUE(Log::lines().empty()) << Log::lines()[0];
}

TEST_F(Tween, CallbacksMayStartAndStopTweens) {
    // A chain: each completion starts the next swing, until three have run.
    int legs = 0;
    // Captures itself by reference so that each leg can pass it on; it must stay in scope until
    // the last run. The targets go 10, 0, 10: legs is 1 after the first leg, which picks 0, then
    // 2, which picks 10.
    std::function<void()> next = [&] {
        if (++legs == 3) return;
        tween::moveX(obj, legs % 2 ? 0.0f : 10.0f, 0.25f).ease("linear").onComplete(next);
    };
    tween::moveX(obj, 10, 0.25f).ease("linear").onComplete(next);
    // A tween that stops itself and everything else on its object from its own update.
    Object* other = engine.createObject("Other");
    tween::scale(other, 5.0f, 1);
    // The id is declared first and captured by reference because the callback needs it before
    // value() has returned it. It is set before the first step, so the callback sees the real id.
    TweenId self{};
    self = tween::value(other, 0, 1, 1).onUpdate([&](float v) {
        if (v > 0.2f) {
            tween::stop(self);
            tween::stopAll(other);
            tween::scale(other, 0.5f, 0.25f).ease("linear");
        }
    });
    run(2);
    EXPECT_EQ(legs, 3);
    EXPECT_NEAR(obj->position().x, 10, 1e-4f);
    EXPECT_NEAR(other->localScale().x, 0.5f, 1e-4f);
    EXPECT_EQ(tween::count(), 0);
}

// One call per frame and none for the start value: 16 frames give 16 numbers. Index 3 is the
// fourth frame, 0.75 * 4 / 16 = 0.1875.
TEST_F(Tween, ValueTweenHandsItsNumberToTheOperation) {
    tween::value(obj, 0, 0.75f, 1).ease("linear").onUpdate(probe, "Progress");
    run(1);
    ASSERT_EQ(probe->values.size(), 16u);
    EXPECT_FLOAT_EQ(probe->values[3], 0.75f * 4 / 16);
    EXPECT_FLOAT_EQ(probe->values.back(), 0.75f);
}

// The punch on x and the move on y overlap for the whole second, so y can reach 14 only if the
// punch leaves that axis alone. The shake lasts 0.5 s and is checked at 0.3125 s, while it is
// still under way.
TEST_F(Tween, PunchesAndShakesComeBackToWhereTheyStarted) {
    obj->setLocalPosition({3, 4, 0});
    tween::punchPosition(obj, {40, 0, 0}, 1);
    tween::shakeRotation(obj, {0, 0, 10}, 0.5f);
    tween::moveLocalY(obj, 14, 1).ease("linear");  // runs alongside the punch
    run(kDt);
    EXPECT_GT(obj->localPosition().x, 3 + 20);
    run(0.25);
    EXPECT_NE(obj->localEulerAngles().z, 0);
    run(1);
    EXPECT_NEAR(obj->localPosition().x, 3, 1e-4f);
    EXPECT_NEAR(obj->localPosition().y, 14, 1e-4f);
    EXPECT_NEAR(obj->localEulerAngles().z, 0, 1e-4f);
}

// Only 0.25 + 0.25 + 0.5 s count as progress; the half second paused and the half second inactive
// add nothing, and no jump follows to catch up.
TEST_F(Tween, PauseResumeAndInactiveObjectsHoldProgress) {
    tween::moveX(obj, 10, 1).ease("linear");
    run(0.25);
    tween::pause(obj);
    run(0.5);
    EXPECT_NEAR(obj->position().x, 2.5f, 1e-4f);
    tween::resume(obj);
    run(0.25);
    obj->setActive(false);
    run(0.5);
    EXPECT_NEAR(obj->position().x, 5, 1e-4f);
    obj->setActive(true);
    run(0.5);
    EXPECT_NEAR(obj->position().x, 10, 1e-4f);
}

// The log line is written by the ease() call itself, before a frame runs, and must name both the
// unknown ease and the object.
TEST_F(Tween, UnknownEaseLogsAndUsesOutExpo) {
    tween::moveX(obj, 10, 1).ease("wobble");
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].find("\"wobble\""), std::string::npos);
    EXPECT_NE(Log::lines()[0].find("Item"), std::string::npos);
    run(0.5);
    EXPECT_NEAR(obj->position().x, 10 * ease(EaseType::OutExpo, 0, 1, 0.5f), 1e-3f);
}

TEST_F(Tween, TweensMadeDuringAFrameStartWithTheNextFrame) {
    // Made by a completion callback during the tween pass: it waits for the next frame, then takes
    // a whole frame's step.
    tween::value(obj, 0, 1, 0.0625f).onComplete([&] { tween::moveX(obj, 16, 1).ease("linear"); });
    run(kDt);
    EXPECT_EQ(obj->position().x, 0);
    run(kDt);
    EXPECT_NEAR(obj->position().x, 1, 1e-4f);
}

// Endless loops are ambient: with nobody playing they hold the pose they are in; the first input
// wakes them in the same frame, from that pose. A finger held down counts as playing.
TEST_F(Tween, EndlessLoopsHoldTheirPoseWhileIdleAndWakeOnInput) {
    Object* loop = engine.createObject("Loop");
    tween::scale(obj, 2.0f, 1).ease("linear").loop(LoopType::PingPong);
    tween::moveX(loop, 100, 1).ease("linear").loop(LoopType::Loop);
    tween::moveY(loop, 50, 30).ease("linear");  // not a loop: never rests
    Object* guide = engine.createObject("Guide");
    // Also endless, but opted out of resting, so it serves as the contrast to the two loops above.
    tween::moveX(guide, 100, 1).ease("linear").loop(LoopType::PingPong).ambient(false);
    run(Idle::kRestAfter - 0.25);
    EXPECT_FALSE(Idle::resting());
    // Taken 0.25 s before the rest begins, to show below that the loop did not stop early.
    const float moving = obj->localScale().x;
    run(0.25);
    ASSERT_TRUE(Idle::resting());
    const Vec3 scale = obj->localScale();
    const float x = loop->position().x, y = loop->position().y, g = guide->position().x;
    EXPECT_NE(scale.x, moving);  // it ran right up to the rest
    // One frame is enough to see the guide move; after a full 2 s cycle it would be back at the
    // same place and the comparison would prove nothing.
    engine.step(kDt);
    EXPECT_NE(guide->position().x, g);  // a guide keeps moving
    run(3);
    EXPECT_EQ(obj->localScale(), scale);
    EXPECT_EQ(loop->position().x, x);
    EXPECT_GT(loop->position().y, y);

    Input::pushPointer({0, PointerPhase::Down, {10, 10}});
    engine.step(kDt);
    EXPECT_FALSE(Idle::resting());
    EXPECT_NE(obj->localScale(), scale);
    EXPECT_NE(loop->position().x, x);
    // No new event arrives during this wait, so only the finger still being down keeps the loops
    // awake.
    run(Idle::kRestAfter + 3);  // the finger stays down: still playing
    EXPECT_FALSE(Idle::resting());
    Input::pushPointer({0, PointerPhase::Up, {10, 10}});
    run(Idle::kRestAfter + 0.5);
    EXPECT_TRUE(Idle::resting());
}
