/*
 * Tests the command line parser and its help text: accepted options, rejected input, values that
 * look like options, and the explanation of each option. Arguments are passed without a program
 * name, and the checks read the filled CommandLine or the error text.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

using namespace zentle;

// One CommandLine is reused for all the calls, so the later checks also show that a parse does not
// keep values from the one before.
TEST(CommandLine, ReadsEveryOption) {
    CommandLine cl;
    std::string err;
    ASSERT_TRUE(parseCommandLine({"--headless", "--script", "s.txt", "--profile", "/tmp/p", "--seed", "42", "--size",
                                  "270x480", "--scene", "Home"},
                                 cl, &err))
        << err;
    EXPECT_EQ(cl.mode, CommandLine::Mode::Headless);
    EXPECT_EQ(cl.script, "s.txt");
    EXPECT_EQ(cl.options.profileDir, "/tmp/p");
    EXPECT_EQ(cl.options.seed, 42u);
    EXPECT_EQ(cl.options.width, 270);
    EXPECT_EQ(cl.options.height, 480);
    EXPECT_EQ(cl.options.scene, "Home");
    EXPECT_TRUE(cl.options.headless);

    ASSERT_TRUE(parseCommandLine({"--size=300x500", "--seed=7"}, cl, &err)) << err;
    // cl was Headless after the first call; Play here means the mode was set afresh.
    EXPECT_EQ(cl.mode, CommandLine::Mode::Play);
    EXPECT_EQ(cl.options.width, 300);
    EXPECT_EQ(cl.options.height, 500);
    EXPECT_EQ(cl.options.seed, 7u);

    ASSERT_TRUE(parseCommandLine({}, cl, &err));
    EXPECT_EQ(cl.mode, CommandLine::Mode::Play);
    // The default size has to come back after the 300x500 of the previous call.
    EXPECT_EQ(cl.options.width, 540);
    EXPECT_EQ(cl.options.height, 960);
    ASSERT_TRUE(parseCommandLine({"--version"}, cl, &err));
    EXPECT_EQ(cl.mode, CommandLine::Mode::Version);
    ASSERT_TRUE(parseCommandLine({"--size", "1x1", "--help"}, cl, &err));
    EXPECT_EQ(cl.mode, CommandLine::Mode::Help);
}

TEST(CommandLine, RejectsBadInputNamingTheOption) {
    struct Case { std::vector<std::string> args; const char* mentions; };
    // The expected word is usually the option at fault. When only one of --headless and --script
    // is given, the error must name the missing partner instead.
    const Case cases[] = {
        {{"--size", "0x960"}, "--size"},
        {{"--size", "540"}, "--size"},
        {{"--size", "540x960x2"}, "--size"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--profile"}, "--profile"},
        {{"--scene", "../etc"}, "--scene"},
        {{"--bogus"}, "--bogus"},
        {{"play"}, "play"},
        {{"--headless"}, "--script"},
        {{"--script", "s.txt"}, "--headless"},
        {{"--headless=1", "--script", "s"}, "--headless"},
        {{"--safe-area", "1,2"}, "--safe-area"},
        // A value that is another option is a missing value, not a folder or file name.
        {{"--profile", "--headless", "--script", "s.txt"}, "--profile"},
        {{"--headless", "--script", "--profile", "/tmp/p"}, "--script"},
        {{"--scene", "--size", "540x960"}, "--scene"},
        {{"--seed", "--help"}, "--seed"},
    };
    for (const Case& c : cases) {
        // Fresh objects for each case, so an error text left by an earlier case cannot satisfy a
        // later one.
        CommandLine cl;
        std::string err;
        // The first argument labels a failure, so each case needs at least one.
        EXPECT_FALSE(parseCommandLine(c.args, cl, &err)) << c.args[0];
        EXPECT_NE(err.find(c.mentions), std::string::npos) << "error \"" << err << "\" should name " << c.mentions;
    }
}

TEST(CommandLine, AnOptionLikeValueNeedsTheEqualsForm) {
    CommandLine cl;
    std::string err;
    // After "=" the value may begin with two dashes; as a separate word it would count as a
    // missing value.
    ASSERT_TRUE(parseCommandLine({"--profile=--odd", "--size", "540x960"}, cl, &err)) << err;
    EXPECT_EQ(cl.options.profileDir, "--odd");
    // A single dash is no option: a negative-looking word still reaches the value check.
    EXPECT_FALSE(parseCommandLine({"--seed", "-1"}, cl, &err));
    // The quoted value shows that "-1" was read and refused as a seed, not reported as missing.
    EXPECT_NE(err.find("got \"-1\""), std::string::npos) << err;
}

TEST(CommandLine, HelpExplainsEveryOption) {
    const std::string help = usageText();
    struct Case { const char* option; const char* explains; };
    const Case cases[] = {
        {"--profile DIR", "data folder"},
        {"--seed N", "random"},
        {"--size WxH", "window size"},
        {"--scene NAME", "start in this scene"},
        {"--safe-area X,Y,W,H", "notch"},
    };
    for (const Case& c : cases) {
        // Each option has a line of its own, beginning with two blanks, and its explanation.
        const size_t at = help.find("\n  " + std::string(c.option));
        // Stops the test here, since the search below needs a valid starting position.
        ASSERT_NE(at, std::string::npos) << c.option;
        // Searching from the option's own line keeps an earlier mention of the words from
        // counting; the search is not limited to that line.
        EXPECT_NE(help.find(c.explains, at), std::string::npos) << c.option;
    }
}
