// The kill test: starts the headless game on one profile again and again, lets it play (levels
// opened and solved, settings and random taps), and kills it with SIGKILL at a random moment.
// After every kill the preference file on disk must be exactly one the game finished writing: the
// game keeps a journal of its writes (ZENTLE_SAVE_JOURNAL=1, see platform/save_journal.h), and the
// file must be the one of the last completed write, or, when the kill landed inside a write, the
// one being written. A missing file after a write completed, a file set aside as corrupt, or any
// other content is a failure.
//
// Usage: zentle_killtest --game BIN [--assets DIR] [--kills N] [--seed S] [--work DIR]
//                        [--min-ms MS] [--max-ms MS]
// Exit 0 when every kill left the last committed state, 1 otherwise, 2 on bad arguments.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/save_journal.h"
#include "tool_cli.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string game, assets, work = "killtest-work";
    long kills = 50;
    uint64_t seed = 1;
    long minMs = 100, maxMs = 1000;
};

using zentle::tool::number;
using zentle::tool::usage;

Options parse(int argc, char** argv) {
    zentle::tool::g_name = "zentle_killtest";
    zentle::tool::g_usage = "usage: zentle_killtest --game BIN [--assets DIR] [--kills N] [--seed S] [--work DIR] [--min-ms MS] [--max-ms MS]";
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(a + ": expected a value");
            return argv[++i];
        };
        if (a == "--game") o.game = value();
        else if (a == "--assets") o.assets = value();
        else if (a == "--work") o.work = value();
        else if (a == "--kills") o.kills = number(a, value(), 1, 10000000);
        else if (a == "--seed") o.seed = static_cast<uint64_t>(number(a, value(), 0, 0x7fffffffL));
        else if (a == "--min-ms") o.minMs = number(a, value(), 0, 600000);
        else if (a == "--max-ms") o.maxMs = number(a, value(), 1, 600000);
        else usage("unknown option \"" + a + "\"");
    }
    zentle::tool::checkGameAndAssets(o.game, o.assets);
    if (o.minMs >= o.maxMs) usage("--min-ms must be below --max-ms");
    return o;
}

// The very hash the game's journal writes.
using zentle::saveJournal::hash;

bool readFile(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// What one round plays: levels opened and solved, the home screen's buttons and stray taps.
std::string playScript(std::mt19937_64& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::ostringstream s;
    s << "wait 1.5\n";
    for (int i = 0; i < 40; ++i) {
        switch (pick(0, 5)) {
            case 0:
            case 1:
            case 2: s << "level " << pick(0, 50) << "\nsolve 90\nwait 0.5\n"; break;
            case 3: s << "key back\nwait 0.3\ntap " << pick(0, 1079) << ' ' << pick(0, 1919) << "\n"; break;
            case 4: s << "load Home\nwait 0.5\ntap " << pick(100, 980) << ' ' << pick(1500, 1900) << "\nwait 0.2\n"; break;
            default: s << "tap " << pick(0, 1079) << ' ' << pick(0, 1919) << "\nwait 0.1\n"; break;
        }
    }
    return s.str();
}

struct JournalState {
    std::string committed = "absent";  // hash on disk after the last completed write
    std::string pending;               // a write begun after it, if any
    long commits = 0;
};

// Reads the journal's lines from offset on; returns the new offset (after the last whole line).
size_t readJournal(const fs::path& file, size_t offset, JournalState& st, std::string* bad) {
    std::string text;
    if (!readFile(file, text) || text.size() <= offset) return offset;
    size_t end = text.rfind('\n');
    if (end == std::string::npos || end < offset) return offset;
    std::istringstream in(text.substr(offset, end + 1 - offset));
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string what, h, bytes;
        w >> what >> h >> bytes;
        if (what == "begin" && h.size() == 16) {
            st.pending = h;
        } else if (what == "done" && h.size() == 16) {
            st.committed = h;
            st.pending.clear();
            ++st.commits;
        } else if (bad) {
            *bad = "unreadable journal line \"" + line + "\"";
        }
    }
    return end + 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    const fs::path work = o.work, profile = work / "profile", journal = profile / "saves.journal";
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(profile);
    std::mt19937_64 rng(o.seed);
    JournalState st;
    std::set<std::string> setAside;  // files set aside as corrupt, each reported once
    size_t offset = 0;
    long kills = 0, inWrite = 0, newFileKept = 0, exitedEarly = 0, failures = 0, killFailures = 0, rounds = 0;
    const auto started = std::chrono::steady_clock::now();

    while (kills < o.kills) {
        ++rounds;
        if (rounds > 3 * o.kills + 20) {
            std::cout << "zentle_killtest: the game keeps ending before it is killed (" << exitedEarly
                      << " rounds); see " << (work / "round.err") << "\n";
            return 1;
        }
        const fs::path script = work / "round.txt";
        {
            std::ofstream s(script);
            s << playScript(rng);
        }
        const long delayMs = std::uniform_int_distribution<long>(o.minMs, o.maxMs)(rng);
        pid_t pid = fork();
        if (pid < 0) {
            std::perror("zentle_killtest: fork");
            return 2;
        }
        if (pid == 0) {
            int out = ::open("/dev/null", O_WRONLY);
            int err = ::open((work / "round.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0) _exit(127);
            dup2(out, 1);
            dup2(err, 2);
            setenv("ZENTLE_SAVE_JOURNAL", "1", 1);
            setenv("ZENTLE_ASSETS", o.assets.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            const std::string seed = std::to_string(rounds);
            execl(o.game.c_str(), o.game.c_str(), "--headless", "--script", script.c_str(), "--profile", profile.c_str(),
                  "--seed", seed.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Sleep in small steps so that a game that ends early is noticed.
        int status = 0;
        bool ended = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 127) {
            std::cout << "zentle_killtest: cannot start " << o.game << "\n";
            return 2;
        }

        std::string bad;
        offset = readJournal(journal, offset, st, &bad);
        // Cut a half-written last line off, so that the next run starts on a fresh line.
        if (fs::exists(journal) && fs::file_size(journal) > offset) fs::resize_file(journal, offset, ec);
        std::string bytes;
        const std::string onDisk = readFile(profile / "prefs.txt", bytes) ? hash(bytes) : "absent";
        std::string problem = bad;
        if (onDisk != st.committed && (st.pending.empty() || onDisk != st.pending))
            problem = "prefs.txt is " + (onDisk == "absent" ? std::string("missing") : "content " + onDisk) +
                      ", the last completed write was " + st.committed +
                      (st.pending.empty() ? "" : " and the one begun after it " + st.pending);
        for (auto& e : fs::directory_iterator(profile, ec)) {
            const std::string name = e.path().filename().string();
            if (name.find("corrupt") != std::string::npos && setAside.insert(name).second)
                problem = "the game set " + name + " aside";
        }

        if (ended) {
            ++exitedEarly;
        } else {
            ++kills;
            if (!st.pending.empty()) {
                ++inWrite;
                if (onDisk == st.pending) ++newFileKept;
            }
        }
        if (!problem.empty()) {
            ++failures;
            if (!ended) ++killFailures;
            std::cout << "FAIL after round " << rounds << (ended ? " (the game had ended)" : " (killed after " + std::to_string(delayMs) + " ms)")
                      << ": " << problem << "\n";
            fs::copy_file(profile / "prefs.txt", work / ("prefs.txt.round" + std::to_string(rounds)), fs::copy_options::overwrite_existing, ec);
            if (failures >= 5) break;
        }
        // Whatever is on disk now is what the next run starts from.
        st.committed = onDisk;
        st.pending.clear();
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "zentle_killtest: " << kills << " kills, " << (kills - killFailures) << " survived, "
              << failures << " failed; " << st.commits << " completed writes; " << inWrite
              << " kills landed inside a write (" << newFileKept << " of them kept the new file); " << exitedEarly
              << " rounds ended before the kill; " << static_cast<long>(secs) << " s" << std::endl;
    if (st.commits == 0) {
        std::cout << "zentle_killtest: the game never completed a write (is ZENTLE_SAVE_JOURNAL honoured?)\n";
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
