// Numbers to and from text: the portable forms give what the standard library gives, so the game
// reads and writes the same preferences and scripts on every build.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace zentle {
namespace {

struct Read {
    std::from_chars_result result;
    float value;
};

Read readStd(const std::string& s) {
    // std::from_chars leaves the value alone when it fails, so the -7 survives a failed read. Both
    // readers start from it, which makes the comparison of values also check that the portable one
    // writes nothing on failure.
    Read r{{}, -7.f};
    r.result = std::from_chars(s.data(), s.data() + s.size(), r.value);
    return r;
}

Read readPortable(const std::string& s) {
    Read r{{}, -7.f};
    r.result = portable::readFloat(s.data(), s.data() + s.size(), r.value);
    return r;
}

// Comparing bits keeps 0 and -0 apart, which == would not. Two nans count as the same whatever
// their bits.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

TEST(NumberText, ReadsTheTextsTheStandardReads) {
    // Many of these are read only in part: "1e" gives 1 and stops before the e, and "0x10" gives 0
    // and stops at the x. "+1" and " 1" fail, as the standard form takes neither a plus sign nor
    // leading space, and "1e50" is out of range for a float.
    const char* cases[] = {"0",      "-0",     "1",       "12.5",    "-3.25",   ".5",      "5.",       "1e3",
                           "1E-3",   "2.5e+2", "1e",      "1e+",     "1e-x",    "7x",      "",         "-",
                           ".",      "+1",     " 1",      "0x10",    "inf",     "-INF",    "Infinity", "infin",
                           "nan",    "NaN(1)", "nan(",    "1e50",    "-1e50",   "3.4028235e38", "1.17549435e-38",
                           "0.1",    "1,5",    "12.5.3",  "1080",    "-0.0",    "00012",   "1.0000001", "540.25"};
    for (const std::string s : cases) {
        SCOPED_TRACE("\"" + s + "\"");
        const Read a = readStd(s), b = readPortable(s);
        EXPECT_EQ(a.result.ec, b.result.ec);
        // Both pointers lead into the same s, so the offsets show how much of the text each reader
        // used.
        EXPECT_EQ(a.result.ptr - s.data(), b.result.ptr - s.data());
        EXPECT_TRUE(sameBits(a.value, b.value)) << a.value << " vs " << b.value;
    }
}

TEST(NumberText, WritesWhatTheStandardWritesAndReadsItBack) {
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 rng(20);
    std::uniform_int_distribution<uint32_t> bits;
    std::uniform_real_distribution<float> game(-3000.f, 3000.f);
    for (int i = 0; i < 20000; ++i) {
        float v;
        // Odd rounds take any 32 bits as a float, which reaches huge, tiny and non-finite values;
        // even rounds stay between -3000 and 3000.
        if (i % 2) {
            const uint32_t b = bits(rng);
            std::memcpy(&v, &b, sizeof v);
        } else {
            v = game(rng);
        }
        char buf[64];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
        ASSERT_EQ(ec, std::errc());
        const std::string want(buf, p);
        if (std::isnan(v)) continue;  // the sign of a nan is not the number's
        ASSERT_EQ(portable::formatFloat(v), want) << "bits of " << want;
        float back = 0;
        ASSERT_TRUE(readFloat(want, back));
        ASSERT_TRUE(sameBits(back, v)) << want;
    }
    // Without a format the standard writes the shortest text that reads back the same, so 100000
    // becomes "1e+05", one character less than the plain form.
    for (float v : {0.f, -0.f, 1.f, 0.1f, 1e-5f, 100000.f, 1e7f, 123456789.f, 0.0001f, 3.4028235e38f, 1e-45f, INFINITY, -INFINITY}) {
        char buf[64];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
        EXPECT_EQ(portable::formatFloat(v), std::string(buf, p));
    }
}

TEST(NumberText, FixedDecimalsMatchTheStandard) {
    // Ties and near ties matter here: 2.5 is an exact half and gives "2" with no decimals, while
    // 3.5 gives "4". 0.35f lies slightly below 0.35 and gives "0.3" with one.
    for (float v : {0.f, -0.f, 0.05f, 0.15f, 0.25f, 0.35f, -0.45f, 12.34f, 539.95f, 1079.99f, -1920.f, 1e10f, 2.5f, 3.5f}) {
        for (int d : {0, 1, 3}) {
            char buf[64];
            auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
            EXPECT_EQ(portable::formatFloatFixed(v, d), std::string(buf, p)) << v << " with " << d;
            EXPECT_EQ(formatFloatFixed(v, d), std::string(buf, p));
        }
    }
}

TEST(NumberText, WholeTextMustBeOneNumber) {
    float v = 4;
    EXPECT_TRUE(readFloat(std::string_view("2.5"), v));
    EXPECT_EQ(v, 2.5f);
    for (const char* bad : {"", "2.5 ", "2,5", "x", "+2"}) {
        // Set again for each text, so that a value written by one failed read cannot be blamed on
        // the next.
        v = 4;
        EXPECT_FALSE(readFloat(std::string_view(bad), v)) << bad;
        EXPECT_EQ(v, 4.f) << "left as it was";
    }
}

}  // namespace
}  // namespace zentle
