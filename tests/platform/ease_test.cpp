/*
 * Checks the easing curves as functions of a start value, an end value and a time from 0 to 1, and
 * the lookup between curves and their names. Properties that the ordinary curves share are tested
 * by looping over one table, and exact shapes by a second table of sample points. Punch is tested
 * apart because it returns to its start value.
 */
#include <gtest/gtest.h>

#include "platform/ease.h"
#include "platform/log.h"

using namespace zentle;

namespace {
// A new curve has to be added here to get the endpoint and name tests. Punch is left out: it would
// fail the check that a curve ends at its end value.
constexpr EaseType kAll[] = {
    EaseType::Linear, EaseType::Spring,
    EaseType::InQuad, EaseType::OutQuad, EaseType::InOutQuad,
    EaseType::InCubic, EaseType::OutCubic, EaseType::InOutCubic,
    EaseType::InQuart, EaseType::OutQuart, EaseType::InOutQuart,
    EaseType::InQuint, EaseType::OutQuint, EaseType::InOutQuint,
    EaseType::InSine, EaseType::OutSine, EaseType::InOutSine,
    EaseType::InExpo, EaseType::OutExpo, EaseType::InOutExpo,
    EaseType::InCirc, EaseType::OutCirc, EaseType::InOutCirc,
    EaseType::InBack, EaseType::OutBack, EaseType::InOutBack,
    EaseType::InElastic, EaseType::OutElastic, EaseType::InOutElastic,
    EaseType::InBounce, EaseType::OutBounce, EaseType::InOutBounce,
};
}  // namespace

TEST(Ease, EveryCurveStartsAtStartAndEndsAtEnd) {
    for (EaseType e : kAll) {
        // A start other than 0 and an end below it catch a curve that drops the offset or assumes
        // a rising range.
        EXPECT_FLOAT_EQ(ease(e, 3, -7, 0), 3) << easeName(e);
        EXPECT_FLOAT_EQ(ease(e, 3, -7, 1), -7) << easeName(e);
        // Near the ends the curve is close to them too (no jump at the pinned endpoints).
        EXPECT_NEAR(ease(e, 0, 1, 1e-4f), 0, 0.02f) << easeName(e);
        // The tolerance has to allow for steep ends: a circular ease-out is already at about 0.014
        // when t is 0.0001, and the ease-in mirrors that here.
        EXPECT_NEAR(ease(e, 0, 1, 1 - 1e-4f), 1, 0.02f) << easeName(e);
    }
}

TEST(Ease, PunchSwingsOutAndComesBackToStart) {
    EXPECT_FLOAT_EQ(ease(EaseType::Punch, 2, 5, 0), 2);
    EXPECT_FLOAT_EQ(ease(EaseType::Punch, 2, 5, 1), 2);
    // One sample on each side of the start value shows that it swings both ways before it settles.
    EXPECT_GT(ease(EaseType::Punch, 0, 1, 0.075f), 0.5f);
    EXPECT_LT(ease(EaseType::Punch, 0, 1, 0.225f), 0.0f);
}

TEST(Ease, ValuesMatchTheReferenceCurves) {
    // Reference values worked out separately from the curve formulas.
    struct Case { EaseType e; float start, end, t, expected; };
    // An ease-in is its ease-out mirrored, 1 - out(1 - t), which ties rows together: OutBounce at
    // 0.5 is 0.765625, so InBounce there is 0.234375. OutElastic reaches 12.5 of 10 at 0.1, so
    // InElastic is at -2.5 at 0.9.
    const Case cases[] = {
        {EaseType::Spring, 2, 12, 0.1f, 5.1287664f},
        {EaseType::Spring, 2, 12, 0.25f, 8.6333671f},
        {EaseType::Spring, 2, 12, 0.5f, 12.510158f},
        {EaseType::Spring, 2, 12, 0.75f, 11.863451f},
        {EaseType::Spring, 2, 12, 0.9f, 12.042181f},
        {EaseType::OutElastic, 0, 10, 0.1f, 12.5f},
        {EaseType::OutElastic, 0, 10, 0.3f, 8.75f},
        {EaseType::OutElastic, 0, 10, 0.5f, 10.15625f},
        {EaseType::OutElastic, 0, 10, 0.8f, 10.019531f},
        {EaseType::InElastic, 0, 10, 0.5f, -0.15625f},
        {EaseType::InElastic, 0, 10, 0.9f, -2.5f},
        {EaseType::OutBounce, 0, 1, 0.5f, 0.765625f},
        {EaseType::InBounce, 0, 1, 0.5f, 0.234375f},
        {EaseType::InOutQuad, 0, 1, 0.25f, 0.125f},
        {EaseType::OutCubic, 0, 1, 0.5f, 0.875f},
        {EaseType::Linear, 4, 8, 0.25f, 5.0f},
        {EaseType::OutExpo, 0, 1, 0.1f, 0.5f},
        {EaseType::InOutSine, 0, 2, 0.5f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ease(c.e, c.start, c.end, c.t), c.expected, 1e-4f) << easeName(c.e) << " at " << c.t;
}

TEST(Ease, BackOvershootsAndNamesRoundTrip) {
    EXPECT_LT(ease(EaseType::InBack, 0, 1, 0.2f), 0.0f);
    EXPECT_GT(ease(EaseType::OutBack, 0, 1, 0.8f), 1.0f);
    for (EaseType e : kAll) {
        bool ok = false;
        EXPECT_EQ(easeByName(easeName(e), &ok), e);
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    // Lookup accepts lower case, with the "ease" prefix as here or without it as for "punch"
    // below.
    EXPECT_EQ(easeByName("easeoutbounce", &ok), EaseType::OutBounce);
    EXPECT_TRUE(ok);
    EXPECT_EQ(easeByName("punch", &ok), EaseType::Punch);
}

TEST(Ease, UnknownNameFallsBackToOutExpoWithOneLogLine) {
    Log::clear();
    bool ok = true;
    // Passing the flag moves the duty to report to the caller, so nothing is logged; without it
    // the lookup logs the bad name itself. Both return OutExpo.
    EXPECT_EQ(easeByName("wobbly", &ok), EaseType::OutExpo);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Log::lines().empty()) << "the caller that asked reports it";
    EXPECT_EQ(easeByName("wobbly"), EaseType::OutExpo);
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].find("wobbly"), std::string::npos);
}
