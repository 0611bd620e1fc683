/*
 * Checks the defaults that saved values take in an empty preference store, that accessors read and
 * write the store directly, that the stored level wraps into range, and which item names parse as
 * numbers.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "state/global_values.h"

using namespace zentle;

class GlobalValuesTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::inMemory(); GlobalValues::resetForTests(); }
    Engine engine;
};

TEST_F(GlobalValuesTest, FreshInstallReadsEveryDefault) {
    EXPECT_EQ(GlobalValues::Coins(), 25);
    EXPECT_EQ(GlobalValues::Hints(), 2);
    EXPECT_EQ(GlobalValues::isSound(), 1);
    EXPECT_FLOAT_EQ(GlobalValues::scrollPos(), 1.f);
    EXPECT_EQ(GlobalValues::NolvlCompleted(), 0);
    EXPECT_EQ(GlobalValues::storedZentleLevel(), 0);
}

TEST_F(GlobalValuesTest, AccessorsGoStraightToTheStore) {
    GlobalValues::Coins(30);
    EXPECT_EQ(Prefs::getInt("Coins", 0), 30);
    Prefs::setInt("HintCount", 7);
    EXPECT_EQ(GlobalValues::Hints(), 7);
}

TEST_F(GlobalValuesTest, StoredLevelIsReducedIntoTheRunWhenReadAndWritten) {
    struct Case { int stored, read; };
    // Levels wrap in a run of 51, 0 to 50: 57 - 51 = 6 and 103 - 102 = 1. Negatives count back
    // from the end, -52 + 102 = 50, where a plain % would give -1.
    for (Case c : {Case{0, 0}, {50, 50}, {51, 0}, {57, 6}, {-1, 50}, {-52, 50}, {103, 1}}) {
        Prefs::setInt("ZentleLevel", c.stored);
        EXPECT_EQ(GlobalValues::storedZentleLevel(), c.read) << c.stored;
    }
    GlobalValues::storeZentleLevel(51);
    EXPECT_EQ(Prefs::getInt("ZentleLevel", -9), 0);
}

TEST(ParseItemNumber, AcceptsOnlyPlainDecimalNames) {
    int v = -7;
    EXPECT_TRUE(parseItemNumber("0", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(parseItemNumber("12", v));
    EXPECT_EQ(v, 12);
    // A refused name must leave v as it was, hence the reset to -7. strtol would take " 3" and
    // "+3", and 99999999999 does not fit a 32-bit int.
    v = -7;
    for (const char* bad : {"", "Ring", "3a", " 3", "+3", "99999999999", "1.5"}) {
        EXPECT_FALSE(parseItemNumber(bad, v)) << bad;
        EXPECT_EQ(v, -7) << bad;
    }
}
