/*
 * Checks delayed and repeating calls, both those that name a component's operation and those that
 * take a function. A probe component records its calls and their frame numbers, while the tests
 * step the engine by hand and compare the record with the expected schedule. Time passes only in
 * these steps, so results do not depend on the machine's clock.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/timers.h"

using namespace zentle;

namespace {

class TimerProbe : public Component {
public:
    std::vector<std::string> calls;
    std::vector<long> frames;
    std::function<void(TimerProbe&)> onTick;
    // The call is recorded before onTick runs, so a callback that looks at calls.size() already
    // counts the call it is in.
    void Tick() {
        calls.push_back("Tick");
        frames.push_back(Time::frameCount());
        if (onTick) onTick(*this);
    }
    void Other() { calls.push_back("Other"); }
    // Invoke finds operations by these names. A name not bound here, such as "Nope", is logged
    // when it falls due.
    static void bind(Binder<TimerProbe>& b) { b.op("Tick", &TimerProbe::Tick).op("Other", &TimerProbe::Other); }
};
ZENTLE_COMPONENT(TimerProbe)

}  // namespace

class Timer : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        probe = engine.createObject("Clock")->add<TimerProbe>();
    }
    Engine engine;
    // Belongs to the object in the engine. It must not be used once a test has destroyed that
    // object.
    TimerProbe* probe = nullptr;
};

TEST_F(Timer, InvokeRunsAfterItsDelayOfGameTime) {
    probe->Invoke("Tick", 1.0f);
    EXPECT_TRUE(probe->IsInvoking("Tick"));
    EXPECT_FALSE(probe->IsInvoking("Other"));
    // 59 frames make about 0.983 s, which is short of the delay; the next frame reaches one
    // second.
    for (int i = 0; i < 59; ++i) engine.step(1.0 / 60);
    EXPECT_TRUE(probe->calls.empty());
    engine.step(1.0 / 60);
    EXPECT_EQ(probe->calls.size(), 1u);
    EXPECT_FALSE(probe->IsInvoking("Tick"));
    engine.run(1);
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(Timer, DuplicateSchedulesAddUpAndCancelTakesThemAll) {
    probe->Invoke("Tick", 0.5f);
    probe->Invoke("Tick", 0.5f);
    probe->Invoke("Other", 0.25f);
    engine.run(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Other", "Tick", "Tick"})) << "due order, then schedule order";

    probe->calls.clear();
    probe->Invoke("Tick", 0.5f);
    // Cancelling by name must remove the one-shot and the repeating "Tick" together and leave
    // "Other" alone. Without a name, CancelInvoke clears everything on the component.
    probe->InvokeRepeating("Tick", 0.1f, 0.1f);
    probe->Invoke("Other", 0.5f);
    probe->CancelInvoke("Tick");
    EXPECT_FALSE(probe->IsInvoking("Tick"));
    engine.run(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Other"}));

    probe->calls.clear();
    probe->Invoke("Tick", 0.5f);
    probe->InvokeRepeating("Other", 0.1f, 0.1f);
    probe->CancelInvoke();
    engine.run(1);
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(Timer, RepeatingCallsKeepTheirRhythmAndRunAtMostOncePerFrame) {
    probe->InvokeRepeating("Tick", 0.5f, 0.25f);
    engine.run(1.5);  // at 0.5, 0.75, 1.0, 1.25, 1.5
    EXPECT_EQ(probe->calls.size(), 5u);
    probe->CancelInvoke();

    probe->calls.clear();
    probe->frames.clear();
    // At 60 frames a second, an interval of 1 ms falls due about 16 times per frame. Ten frames
    // must still give ten calls, with missed ones dropped rather than run in a burst.
    probe->InvokeRepeating("Tick", 0, 0.001f);
    for (int i = 0; i < 10; ++i) engine.step(1.0 / 60);
    ASSERT_EQ(probe->calls.size(), 10u);
    for (size_t i = 1; i < probe->frames.size(); ++i) EXPECT_EQ(probe->frames[i], probe->frames[i - 1] + 1);
}

TEST_F(Timer, CancelAndRescheduleFromInsideTheCall) {
    // A repeating call that cancels itself on its third run.
    probe->onTick = [](TimerProbe& p) {
        if (p.calls.size() == 3) p.CancelInvoke("Tick");
    };
    probe->InvokeRepeating("Tick", 0.1f, 0.1f);
    engine.run(1);
    EXPECT_EQ(probe->calls.size(), 3u);
    EXPECT_FALSE(probe->IsInvoking("Tick"));

    // A one-shot call that schedules itself again (and may even do so with no delay).
    probe->calls.clear();
    probe->frames.clear();
    probe->onTick = [](TimerProbe& p) {
        EXPECT_FALSE(p.IsInvoking("Tick")) << "a running one-shot call is no longer pending";
        // The first three runs reschedule and the fourth does not. If a zero delay could run in
        // the same pass, all four would share one frame.
        if (p.calls.size() < 4) p.Invoke("Tick", 0);
    };
    probe->Invoke("Tick", 0.2f);
    engine.run(1);
    ASSERT_EQ(probe->calls.size(), 4u);
    EXPECT_EQ(probe->frames[3], probe->frames[0] + 3) << "rescheduled with no delay: the next frame";
}

TEST_F(Timer, TimeScaleZeroHoldsGameTimeButNotRealTime) {
    int real = 0;
    probe->Invoke("Tick", 0.5f);
    // The last argument selects real time, which goes on while the time scale is zero. The
    // game-time call keeps its full 0.5 s and runs only after the scale is back at 1.
    timers::after(probe, 0.5f, [&] { ++real; }, true);
    Time::setTimeScale(0);
    engine.run(1);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(real, 1);
    Time::setTimeScale(1);
    engine.run(0.5);
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(Timer, EverythingDiesWithItsComponent) {
    int fromCode = 0;
    probe->Invoke("Tick", 0.5f);
    probe->InvokeRepeating("Other", 0, 0.1f);
    timers::after(probe, 0.5f, [&] { ++fromCode; });
    TimerId loose = timers::after(nullptr, 0.5f, [&] { ++fromCode; });
    engine.run(0.25);
    // Destroyed halfway to the 0.5 s calls. The timer without an owner still runs, and the final
    // size check shows that the dead component's timers were removed, not just skipped.
    engine.destroyImmediate(&probe->object());
    engine.run(1);
    EXPECT_EQ(fromCode, 1) << "only the call without an owner ran";
    EXPECT_FALSE(timers::pending(loose));
    EXPECT_EQ(engine.system<TimerSystem>().size(), 0u);
}

TEST_F(Timer, CallsRunWhileTheObjectIsInactiveAndUnknownOperationsLog) {
    probe->Invoke("Tick", 0.25f);
    probe->Invoke("Nope", 0.25f);
    // Inactivity does not hold timers back, so "Tick" still runs.
    probe->object().setActive(false);
    engine.run(0.5);
    EXPECT_EQ(probe->calls.size(), 1u);
    EXPECT_TRUE(Log::contains("No operation \"Nope\""));
}

TEST_F(Timer, CodeTimersCanBeCancelledAndRepeat) {
    int a = 0, b = 0;
    TimerId first = timers::after(probe, 0.5f, [&] { ++a; });
    TimerId rep = timers::every(probe, 0, 0.25f, [&] { ++b; });
    EXPECT_TRUE(timers::pending(first));
    timers::cancel(first);
    // Cancelling takes effect at once, without waiting for a frame, and leaves the repeating timer
    // running.
    EXPECT_FALSE(timers::pending(first));
    engine.run(1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 5);  // 0, 0.25, 0.5, 0.75, 1.0
    EXPECT_TRUE(timers::pending(rep));
}
