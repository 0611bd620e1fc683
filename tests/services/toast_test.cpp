// The toast: real-time fades, and a new message replacing the one showing.
#include "menus/home_fixture.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

// alpha and shownText go through Toast::instance, so a test must call enterHome before using them.
class ToastTest : public HomeFixture {
protected:
    float alpha() { return Toast::instance->canvasGroup->alpha; }
    std::string shownText() { return Toast::instance->toastText->text; }
    /// Seconds of real frames until the opacity reaches target (or the limit).
    double until(float target, double limit = 10) {
        double t = 0;
        // The tolerance allows for rounding in the fade's steps. A target already met returns 0,
        // and one never met returns about the limit, so the callers' upper bounds fail.
        while (t < limit && std::abs(alpha() - target) > 1e-4f) {
            engine.step(1.0 / 60);
            t += 1.0 / 60;
        }
        return t;
    }
};

TEST_F(ToastTest, FadesInStaysAndFadesOut) {
    enterHome();
    ASSERT_NE(Toast::instance.get(), nullptr);
    EXPECT_FLOAT_EQ(alpha(), 0);
    Toast::Show("Hello", 1.5f);
    const double in = until(1);
    EXPECT_GT(in, 0.15);
    EXPECT_LT(in, 0.5);
    EXPECT_EQ(shownText(), "Hello");
    // This is 1.4 s of the 1.5 s stay; the 0.8 s below then covers the last 0.1 s and the
    // fade-out.
    run(1.4);
    EXPECT_FLOAT_EQ(alpha(), 1) << "fully visible for its duration";
    EXPECT_LT(until(0), 0.8);
}

TEST_F(ToastTest, SecondToastHalfASecondLaterReplacesTheFirst) {
    enterHome();
    Toast::Show("First", 2);
    run(0.5);
    ASSERT_FLOAT_EQ(alpha(), 1);
    Toast::Show("Second", 2);
    // No frame has run since Show, so the call itself must drop the first toast from 1. The bounds
    // here and after the frame leave room for one and two rises of 0.05.
    EXPECT_LE(alpha(), 0.051f) << "the first vanishes at once";
    engine.step(1.0 / 60);
    EXPECT_LE(alpha(), 0.101f) << "the second fades in from nothing";
    EXPECT_EQ(shownText(), "Second");
    until(1);
    // The second stays its full two seconds: well past the first's end (2.5 s after it began).
    run(1.9);
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_EQ(shownText(), "Second");
    EXPECT_LT(until(0), 0.8);
}

TEST_F(ToastTest, RunsOnTimeWhileTheGameClockIsStopped) {
    enterHome();
    Time::setTimeScale(0);
    Toast::Show("Paused", 1);
    const double in = until(1);
    EXPECT_LT(in, 0.5);
    // 50 frames are about 0.83 s, still inside the 1 s stay.
    for (int i = 0; i < 50; ++i) engine.step(1.0 / 60);
    EXPECT_FLOAT_EQ(alpha(), 1);
    const double out = until(0, 3);
    EXPECT_LT(out, 1.0) << "the stay and the fade-out count real time";
    EXPECT_FLOAT_EQ(alpha(), 0);
    Time::setTimeScale(1);
}

TEST_F(ToastTest, WithoutAToastOnlyLogs) {
    Toast::Show("Nobody", 1);
    EXPECT_TRUE(Log::contains("There is no toast object in the scene."));
}

TEST_F(ToastTest, DisableHidesAtOnce) {
    enterHome();
    Toast::Show("Bye", 2);
    until(1);
    // No frame runs before the check, so the toast must go without a fade.
    Toast::Disable();
    EXPECT_FLOAT_EQ(alpha(), 0);
}

}  // namespace
