/*
 * Gives argument lists straight to parseCommandLine and checks the recording option. Both
 * spellings, with a blank or an equals sign, fill in the file name and leave the size flag to
 * --size alone. A list with no file name, or a headless one, must be refused with an error naming
 * the option.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

using namespace zentle;

TEST(RecordOption, RecordsInAWindowAndTellsWhetherTheSizeWasGiven) {
    CommandLine cl;
    std::string err;
    ASSERT_TRUE(parseCommandLine({"--record", "/tmp/session.txt", "--seed", "9"}, cl, &err)) << err;
    EXPECT_EQ(cl.mode, CommandLine::Mode::Play);
    EXPECT_EQ(cl.options.recordFile, "/tmp/session.txt");
    EXPECT_FALSE(cl.options.sizeGiven);  // the window opens where it was last closed
    ASSERT_TRUE(parseCommandLine({"--record=s.txt", "--size", "540x960"}, cl, &err)) << err;
    EXPECT_EQ(cl.options.recordFile, "s.txt");
    EXPECT_TRUE(cl.options.sizeGiven);
}

TEST(RecordOption, RejectsWhatCannotBeRecorded) {
    const std::vector<std::string> cases[] = {
        {"--record"},
        {"--record="},
        {"--headless", "--script", "s.txt", "--record", "r.txt"},
    };
    for (const auto& args : cases) {
        CommandLine cl;
        std::string err;
        EXPECT_FALSE(parseCommandLine(args, cl, &err)) << args.back();
        EXPECT_NE(err.find("--record"), std::string::npos) << err;
    }
}
