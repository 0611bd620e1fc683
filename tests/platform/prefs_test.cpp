/*
 * Checks the preference store through its public calls and through the bytes it leaves in
 * prefs.txt. Each test gets a fresh temporary directory, and most follow one path: open the store,
 * set values, close it or read the file directly, then open again and compare. Broken files are
 * written by hand to see what open() keeps, what it logs and where it puts the original. The store
 * and the log are shared by the whole process, so they are closed or cleared between steps, or one
 * step's values and lines would count in the next. The last test has a child process killed while
 * it writes.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF and control bytes as they are, so texts can be compared exactly. A file
// that cannot be opened reads as an empty string.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Matches the start of the name only, as the rest differs from file to file. The order of the
// result is whatever the directory gives.
std::vector<fs::path> corruptFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("prefs.txt.corrupt-") == 0) out.push_back(e.path());
    return out;
}

// Changes a run of values every frame, as a busy scene does, and reads the file while it does.
class BusyWriter : public Component {
public:
    std::string file;
    int frame = 0;
    // Stays true once set, so the test may look at it after any later frame.
    bool fileChangedMidFrame = false;
    void Update() override {
        ++frame;
        const std::string before = readText(file);
        // The frame number is part of each value, so all 40 change every frame: in frame 2, k5
        // becomes 205. A store that skipped unchanged values would still have work to do.
        for (int k = 0; k < 40; ++k) Prefs::setInt("k" + std::to_string(k), frame * 100 + k);
        Prefs::setString("last", "frame " + std::to_string(frame));
        // Compares the file from before the first set with the file after the last one, while
        // Update() is still running.
        fileChangedMidFrame = fileChangedMidFrame || readText(file) != before;
    }
};
ZENTLE_COMPONENT(BusyWriter)

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        std::string tmpl = (fs::temp_directory_path() / "zentle-prefs-XXXXXX").string();
        // mkdtemp puts the real name in place of the X's inside the string itself, so dir can be
        // taken from tmpl only after the call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // close() can still write changes that were held back, so it has to come before the
        // directory is removed.
        Prefs::close();
        // With an error code remove_all reports a failure instead of throwing, so cleaning up
        // cannot fail a test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Engine engine;
    fs::path dir;
};

}  // namespace

TEST_F(PrefsTest, ValuesOfEveryTypeSurviveAReopenExactly) {
    struct IntCase { const char* key; int32_t v; };
    const IntCase ints[] = {{"Coins", 25}, {"zero", 0}, {"neg", -1},
                            {"max", std::numeric_limits<int32_t>::max()},
                            {"min", std::numeric_limits<int32_t>::min()}, {"Unlock Level7", 1}};
    struct FloatCase { const char* key; float v; };
    // These values lose something if too few digits are written: a third has no exact decimal
    // form, and denorm_min is the smallest float above zero.
    const FloatCase floats[] = {{"f0.1", 0.1f}, {"f1e-7", 1e-7f}, {"f-3.5", -3.5f}, {"fbig", 3.4e38f},
                                {"ftiny", std::numeric_limits<float>::denorm_min()}, {"fthird", 1.0f / 3.0f},
                                {"ScrollPosition", 1.0f}};
    struct StringCase { const char* key; std::string v; };
    // Tabs separate the fields and line breaks end the entries, so both must be escaped inside
    // keys and values. "slash" holds a real backslash followed by an n, which must not come back
    // as a line break.
    const StringCase strings[] = {{"plain", "hello"}, {"empty", ""}, {"tabs\tin key", "a\tb"},
                                  {"lines", "one\ntwo\r\nthree"}, {"slash", "back\\slash \\n not a break"},
                                  {"utf8", "caf\xc3\xa9 \xe2\x98\x85"}, {"spaces", "  lead and trail  "}};

    ASSERT_TRUE(Prefs::open(dir.string()));
    for (auto& c : ints) Prefs::setInt(c.key, c.v);
    for (auto& c : floats) Prefs::setFloat(c.key, c.v);
    for (auto& c : strings) Prefs::setString(c.key, c.v);
    Prefs::close();
    EXPECT_EQ(Prefs::getInt("Coins", -5), -5) << "close() forgets the values";

    ASSERT_TRUE(Prefs::open(dir.string()));
    // The default is a number that no case stores, so a lost key cannot pass as a kept one.
    for (auto& c : ints) EXPECT_EQ(Prefs::getInt(c.key, 12345), c.v) << c.key;
    for (auto& c : floats) {
        float got = Prefs::getFloat(c.key, 99);
        // Compares the bits, so that even the last digit of a float has to survive the trip
        // through text.
        EXPECT_EQ(std::memcmp(&got, &c.v, sizeof got), 0) << c.key << " read back as " << got;
    }
    for (auto& c : strings) EXPECT_EQ(Prefs::getString(c.key, "?"), c.v) << c.key;

    auto all = Prefs::allKeys();
    ASSERT_EQ(all.size(), std::size(ints) + std::size(floats) + std::size(strings));
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](auto& a, auto& b) { return a.key < b.key; }));
    auto coins = std::find_if(all.begin(), all.end(), [](auto& e) { return e.key == "Coins"; });
    ASSERT_NE(coins, all.end());
    EXPECT_EQ(coins->type, "int");
    EXPECT_EQ(coins->value, "25");
    EXPECT_FALSE(fs::exists(dir / "prefs.txt.tmp")) << "the temporary file is renamed into place";
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(PrefsTest, ReadsGiveTheDefaultWhileAbsentOrOfAnotherType) {
    Prefs::inMemory();
    EXPECT_EQ(Prefs::getInt("Coins", 25), 25);
    EXPECT_FALSE(Prefs::hasKey("Coins"));
    Prefs::setFloat("ScrollPosition", 0.25f);
    EXPECT_TRUE(Prefs::hasKey("ScrollPosition"));
    // A value of another type is not converted: the key exists, yet an int read of the float gives
    // the default 7.
    EXPECT_EQ(Prefs::getInt("ScrollPosition", 7), 7);
    EXPECT_EQ(Prefs::getString("ScrollPosition", "d"), "d");
    EXPECT_FLOAT_EQ(Prefs::getFloat("ScrollPosition", 1), 0.25f);
    // A write of another type takes the key over.
    Prefs::setInt("ScrollPosition", 3);
    EXPECT_EQ(Prefs::getInt("ScrollPosition", 7), 3);
    // The old 0.25 must be gone and not kept beside the int, so the float read falls back to 1.
    EXPECT_FLOAT_EQ(Prefs::getFloat("ScrollPosition", 1), 1);
    EXPECT_EQ(Prefs::path(), "");
}

TEST_F(PrefsTest, EveryWriteIsOnDiskBeforeTheCallReturns) {
    ASSERT_TRUE(Prefs::open(dir.string()));
    Prefs::setInt("HintCount", 2);
    Prefs::setString("name", "x");
    std::vector<PrefEntry> entries;
    std::string error;
    // The file is read here while the store is still open, so the two values cannot owe their
    // place on disk to close().
    ASSERT_TRUE(Prefs::parse(readText(dir / "prefs.txt"), entries, &error)) << error;
    EXPECT_EQ(entries, (std::vector<PrefEntry>{{"HintCount", "int", "2"}, {"name", "string", "x"}}));
}

TEST_F(PrefsTest, AFileWithoutAReadableHeaderIsSetAsideWithOneLogLineAndDefaultsApply) {
    struct Case { const char* what; std::string text; const char* reason; };
    // Without a header of the known version nothing below it is used. The last case holds a
    // well-formed Coins of 40, yet the read further down must give the default 25.
    const Case cases[] = {
        {"garbage", "\x01\x02garbage", "line 1"},
        {"empty", "", "empty"},
        {"cut inside the header", "zentle-pre", "middle of the header"},
        {"another version", "zentle-prefs 2\ni\tCoins\t40\nend\t1\n", "expected the header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the case before left behind, so that exactly one file set aside can be
        // expected below.
        for (auto& p : corruptFiles(dir)) fs::remove(p);
        writeText(dir / "prefs.txt", c.text);
        Log::clear();
        // false reports the broken file, but the store is open all the same: the set and the
        // reopen below rely on it.
        EXPECT_FALSE(Prefs::open(dir.string()));
        ASSERT_EQ(Log::lines().size(), 1u);
        const std::string& line = Log::lines()[0];
        EXPECT_NE(line.find((dir / "prefs.txt").string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("defaults"), std::string::npos) << line;
        EXPECT_EQ(Prefs::getInt("Coins", 25), 25);
        auto aside = corruptFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readText(aside[0]), c.text) << "the broken file is kept as it was";
        EXPECT_FALSE(fs::exists(dir / "prefs.txt"));
        // The store works again from defaults and writes a good file.
        Prefs::setInt("Coins", 30);
        Prefs::close();
        EXPECT_TRUE(Prefs::open(dir.string()));
        EXPECT_EQ(Prefs::getInt("Coins", 25), 30);
        Prefs::close();
    }
    // A second corrupt file in the same second does not overwrite the first one set aside.
    writeText(dir / "prefs.txt", "junk");
    EXPECT_FALSE(Prefs::open(dir.string()));
    writeText(dir / "prefs.txt", "more junk");
    EXPECT_FALSE(Prefs::open(dir.string()));
    EXPECT_GE(corruptFiles(dir).size(), 2u);
}

// Damage from outside (a disk fault, a sync tool, a hand edit) costs only the lines it touched.
TEST_F(PrefsTest, ADamagedFileKeepsEveryLineThatParsesDropsTheRestByNumberAndIsSetAside) {
    const std::string head = "zentle-prefs 1\n";
    const std::string good = "i\tCoins\t40\ni\tHintCount\t3\ns\tname\tAda\n";
    struct Case {
        const char* what;
        std::string text;
        // In key order, because it is compared with allKeys() as a whole.
        std::vector<PrefEntry> kept;
        std::vector<std::string> dropped;  // each in a log line of its own
    };
    const std::vector<PrefEntry> all = {{"Coins", "int", "40"}, {"HintCount", "int", "3"}, {"name", "string", "Ada"}};
    const std::vector<PrefEntry> noCoins = {{"HintCount", "int", "3"}, {"name", "string", "Ada"}};
    // The end line counts every entry line, including those that are dropped: the comma float
    // makes it 4 although 3 are kept, and no complaint about the count is expected. Of two lines
    // with the same key the later one wins, so Coins is 40 and not 1. An entry without its line
    // break is dropped even if it parses, because the 4 in "cut inside a value" may be the start
    // of 40.
    const Case cases[] = {
        {"cut short before the end line", head + good, all, {"line 5: the end line is missing"}},
        {"cut inside the last line", head + good + "i\tZentleLevel\t1", all, {"line 5: the file ends in the middle of a line"}},
        {"cut inside a value", head + "i\tHintCount\t3\ns\tname\tAda\ni\tCoins\t4", noCoins,
         {"line 4: the file ends in the middle of a line"}},
        {"wrong count", head + good + "end\t5\n", all, {"line 5: the end line counts 5 entries but the file holds 3"}},
        {"not a number", head + "i\tCoins\t4x\ni\tHintCount\t3\ns\tname\tAda\nend\t3\n", noCoins,
         {"line 2: \"4x\" is not a 32-bit integer"}},
        {"int out of range", head + "i\tCoins\t4294967296\ni\tHintCount\t3\ns\tname\tAda\nend\t3\n", noCoins,
         {"line 2: \"4294967296\" is not a 32-bit integer"}},
        {"comma float", head + good + "f\tScrollPosition\t0,5\nend\t4\n", all, {"line 5: \"0,5\" is not a number"}},
        {"not a finite float", head + good + "f\tScrollPosition\tnan\nf\tOther\t-inf\nend\t5\n", all,
         {"line 5: \"nan\" is not a finite number", "line 6: \"-inf\" is not a finite number"}},
        {"duplicate key", head + "i\tCoins\t1\n" + good + "end\t4\n", all, {"line 2: \"Coins\" appears twice; line 3 is used"}},
        {"bad escape", head + good + "s\tnote\ta\\qb\nend\t4\n", all, {"line 5: bad escape"}},
        {"unknown type", head + "x\tCoins\t1\n" + good + "end\t4\n", all, {"line 2: unknown entry type \"x\""}},
        {"an empty line", head + "i\tCoins\t40\n\ni\tHintCount\t3\ns\tname\tAda\nend\t3\n", all, {"line 3: an empty line"}},
        {"trailing text", head + good + "end\t3\ni\tmore\t1\n", all, {"line 6: text after the end line"}},
        {"CR LF endings", "zentle-prefs 1\r\ni\tCoins\t40\r\ni\tHintCount\t3\r\ns\tname\tAda\r\nend\t3\r\n", all,
         {"CR LF"}},
        {"every entry bad", head + "i\tCoins\tx\ni\tHintCount\ty\nend\t2\n", {}, {"line 2:", "line 3:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& p : corruptFiles(dir)) fs::remove(p);
        writeText(dir / "prefs.txt", c.text);
        Log::clear();
        // false does not mean that nothing was read; the entries checked next are already in use.
        EXPECT_FALSE(Prefs::open(dir.string())) << "a damaged file is reported";
        EXPECT_EQ(Prefs::allKeys(), c.kept);
        // One line for each dropped part, in the order of the file, and then the summary as the
        // last line.
        ASSERT_EQ(Log::lines().size(), c.dropped.size() + 1) << (Log::lines().empty() ? "" : Log::lines()[0]);
        for (size_t i = 0; i < c.dropped.size(); ++i) {
            EXPECT_NE(Log::lines()[i].find((dir / "prefs.txt").string()), std::string::npos) << Log::lines()[i];
            EXPECT_NE(Log::lines()[i].find(c.dropped[i]), std::string::npos) << Log::lines()[i];
        }
        const std::string& summary = Log::lines().back();
        EXPECT_NE(summary.find("kept " + std::to_string(c.kept.size()) + " values"), std::string::npos) << summary;
        auto aside = corruptFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(summary.find(aside[0].string()), std::string::npos) << summary;
        EXPECT_EQ(readText(aside[0]), c.text) << "the damaged file is kept as it was";
        // What was kept is in a clean file already, and the next start reads it quietly.
        std::vector<PrefEntry> onDisk;
        std::string error;
        // Done before close(), so it shows that open() itself wrote the repaired file.
        ASSERT_TRUE(Prefs::parse(readText(dir / "prefs.txt"), onDisk, &error)) << error;
        EXPECT_EQ(onDisk, c.kept);
        Prefs::close();
        Log::clear();
        // The second open() returns true and logs nothing, so the same damage is not reported at
        // every start.
        EXPECT_TRUE(Prefs::open(dir.string()));
        EXPECT_EQ(Prefs::allKeys(), c.kept);
        EXPECT_TRUE(Log::lines().empty());
        Prefs::close();
    }
}

TEST_F(PrefsTest, AFrameThatChangesManyValuesWritesTheFileOnceWhenItEnds) {
    ASSERT_TRUE(Prefs::open(dir.string()));
    Prefs::setInt("before", 1);  // outside a frame: on disk at once
    ASSERT_NE(readText(dir / "prefs.txt").find("i\tbefore\t1\n"), std::string::npos);
    auto* w = engine.createObject("Writer")->add<BusyWriter>();
    w->file = (dir / "prefs.txt").string();
    // Taken after the write of "before", so the count below starts from the frames alone.
    const uint64_t writes = Prefs::diskWrites();
    for (int f = 1; f <= 3; ++f) {
        engine.step(1.0 / 60);
        SCOPED_TRACE(f);
        EXPECT_FALSE(w->fileChangedMidFrame) << "the file was written while the frame ran";
        // At the end of the frame everything it changed is on disk.
        std::vector<PrefEntry> onDisk;
        std::string error;
        ASSERT_TRUE(Prefs::parse(readText(dir / "prefs.txt"), onDisk, &error)) << error;
        // 40 numbered keys, "last", and "before" from outside the frame make 42.
        EXPECT_EQ(onDisk.size(), 42u);
        EXPECT_NE(readText(dir / "prefs.txt").find("s\tlast\tframe " + std::to_string(w->frame) + "\n"), std::string::npos);
        // Each frame makes 41 changes but may add just one to the count: after frame 3 it is
        // writes + 3.
        EXPECT_EQ(Prefs::diskWrites(), writes + static_cast<uint64_t>(f)) << "one write a frame";
    }
    // A frame that changes nothing writes nothing.
    w->setEnabled(false);
    engine.step(1.0 / 60);
    EXPECT_EQ(Prefs::diskWrites(), writes + 3);

    // Changes held by a batch that has not ended yet are written by close().
    Prefs::beginBatch();
    // Inside a batch the value stays in memory, so the file must not hold the key yet.
    Prefs::setInt("late", 7);
    EXPECT_EQ(readText(dir / "prefs.txt").find("late"), std::string::npos);
    Prefs::close();
    // The batch ends only after close(), so the 7 found on reopening must have been written by
    // close() and not by the end of the batch.
    Prefs::endBatch();
    ASSERT_TRUE(Prefs::open(dir.string()));
    EXPECT_EQ(Prefs::getInt("late", 0), 7);
}

TEST_F(PrefsTest, AFloatThatIsNotFiniteReadsAsAbsent) {
    Prefs::inMemory();
    // setFloat() takes these without complaint; it is the read that treats them as absent and
    // gives the default. A finite value written later makes the key readable again.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float v : bad) {
        Prefs::setFloat("ScrollPosition", v);
        EXPECT_EQ(Prefs::getFloat("ScrollPosition", 1), 1) << v;
    }
    Prefs::setFloat("ScrollPosition", 0.25f);
    EXPECT_EQ(Prefs::getFloat("ScrollPosition", 1), 0.25f);
}

TEST_F(PrefsTest, NumbersIgnoreACommaDecimalLocale) {
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "nl_NL.UTF-8"};
    // With a null name setlocale only asks for the current one. Its result may be overwritten by
    // the next call, so it is copied into a string.
    std::string old = std::setlocale(LC_ALL, nullptr);
    const char* found = nullptr;
    for (const char* name : candidates) {
        // A successful call also switches the locale, so the one that is found stays in force for
        // the rest of the test. The decimal point is checked because the name alone does not prove
        // a comma.
        if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            found = name;
            break;
        }
    }
    if (!found) {
        // A candidate may have been set and then turned down for its decimal point, so the old
        // locale is put back before skipping too.
        std::setlocale(LC_ALL, old.c_str());
        GTEST_SKIP() << "no comma-decimal locale is installed";
    }
    ASSERT_TRUE(Prefs::open(dir.string()));
    Prefs::setFloat("ScrollPosition", 0.5f);
    Prefs::setFloat("small", -1.25e-7f);
    Prefs::setInt("Coins", 1234567);
    Prefs::close();
    std::string text = readText(dir / "prefs.txt");
    // A number written by the rules of the locale would be 0,5 here, which the parser refuses as
    // not a number.
    EXPECT_NE(text.find("f\tScrollPosition\t0.5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("i\tCoins\t1234567\n"), std::string::npos) << text;
    ASSERT_TRUE(Prefs::open(dir.string()));
    EXPECT_EQ(Prefs::getFloat("ScrollPosition", 0), 0.5f);
    EXPECT_EQ(Prefs::getFloat("small", 0), -1.25e-7f);
    // The locale belongs to the whole process, so leaving it changed would reach into the tests
    // that run later.
    std::setlocale(LC_ALL, old.c_str());
}

// A child process writes keys as fast as it can and is killed at a random moment; the file it
// leaves must always parse and hold only values it wrote.
TEST_F(PrefsTest, AKillAtAnyMomentLeavesTheOldOrTheNewFile) {
    constexpr int kKeys = 200;
    std::mt19937 rng(12345);
    // The highest round found on disk so far.
    int rounds = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Prefs::open(dir.string());
            // The child carries on from the round on disk, so rounds grow from one attempt to the
            // next. The loop has no end of its own; the kill stops it.
            for (int32_t n = Prefs::getInt("round", 0) + 1;; ++n) {
                // Written before the values of its round, so no value on disk can belong to a
                // later round than the one stored here.
                Prefs::setInt("round", n);
                for (int k = 0; k < kKeys; ++k) {
                    // Holds both round and key: 12034 is round 12, key 34. This works because k
                    // stays below 1000.
                    int32_t v = n * 1000 + k;
                    Prefs::setInt("i" + std::to_string(k), v);
                    if (k % 10 == 0) {
                        Prefs::setFloat("f" + std::to_string(k), static_cast<float>(v) + 0.5f);
                        Prefs::setString("s" + std::to_string(k), "value " + std::to_string(v));
                    }
                }
            }
            _exit(0);
        }
        // Waits 20 to 120 milliseconds. The seed repeats the delays, but where the child stands
        // when they end differs from run to run.
        usleep(std::uniform_int_distribution<int>(20000, 120000)(rng));
        // SIGKILL cannot be caught, so the child gets no chance to finish a write or close the
        // store.
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that nothing writes the file while it is
        // checked.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        Log::clear();
        if (!fs::exists(dir / "prefs.txt")) continue;  // killed before its first write
        ASSERT_TRUE(Prefs::open(dir.string())) << (Log::lines().empty() ? "" : Log::lines()[0]);
        EXPECT_TRUE(Log::lines().empty());
        int32_t round = Prefs::getInt("round", 0);
        // Each child starts above the round it found, so a lower number would mean that an older
        // file had come back.
        EXPECT_GE(round, rounds) << "a later file never goes back";
        rounds = round;
        for (const PrefEntry& e : Prefs::allKeys()) {
            if (e.key == "round") continue;
            // The key is one letter followed by k, so the number starts at the second character.
            int k = std::atoi(e.key.c_str() + 1);
            ASSERT_LT(k, kKeys) << e.key;
            if (e.key[0] == 'i') {
                int32_t v = Prefs::getInt(e.key, -1);
                EXPECT_EQ(v % 1000, k) << e.key;
                // A value of a newer round beside an older "round" would mean that the file does
                // not show one single moment of the child's work.
                EXPECT_LE(v / 1000, round) << e.key;
            } else if (e.key[0] == 'f') {
                float f = Prefs::getFloat(e.key, -1);
                // The cast cuts off the added half: 12030.5 becomes 12030, and the remainder 30 is
                // the key.
                EXPECT_EQ(static_cast<int32_t>(f) % 1000, k) << e.key;
            } else {
                ASSERT_EQ(e.key[0], 's');
                std::string s = Prefs::getString(e.key, "");
                ASSERT_EQ(s.rfind("value ", 0), 0u) << s;
                // Skips the six characters of "value " to reach the number.
                EXPECT_EQ(std::atoi(s.c_str() + 6) % 1000, k) << e.key << " = " << s;
            }
        }
        // Closed before the next fork, so that the new child does not inherit an open store and
        // its values.
        Prefs::close();
    }
    // Without this the test would also pass if every child had been killed before its first write,
    // with nothing checked.
    EXPECT_GT(rounds, 0) << "the child never finished a write";
    EXPECT_TRUE(corruptFiles(dir).empty());
}
