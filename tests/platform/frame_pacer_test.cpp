// What reaches the screen: a frame that did not change is not presented again; once the game is
// idle, what still moves is presented at a lower rate, always with its latest pose; input, a new
// size or lost contents are presented at once.
#include <gtest/gtest.h>

#include "platform/draw_list.h"
#include "platform/idle.h"
#include "platform/render/frame_pacer.h"

using namespace zentle;

namespace {

constexpr double kDt = 1.0 / 60;

DrawList at(float x) {  // one quad at x: every x is a different picture
    DrawList l;
    const Vec2 corners[4] = {{x, 0}, {x, 10}, {x + 10, 10}, {x + 10, 0}};
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    l.addQuad(nullptr, corners, uvs, Color::white());
    return l;
}

class Pacer : public ::testing::Test {
protected:
    void SetUp() override { Idle::reset(); }
    void TearDown() override { Idle::reset(); }

    // One frame of the game: the idle clock moves on, then the frame is offered.
    bool frame(const DrawList& l, bool input = false, int w = 540, int h = 960) {
        Idle::frame(input, kDt);
        return pacer.shouldPresent(l, w, h);
    }
    FramePacer pacer;
};

TEST_F(Pacer, PresentsEveryChangeWhilePlayedAndAStillFrameOnce) {
    for (int i = 0; i < 120; ++i) EXPECT_TRUE(frame(at(float(i)))) << i;
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(frame(at(119))) << i;
    EXPECT_EQ(pacer.presented(), 120);
}

TEST_F(Pacer, OnceIdleAMotionIsShownAtTheIdleRateEndingOnItsLastPose) {
    int i = 0;
    while (!Idle::resting()) {  // up to the rest, every frame shows
        const bool shown = frame(at(float(i++)));
        if (!Idle::resting()) {
            EXPECT_TRUE(shown) << i;
        }
    }
    const long before = pacer.presented();
    constexpr int kSeconds = 5;
    for (int k = 0; k < 60 * kSeconds; ++k) frame(at(float(i++)));
    const long shown = pacer.presented() - before;
    EXPECT_LE(shown, FramePacer::kIdleRate * kSeconds + 1);
    EXPECT_GE(shown, FramePacer::kIdleRate * kSeconds * 3 / 4);  // it still moves
    // The motion stops on a pose that was not shown: it is presented within one idle interval,
    // and then no more.
    const float end = float(i);
    bool shownEnd = false;
    for (int k = 0; k < 60 / FramePacer::kIdleRate + 1; ++k) shownEnd |= frame(at(end));
    EXPECT_TRUE(shownEnd);
    for (int k = 0; k < 60; ++k) EXPECT_FALSE(frame(at(end))) << k;
}

TEST_F(Pacer, InputANewSizeOrLostContentsArePresentedAtOnceWhileIdle) {
    int i = 0;
    while (!Idle::resting()) frame(at(float(i++)));
    for (int k = 0; k < 60 && !frame(at(float(i++))); ++k) {
    }
    // Just presented: the next change waits for its slot...
    EXPECT_FALSE(frame(at(float(i++))));
    // ...but not a new size, nor a target that lost its contents, nor input.
    EXPECT_TRUE(frame(at(float(i - 1)), false, 960, 540));
    pacer.invalidate();
    EXPECT_TRUE(frame(at(float(i - 1)), false, 960, 540));
    EXPECT_TRUE(frame(at(float(i++)), true, 960, 540));
    EXPECT_FALSE(Idle::resting());
    for (int k = 0; k < 30; ++k) EXPECT_TRUE(frame(at(float(i++)), false, 960, 540)) << k;  // awake: every frame
}

}  // namespace
