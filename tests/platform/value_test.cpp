// Loading plain data from JSON: nesting is bounded by the parse itself, before anything deep is built.
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/value.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

// Only brackets, with no elements, so the n-th opening bracket is at column n and at depth n.
std::string nestedLists(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

// A level template whose objects hold their children ever deeper: {"name":..,"children":[{...}]}.
std::string nestedObjects(int depth) {
    std::string text;
    // Each round adds two JSON levels, the object and its children list, so the nesting limit is
    // reached after half as many objects.
    for (int i = 0; i < depth; ++i) text += "{\"name\": \"N\", \"children\": [";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

}  // namespace

TEST(ValueJson, NestingBeyondTheLimitIsRefusedWithThePlaceAndNothingDeepIsBuilt) {
    // mentions is a piece of the expected error and is looked at only when ok is false.
    struct Case { std::string what, text; bool ok; const char* mentions; };
    const Case cases[] = {
        {"lists at the limit", nestedLists(kMaxJsonDepth), true, ""},
        {"lists one deeper", nestedLists(kMaxJsonDepth + 1), false, "line 1, column 257: nested deeper than 256"},
        {"lists 60000 deep", nestedLists(60000), false, "at [0][0][0]"},
        {"objects 60000 deep", nestedObjects(60000), false, "at children[0].children[0].children[0]"},
        {"a later element", "{\"a\": [1, 2, " + nestedLists(300) + "]}", false, "at a[2][0][0]"},
        {"on a later line", "{\n\"x\": 1,\n\"deep\": " + nestedLists(300) + "}", false, "line 3"},
        // A line comment ends at a carriage return as well as at a line feed: what follows it
        // is read, and counted.
        {"after a comment ended by a carriage return", "//x\r" + nestedLists(300000), false,
         "line 1, column 261: nested deeper than 256"},
        {"after a comment ended by CR LF", "// note\r\n" + nestedLists(300000), false, "line 2"},
        {"after a block comment", "/* a */" + nestedLists(300000), false, "at [0][0][0]"},
        {"a comment ended by a carriage return, then data", "{\"a\": 1 //x\r, \"b\": [2]}", true, ""},
        // Brackets in texts and comments are not nesting.
        {"brackets in a text", "{\"t\": \"" + std::string(1000, '[') + "\\\"[\"}", true, ""},
        {"brackets in comments", "// " + std::string(1000, '{') + "\n/* " + std::string(1000, '[') + " */ [1]", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand so that the check for an empty error proves that a successful parse
        // clears it.
        std::string error = "not cleared";
        Value v = Value::parseJson(c.text, &error);
        if (c.ok) {
            EXPECT_EQ(error, "");
            EXPECT_FALSE(v.isNull());
        } else {
            EXPECT_TRUE(v.isNull());
            // Only the start of the error is shown on failure, as a message that spells out a very
            // deep place can be long.
            EXPECT_NE(error.find(c.mentions), std::string::npos) << error.substr(0, 300);
        }
    }
}

TEST(ValueJson, ADeeplyNestedLevelTemplateFailsToLoadWithItsFileInsteadOfCrashing) {
    struct Case { const char* what; std::string text; };
    const Case cases[] = {
        {"objects 60000 deep", nestedObjects(60000)},
        {"lists 300000 deep after a comment ended by a carriage return", "//x\r" + nestedLists(300000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The process id keeps test processes running at the same time out of each other's folder.
        const fs::path dir = fs::temp_directory_path() / ("zentle_value_test_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Zentle Left");
        const fs::path file = dir / "Zentle Left" / "99.json";
        // Binary mode writes the lone carriage return as it is. The unnamed stream closes at the
        // end of this statement, so the file is complete before it is loaded.
        std::ofstream(file, std::ios::binary) << c.text;
        {
            Engine engine(EngineConfig{dir.string(), "", 1, true});
            // Cleared after the engine is built, so that the single line counted below comes from
            // the load.
            Log::clear();
            EXPECT_EQ(Resources::loadTemplate("Zentle Left/99"), nullptr);
            // Must be an ASSERT: the next checks read the first line, which does not exist if
            // nothing was logged.
            ASSERT_EQ(Log::lines().size(), 1u);
            EXPECT_NE(Log::lines()[0].find(file.string() + ": line 1"), std::string::npos) << Log::lines()[0].substr(0, 300);
            EXPECT_NE(Log::lines()[0].find("nested deeper than"), std::string::npos);
            // Both cases load the same name from the same path, so nothing cached may carry over
            // from one to the next.
            Resources::clearCache();
        }
        std::error_code ec;
        // With an error code, a failed removal is ignored instead of throwing and failing the
        // test.
        fs::remove_all(dir, ec);
    }
}

// The first scene the game loads, replaced by a file that is deep past the limit: the load is
// refused with the file named, and nothing is built.
TEST(ValueJson, ADeepFirstSceneIsRefusedNotACrash) {
    const fs::path dir = fs::temp_directory_path() / ("zentle_value_scene_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Scenes");
    const fs::path file = dir / "Scenes" / "Loading.json";
    std::ofstream(file, std::ios::binary) << "//x\r" + nestedLists(300000);
    {
        Engine engine(EngineConfig{dir.string(), "", 1, true});
        Log::clear();
        EXPECT_FALSE(SceneManager::loadSceneNow("Loading"));
        // File, line and column are checked as one string: four characters of comment plus 257
        // brackets give column 261.
        EXPECT_TRUE(Log::contains(file.string() + ": line 1, column 261: nested deeper than 256")) << Log::lines().size();
        Resources::clearCache();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Each file is within the nesting limit, but a chain of them would build objects ever deeper.
TEST(ValueJson, TemplatesChainedIntoADeepTreeStopAtTheObjectDepthLimit) {
    const fs::path dir = fs::temp_directory_path() / ("zentle_chain_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Deep");
    // Builds 120 nested objects around either a leaf or a reference to the next file. That is 240
    // levels of objects and lists plus the innermost object, which keeps each file under the
    // parser's 256.
    auto file = [&](const std::string& next) {
        std::string text;
        for (int i = 0; i < 120; ++i) text += "{\"name\": \"N\", \"children\": [";
        text += next.empty() ? "{\"name\": \"Leaf\"}" : "{\"template\": \"Deep/" + next + "\"}";
        for (int i = 0; i < 120; ++i) text += "]}";
        return text;
    };
    std::ofstream(dir / "Deep" / "a.json") << file("b");
    std::ofstream(dir / "Deep" / "b.json") << file("c");
    std::ofstream(dir / "Deep" / "c.json") << file("");
    Engine engine(EngineConfig{dir.string(), "", 1, true});
    // b and c together stay just under 256 levels of objects, so this chain must build.
    auto two = Resources::loadTemplate("Deep/b");
    ASSERT_NE(two, nullptr);
    LoadResult ok = Loader::instantiateChecked(*two, nullptr);
    EXPECT_TRUE(ok.ok()) << "242 levels are fine: " << (ok.errors.empty() ? "" : ok.errors[0]);
    // Loading a alone succeeds, since the file by itself is shallow enough; the depth of the chain
    // shows only when it is instantiated.
    auto three = Resources::loadTemplate("Deep/a");
    ASSERT_NE(three, nullptr);
    LoadResult deep = Loader::instantiateChecked(*three, nullptr);
    ASSERT_FALSE(deep.ok());
    EXPECT_NE(deep.errors[0].find("objects nested deeper than 256 levels"), std::string::npos) << deep.errors[0];
    // a and b use up 240 levels, so the limit is met inside c, and the error must name that file
    // rather than the one the load began with.
    EXPECT_NE(deep.errors[0].find("c.json"), std::string::npos) << deep.errors[0];
    Resources::clearCache();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Numbers read the same whatever the process's locale is, also while it changes under the parse
// (SDL sets it from the environment for a moment on the main thread while the first scene is
// read on another).
TEST(ValueJson, NumbersReadTheSameWhileTheProcessLocaleChanges) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
        // Having the locale is not enough; its decimal point must really be a comma, or the test
        // would prove nothing. The old locale is restored after each try.
        if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) comma = name;
        std::setlocale(LC_ALL, old.c_str());
        if (comma) break;
    }
    if (!comma) GTEST_SKIP() << "no comma-decimal locale is installed (scripts/setup generates de_DE.UTF-8)";
    std::string text = "[";
    for (int i = 0; i < 2000; ++i) text += "0.5, ";
    text += "1e-1]";
    // An ASSERT in here leaves only the lambda, not the test, so the caller has to look for
    // failures itself.
    auto check = [&](const char* when) {
        std::string error;
        const Value v = Value::parseJson(text, &error);
        ASSERT_EQ(error, "") << when;
        ASSERT_EQ(v.items().size(), 2001u) << when;
        // Wrong numbers are counted and reported once, instead of failing up to 2000 times. 0.5 is
        // exact in binary, so it can be compared with !=; a parser that stopped at the point would
        // read 0.
        int wrong = 0;
        for (size_t i = 0; i + 1 < v.items().size(); ++i) wrong += v.items()[i].asNumber() != 0.5;
        EXPECT_EQ(wrong, 0) << when;
        EXPECT_DOUBLE_EQ(v.items().back().asNumber(), 0.1) << when;
    };
    std::setlocale(LC_ALL, comma);
    check("in a comma locale");
    std::setlocale(LC_ALL, old.c_str());

    std::atomic<bool> stop{false};
    // Switches the locale back and forth without pause, so that changes fall in the middle of the
    // parses below.
    std::thread flipper([&] {
        while (!stop) {
            std::setlocale(LC_ALL, comma);
            std::setlocale(LC_ALL, "C");
        }
    });
    // Stops at the first failure but does not return: the thread must still be joined, as
    // destroying a running std::thread ends the process.
    for (int round = 0; round < 100 && !::testing::Test::HasFailure(); ++round) check("while the locale changes");
    stop = true;
    flipper.join();
    // Restored only after the join; before it, the other thread could set the locale again.
    std::setlocale(LC_ALL, old.c_str());
}
