/*
 * Checks the seeded random source and the static screen state. The random tests fix a seed first,
 * so a failure repeats, and then look at replayed sequences, range ends and spread. The screen
 * tests cover parsing of a safe area text, which source of the safe area wins, and capture through
 * a hook. Screen keeps its state between calls, so tests that change it begin and end with a
 * reset.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/texture.h"

using namespace zentle;

namespace {

// Mixes five kinds of draw in a fixed order, 250 floats in all, so two equal results mean every
// kind replays from the seed.
std::vector<float> draw(uint64_t seed) {
    Random::seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::range(0, 1000)));
        out.push_back(Random::range(-5.0f, 5.0f));
        out.push_back(Random::value());
        out.push_back(Random::insideUnitSphere().z);
        out.push_back(Random::insideUnitCircle().x);
    }
    return out;
}

}  // namespace

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Engine engine;
    auto first = draw(42);
    EXPECT_EQ(first, draw(42));
    auto other = draw(43);
    EXPECT_EQ(Random::seedUsed(), 43u);
    EXPECT_NE(first, other);
    // Seed 0 is a request for a fresh seed, so the test reads back the one chosen and shows that
    // it can be replayed like any other.
    Random::seed(0);
    EXPECT_NE(Random::seedUsed(), 0u) << "seed 0 picks a seed from the clock and tells which";
    uint64_t picked = Random::seedUsed();
    EXPECT_EQ(draw(picked), draw(picked));
}

TEST(RandomTest, IntegerRangesIncludeBothEnds) {
    Engine engine;
    Random::seed(7);
    struct Case { int lo, hi; };
    // Covers a single value, a range across zero and ends given in reverse: 29, 20 must behave as
    // 20, 29. The widest range has 10 values, so with even draws 2000 tries all but surely hit
    // each.
    for (Case c : {Case{20, 29}, Case{0, 1}, Case{-3, 3}, Case{5, 5}, Case{29, 20}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(Random::range(c.lo, c.hi));
        int lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        EXPECT_EQ(*seen.begin(), lo) << c.lo << ".." << c.hi;
        EXPECT_EQ(*seen.rbegin(), hi) << c.lo << ".." << c.hi;
        // With both ends already matched, the count rules out gaps: -3..3 must give 3 + 3 + 1 = 7
        // different values.
        EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1) << "every value comes out";
    }
}

TEST(RandomTest, FloatsAndPointsStayInTheirRanges) {
    Engine engine;
    Random::seed(99);
    // Each starts at the opposite end of 0..1, so the draws themselves have to pull them apart.
    float minV = 1, maxV = 0;
    bool octants[8] = {};
    for (int i = 0; i < 5000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        minV = std::min(minV, v);
        maxV = std::max(maxV, v);
        float r = Random::range(2.5f, -1.5f);
        ASSERT_GE(r, -1.5f);
        ASSERT_LE(r, 2.5f);
        Vec3 p = Random::insideUnitSphere();
        ASSERT_LE(p.length(), 1.0f + 1e-6f);
        // One bit per axis sign makes an index from 0 to 7: x and z positive with y negative gives
        // 1 + 4 = 5.
        octants[(p.x > 0) | ((p.y > 0) << 1) | ((p.z > 0) << 2)] = true;
        ASSERT_LE(Random::insideUnitCircle().length(), 1.0f + 1e-6f);
    }
    EXPECT_LT(minV, 0.01f);
    EXPECT_GT(maxV, 0.99f);
    for (bool o : octants) EXPECT_TRUE(o) << "points fill the whole sphere";
    EXPECT_EQ(Random::range(3.0f, 3.0f), 3.0f);
}

TEST(ScreenTest, SafeAreaParsingNamesWhatIsWrong) {
    // For a bad text, fragment is a piece the message must contain; good cases leave it unused.
    struct Case { const char* text; bool ok; const char* fragment; };
    const Case cases[] = {
        {"0,80,1080,1760", true, ""},
        {"1.5,2,300.25,4", true, ""},
        {"", false, "X is missing"},
        {"1,2,3", false, "only 3 of four"},
        {"1,2,3,4,5", false, "more than four"},
        {"a,2,3,4", false, "X = \"a\" is not a number"},
        {"1,,3,4", false, "Y is missing"},
        {"1,2,3,", false, "H is missing"},
        {" 1,2,3,4", false, "not a number"},
        {"-1,2,3,4", false, "X is negative"},
        {"1,2,0,4", false, "above 0"},
        {"1,2,3,inf", false, "not a number"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto r = Screen::parseRect(c.text, &error);
        EXPECT_EQ(r.has_value(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
            EXPECT_NE(error.find("X,Y,W,H"), std::string::npos) << error;
        }
    }
    // A null error pointer is accepted here, and fractions must survive the parse.
    auto r = Screen::parseRect("1.5,2,300.25,4", nullptr);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->x, 1.5f);
    EXPECT_EQ(r->w, 300.25f);
    EXPECT_EQ(r->h, 4.0f);
}

TEST(ScreenTest, SafeAreaFollowsTheWindowUnlessSetOrOverridden) {
    Screen::reset();
    Screen::setSize(720, 1280);
    EXPECT_EQ(Screen::width(), 720);
    Rect a = Screen::safeArea();
    EXPECT_EQ(a.w, 720);
    EXPECT_EQ(a.h, 1280);
    // The order of precedence is override, then platform area, then the whole window. Dropping the
    // override below must uncover this area again, not the window.
    Screen::setPlatformSafeArea(Rect{0, 40, 720, 1180});
    EXPECT_EQ(Screen::safeArea().y, 40);
    Screen::setSafeAreaOverride(Rect{10, 20, 700, 1200});
    EXPECT_EQ(Screen::safeArea().x, 10) << "the command line wins";
    Screen::setSafeAreaOverride(std::nullopt);
    EXPECT_EQ(Screen::safeArea().y, 40);
    // Both 720 / 1080 and 1280 / 1920 come to 2/3, so the expected scale is the same by width or
    // by height.
    EXPECT_FLOAT_EQ(Screen::canvasScale(1080, 1920, 0), 720.0f / 1080.0f);
    Screen::reset();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_FLOAT_EQ(Screen::canvasScale(), 1.0f);
}

TEST(ScreenTest, CaptureUsesTheBackendHook) {
    Screen::reset();
    EXPECT_EQ(Screen::capture(), nullptr) << "no backend, no picture";
    Screen::setCaptureHook([] { return Texture::create(4, 2, {1, 2, 3, 255}); });
    auto t = Screen::capture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 4);
    Screen::reset();
}
