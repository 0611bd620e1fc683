/*
 * Steps a real engine frame by frame to check when coroutines started on a component resume, and
 * when their frames are destroyed instead. A test starts a routine through the component, which
 * runs it up to its first wait, then advances time with step or run and reads what was left
 * behind. The evidence sits in two globals, a text log and a count of destroyed frames, because a
 * component's own counters cannot be read once it has been freed. The fixture resets both globals
 * before a test starts.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/time.h"

using namespace zentle;

namespace {

// Routines append here in the order they resume, so comparing the whole vector checks order as
// well as content.
std::vector<std::string> g_log;
// Outside the component: a dropped frame's locals die after their component is gone.
int g_framesGone = 0;

/// Counts frames destroyed with it: a routine's locals die when its frame is destroyed.
struct FrameGuard {
    // Points outside the component, so the destructor can still write through it after the
    // component has been freed.
    int* count;
    ~FrameGuard() { ++*count; }
};

class RoutineProbe : public Component {
public:
    int steps = 0;
    bool ready = false;

    // Takes two waits of the given length: steps is 1 after the start, 2 after the first wait and
    // 3 at the end. A dropped routine leaves steps where it stood.
    Routine counter(float seconds) {
        // Made when the body starts, not when the frame is created, so a routine that never ran
        // adds nothing to the count.
        FrameGuard guard{&g_framesGone};
        ++steps;
        co_await wait::seconds(seconds);
        ++steps;  // touches the component: must never run once it is gone
        co_await wait::seconds(seconds);
        ++steps;
    }
    // Adds 2 to the target over two next-frame waits.
    Routine inner(int* n) {
        co_await wait::nextFrame();
        ++*n;
        co_await wait::nextFrame();
        ++*n;
    }
    // Awaits a nested routine to its end before going on. Starting from 0, the log reads "inner
    // done 2", then "outer done 4".
    Routine outer(int* n) {
        co_await inner(n);
        g_log.push_back("inner done " + std::to_string(*n));
        co_await inner(n);
        g_log.push_back("outer done " + std::to_string(*n));
    }
};
ZENTLE_COMPONENT(RoutineProbe)

class EndOfFrameUser : public Component {
public:
    bool started = false;
    void LateUpdate() override { g_log.push_back("LateUpdate"); }
    void Update() override {
        g_log.push_back("Update");
        if (!started) {
            // Set before the start because StartCoroutine runs the body at once; later Updates
            // then start no second routine.
            started = true;
            StartCoroutine(endOfFrame());
        }
    }
    Routine endOfFrame() {
        // The routine is started from Update, so the end of that same frame is still ahead and
        // this wait ends in it.
        co_await wait::endOfFrame();
        g_log.push_back("endOfFrame " + std::to_string(Time::frameCount()));
        co_await wait::endOfFrame();
        g_log.push_back("endOfFrame " + std::to_string(Time::frameCount()));
        co_await wait::nextFrame();
        g_log.push_back("next " + std::to_string(Time::frameCount()));
    }
};
ZENTLE_COMPONENT(EndOfFrameUser)

}  // namespace

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        g_framesGone = 0;
        Log::clear();
        obj = engine.createObject("Owner");
        probe = obj->add<RoutineProbe>();
    }
    Engine engine;
    Object* obj = nullptr;
    RoutineProbe* probe = nullptr;
};

// Suites are named Routine* for the sanitizer filter.
using RoutineRuns = RoutineTest;
using RoutineStops = RoutineTest;

TEST_F(RoutineRuns, BodyRunsAtOnceThenResumesAfterGameSeconds) {
    // The probe's object is active, so the handle refers to a live routine.
    RoutineHandle h = probe->StartCoroutine(probe->counter(1.0f));
    EXPECT_EQ(probe->steps, 1) << "runs up to the first wait inside StartCoroutine";
    EXPECT_TRUE(h.running());
    // 59 steps of 1/60 s make about 0.983 s, just short of the one-second wait; the 60th step
    // reaches it.
    for (int i = 0; i < 59; ++i) engine.step(1.0 / 60);
    EXPECT_EQ(probe->steps, 1);
    engine.step(1.0 / 60);
    EXPECT_EQ(probe->steps, 2);
    engine.run(1);
    EXPECT_EQ(probe->steps, 3);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(g_framesGone, 1);
}

TEST_F(RoutineRuns, EndOfFrameResumesInTheSameFrameAfterLateUpdate) {
    engine.createObject("User")->add<EndOfFrameUser>();
    engine.step(1.0 / 60);
    engine.step(1.0 / 60);
    engine.step(1.0 / 60);
    const std::vector<std::string> expected = {
        "Update", "LateUpdate", "endOfFrame 1",  // started in Update of frame 1
        "Update", "LateUpdate", "endOfFrame 2",  // a second end-of-frame wait: the next frame's
        "Update", "next 3", "LateUpdate",        // next frame: after Update, before LateUpdate
    };
    EXPECT_EQ(g_log, expected);
}

TEST_F(RoutineRuns, TimeScaleZeroHoldsSecondsButNotRealSeconds) {
    int game = 0, real = 0;
    // The lambda object dies at the end of this statement while its coroutine lives on. The
    // pointer is therefore passed as a parameter, which is copied into the frame; a capture would
    // dangle.
    probe->StartCoroutine([](int* n) -> Routine { co_await wait::seconds(0.5f); ++*n; }(&game));
    probe->StartCoroutine([](int* n) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await wait::realSeconds(0.01f);
            ++*n;
        }
    }(&real));
    Time::setTimeScale(0);
    // Three real waits of 0.01 s fit easily into this second, while the 0.5 s game wait makes no
    // progress.
    engine.run(1);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 3);
    Time::setTimeScale(1);
    engine.run(0.6);
    EXPECT_EQ(game, 1);
}

TEST_F(RoutineRuns, UntilChecksEveryFrameAndNestedRoutinesRunInOrder) {
    int n = 0;
    probe->StartCoroutine([](RoutineProbe* p) -> Routine {
        // This capture is fine, because the predicate is created inside the running coroutine and
        // copies p from its frame.
        co_await wait::until([p] { return p->ready; });
        g_log.push_back("ready at " + std::to_string(Time::frameCount()));
    }(probe));
    engine.run(0.1);
    EXPECT_TRUE(g_log.empty());
    probe->ready = true;
    engine.step(1.0 / 60);
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0], "ready at " + std::to_string(Time::frameCount()));

    g_log.clear();
    RoutineHandle h = probe->StartCoroutine(probe->outer(&n));
    // The nested calls hold four next-frame waits in all, so five steps are enough to finish.
    for (int i = 0; i < 5; ++i) engine.step(1.0 / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"inner done 2", "outer done 4"}));
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineStops, DestroyedComponentDropsItsSuspendedMemberRoutine) {
    probe->StartCoroutine(probe->counter(0.5f));
    // Ten seconds cannot pass in the one-second run below, so this guard can only be counted if
    // the frame is dropped, not because the body finished.
    probe->StartCoroutine([]() -> Routine {
        FrameGuard guard{&g_framesGone};
        co_await wait::seconds(10);
    }());
    engine.destroy(obj);  // deferred: the routines are dropped at their next resume check
    engine.run(1);
    EXPECT_EQ(g_framesGone, 2);
}

TEST_F(RoutineStops, DestroyImmediateWhileSuspendedNeverResumes) {
    Object* other = engine.createObject("Other");
    auto* p = other->add<RoutineProbe>();
    p->StartCoroutine(p->counter(0.25f));
    // Stops at 0.1 s, inside the 0.25 s wait, so the routine is still suspended when its component
    // goes.
    engine.run(0.1);
    engine.destroyImmediate(other);  // the frame still points at the freed component
    engine.run(1);  // the sanitizer build proves the component is never touched again
    EXPECT_EQ(g_framesGone, 1);
}

TEST_F(RoutineStops, InactiveObjectStopsItsRoutinesForGood) {
    probe->StartCoroutine(probe->counter(0.25f));
    engine.run(0.1);
    obj->setActive(false);
    // One frame is enough for the inactive object's routine to be dropped, long before its wait
    // would end.
    engine.step(1.0 / 60);
    EXPECT_EQ(g_framesGone, 1);
    obj->setActive(true);
    // Runs well past the old wait; steps staying at 1 shows that reactivation does not revive the
    // routine.
    engine.run(1);
    EXPECT_EQ(probe->steps, 1);

    // Starting on an inactive object logs and runs nothing.
    obj->setActive(false);
    RoutineHandle h = probe->StartCoroutine(probe->counter(0.25f));
    EXPECT_FALSE(h);
    EXPECT_EQ(probe->steps, 1);
    EXPECT_EQ(g_framesGone, 1) << "the body never ran";
    EXPECT_TRUE(Log::contains("Owner"));
}

TEST_F(RoutineStops, StopCoroutineAndStopAllIncludingFromInside) {
    RoutineHandle a = probe->StartCoroutine(probe->counter(0.25f));
    RoutineHandle b = probe->StartCoroutine(probe->counter(0.25f));
    // Stopping destroys the frame inside the call, so the count is checked without stepping the
    // engine.
    probe->StopCoroutine(a);
    EXPECT_FALSE(a.running());
    EXPECT_TRUE(b.running());
    EXPECT_EQ(g_framesGone, 1);
    probe->StopAllCoroutines();
    EXPECT_FALSE(b.running());
    EXPECT_EQ(g_framesGone, 2);

    // A routine that stops every routine of its component, itself included, then waits.
    int after = 0;
    probe->StartCoroutine(probe->counter(0.25f));
    probe->StartCoroutine([](RoutineProbe* p, int* n) -> Routine {
        co_await wait::nextFrame();
        // Stopping itself does not cut the body short: it runs on to the next co_await and is not
        // resumed from there. That is why after ends at 1 and not 2.
        p->StopAllCoroutines();
        ++*n;
        co_await wait::nextFrame();
        ++*n;
    }(probe, &after));
    engine.run(1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(probe->steps, 3) << "two first steps, one from the third counter";
    // The three counters are counted; the lambda routine holds no guard.
    EXPECT_EQ(g_framesGone, 3);
}

// Calling the method only creates a suspended frame, which the Routine object owns until it leaves
// its scope.
TEST_F(RoutineStops, RoutineNeverStartedDestroysItsFrame) {
    { Routine r = probe->counter(1); }
    EXPECT_EQ(probe->steps, 0);
    EXPECT_EQ(g_framesGone, 0) << "the body never ran, so no local was made";
}
