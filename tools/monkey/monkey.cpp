// The monkey: seeded random taps, drags, flicks, held fingers, waits and back keys, played on the
// headless game over every scene of the build list and a level of every mechanic family. Each
// event is followed by "print scene", so the game's output says how many events ran and where.
// When the game quits (back on the home screen, say) it is started again on the same profile and
// the monkey goes on until the scene has had its events. A crash, a sanitizer report, a hang or an
// unexpected exit status is a finding; the script that led to it is kept for replaying.
//
// Usage: zentle_monkey --game BIN [--assets DIR] [--events N] [--seed S] [--work DIR] [--jobs J]
//                      [--only NAME]...
// Exit 0 when nothing was found, 1 with findings, 2 on bad arguments.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tool_cli.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string game, assets, work = "monkey-work";
    long events = 1000;
    uint64_t seed = 1;
    int jobs = 2;
    std::vector<std::string> only;
};

// One model of every mechanic family (see the level table): placing, multi-slot, small targets,
// sequence, record player, clear-out, sorting areas, rows, kind containers, bins, suitcase,
// drawers, cabinets (plain and with a base), key and lock, tap- and drag-rotation, challenge drag,
// challenge level, cleaning stages, keyboard then lock, wiping, scrubbing, doors, a closing
// animation and the larger brush.
const int kLevelModels[] = {0, 2, 4, 10, 12, 13, 14, 17, 19, 21, 23, 24, 27, 28, 29, 31, 33, 34, 35, 40, 42, 43, 44, 45, 46, 48};

struct Target {
    std::string name;     // "scene Home", "level 24"
    std::string scene;    // the scene of a scene target
    int model = -1;       // level model for a level target
};

struct Finding {
    std::string target, what, script, excerpt;
};

struct Result {
    Target target;
    long events = 0;
    int runs = 0;
    std::map<std::string, long> perScene;
    std::vector<Finding> findings;
};

using zentle::tool::number;
using zentle::tool::usage;

Options parse(int argc, char** argv) {
    zentle::tool::g_name = "zentle_monkey";
    zentle::tool::g_usage = "usage: zentle_monkey --game BIN [--assets DIR] [--events N] [--seed S] [--work DIR] [--jobs J] [--only NAME]...";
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
        else if (a == "--events") o.events = number(a, value(), 1, 100000000);
        else if (a == "--seed") o.seed = static_cast<uint64_t>(number(a, value(), 0, 0x7fffffffL));
        else if (a == "--jobs") o.jobs = static_cast<int>(number(a, value(), 1, 64));
        else if (a == "--only") o.only.push_back(value());
        else usage("unknown option \"" + a + "\"");
    }
    zentle::tool::checkGameAndAssets(o.game, o.assets);
    return o;
}

// The scene names of build.json ({"scenes": ["Loading", ...]}), read without a JSON library.
std::vector<std::string> buildList(const std::string& assets) {
    std::ifstream in(fs::path(assets) / "build.json");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    std::vector<std::string> out;
    size_t open = text.find('[', text.find("\"scenes\""));
    size_t close = text.find(']', open);
    if (open == std::string::npos || close == std::string::npos) return out;
    for (size_t p = open; (p = text.find('"', p + 1)) < close;) {
        size_t e = text.find('"', p + 1);
        if (e == std::string::npos || e > close) break;
        out.push_back(text.substr(p + 1, e - p - 1));
        p = e;
    }
    return out;
}

// Random events as script lines. Coordinates reach past the canvas edges now and then: drops off
// the screen are part of what players do.
class Events {
public:
    explicit Events(uint64_t seed) : m_rng(seed) {}

    std::string next() {
        std::ostringstream s;
        s.setf(std::ios::fixed);
        s.precision(3);
        int kind = pick(0, 99);
        if (kind < 38) {
            s << "tap " << x() << ' ' << y() << '\n';
        } else if (kind < 60) {
            s << "drag " << x() << ' ' << y() << ' ' << x(true) << ' ' << y(true) << ' ' << real(0.05, 0.9) << '\n';
        } else if (kind < 70) {
            // A flick: far and fast.
            s << "drag " << x() << ' ' << y() << ' ' << x(true) << ' ' << y(true) << ' ' << real(0.016, 0.07) << '\n';
        } else if (kind < 78) {
            s << "key back\n";
        } else if (kind < 86) {
            // A finger held down and wandering, released after a while.
            s << "press " << x() << ' ' << y() << '\n';
            for (int i = pick(1, 5); i > 0; --i) s << "move " << x(true) << ' ' << y(true) << '\n' << "frames " << pick(1, 20) << '\n';
            s << "release\n";
        } else if (kind < 92) {
            // A quick double tap on one spot.
            int px = x(), py = y();
            s << "tap " << px << ' ' << py << '\n' << "tap " << px << ' ' << py << '\n';
        } else if (kind < 97) {
            s << "wait " << real(0.1, 2.5) << '\n';
        } else {
            s << "frames " << pick(1, 3) << '\n' << "key back\n" << "tap " << x() << ' ' << y() << '\n';
        }
        s << "print scene\n";
        return s.str();
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }
    int x(bool offScreen = false) { return offScreen && pick(0, 9) == 0 ? pick(-300, 1380) : pick(0, 1079); }
    int y(bool offScreen = false) { return offScreen && pick(0, 9) == 0 ? pick(-300, 2220) : pick(0, 1919); }
    std::mt19937_64 m_rng;
};

std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string sanitizerExcerpt(const std::string& err) {
    static const char* marks[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "AddressSanitizer:"};
    for (const char* m : marks) {
        size_t p = err.find(m);
        if (p != std::string::npos) {
            size_t start = err.rfind('\n', p);
            start = start == std::string::npos ? 0 : start + 1;
            return err.substr(start, 2500);
        }
    }
    return "";
}

struct Run {
    int status = 0;        // raw wait status
    bool timedOut = false;
};

Run runGame(const Options& o, const std::vector<std::string>& args, const std::string& outFile, const std::string& errFile,
            double stallSeconds) {
    Run r;
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("zentle_monkey: fork");
        std::exit(2);
    }
    if (pid == 0) {
        int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setenv("ZENTLE_ASSETS", o.assets.c_str(), 1);
        setenv("ASAN_OPTIONS", "exitcode=86:detect_leaks=1:abort_on_error=0", 0);
        setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1:exitcode=87", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(o.game.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(o.game.c_str(), argv.data());
        _exit(127);
    }
    // A hang is no event finished for stallSeconds (each event prints a line); slow scenes under
    // the sanitizers are not hangs.
    auto lastProgress = std::chrono::steady_clock::now();
    std::uintmax_t lastSize = 0;
    for (;;) {
        pid_t w = waitpid(pid, &r.status, WNOHANG);
        if (w == pid) break;
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(outFile, ec);
        const auto now = std::chrono::steady_clock::now();
        if (!ec && size != lastSize) {
            lastSize = size;
            lastProgress = now;
        }
        if (std::chrono::duration<double>(now - lastProgress).count() > stallSeconds) {
            kill(pid, SIGKILL);
            waitpid(pid, &r.status, 0);
            r.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return r;
}

Result play(const Options& o, const Target& t, uint64_t seed) {
    Result res;
    res.target = t;
    std::string slug = t.name;
    std::replace(slug.begin(), slug.end(), ' ', '_');
    const fs::path dir = fs::path(o.work) / slug;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "profile");
    Events events(seed);
    int emptyRuns = 0;
    std::string lastScene = t.scene.empty() ? "Home" : t.scene;
    while (res.events < o.events) {
        ++res.runs;
        const long want = o.events - res.events;
        const std::string script = (dir / ("run" + std::to_string(res.runs) + ".txt")).string();
        {
            std::ofstream s(script);
            s << "# zentle_monkey " << t.name << ", seed " << seed << ", run " << res.runs << "\n";
            // The game starts as a player starts it (loading, then home) and goes to the scene or
            // level the way its own controls do, so that the kept objects are all there.
            if (t.model >= 0) s << "wait 2\nlevel " << t.model << "\nwait 1\n";
            else if (t.scene != "Loading") s << "wait 2\nload " << t.scene << "\nwait 1\n";
            else s << "wait 0.2\n";
            for (long i = 0; i < want; ++i) {
                // Back keys and the result screen lead out of a level or scene: open it again now
                // and then, so that most of its events are played in it.
                if (i > 0 && i % 12 == 0) {
                    if (t.model >= 0) s << "level " << t.model << "\nwait 0.5\n";
                    else if (t.scene != "Loading") s << "load " << t.scene << "\nwait 0.5\n";
                }
                s << events.next();
            }
        }
        std::vector<std::string> args = {"--headless", "--script", script, "--profile", (dir / "profile").string(),
                                         "--seed", std::to_string(seed % 100000 + 1)};
        const std::string outFile = (dir / "out.txt").string(), errFile = (dir / "err.txt").string();
        Run r = runGame(o, args, outFile, errFile, 120.0);
        // Every line the game printed is the scene after one event.
        std::istringstream out(readAll(outFile));
        long ran = 0;
        for (std::string line; std::getline(out, line);) {
            if (line.empty()) continue;
            ++ran;
            ++res.perScene[line];
            lastScene = line;
        }
        const std::string err = readAll(errFile);
        const std::string excerpt = sanitizerExcerpt(err);
        const bool exited = WIFEXITED(r.status);
        const int code = exited ? WEXITSTATUS(r.status) : -1;
        auto found = [&](const std::string& what) {
            std::string keep = (dir / ("finding" + std::to_string(res.findings.size() + 1) + ".txt")).string();
            fs::copy_file(script, keep, fs::copy_options::overwrite_existing, ec);
            fs::copy_file(errFile, keep + ".stderr", fs::copy_options::overwrite_existing, ec);
            res.findings.push_back({t.name, what + " after " + std::to_string(ran) + " events of run " + std::to_string(res.runs) +
                                                " (in " + lastScene + ")",
                                    keep, excerpt.empty() ? err.substr(err.size() > 1500 ? err.size() - 1500 : 0) : excerpt});
        };
        if (r.timedOut) found("the game hung (no event finished for 120 s; killed)");
        else if (!excerpt.empty()) found("a sanitizer report");
        else if (!exited) found(std::string("the game died of signal ") + strsignal(WTERMSIG(r.status)));
        else if (code != 0) found("the game exited with status " + std::to_string(code));
        if (!res.findings.empty() && (r.timedOut || !exited || code != 0)) {
            res.events += ran;
            break;
        }
        if (ran < want) {
            // The game quit: the event that made it quit counts too, then a fresh start.
            ++ran;
            ++res.perScene[lastScene + " (quit)"];
            emptyRuns = ran <= 1 ? emptyRuns + 1 : 0;
            if (emptyRuns >= 3) {
                found("the game quits at once on every start");
                res.events += ran;
                break;
            }
        }
        res.events += ran;
    }
    return res;
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    std::vector<Target> targets;
    for (const std::string& s : buildList(o.assets)) targets.push_back({"scene " + s, s, -1});
    for (int m : kLevelModels) targets.push_back({"level " + std::to_string(m), "", m});
    if (!o.only.empty()) {
        std::erase_if(targets, [&](const Target& t) { return std::find(o.only.begin(), o.only.end(), t.name) == o.only.end(); });
        if (targets.empty()) usage("--only matches nothing (names are \"scene Home\", \"level 24\", ...)");
    }
    fs::create_directories(o.work);
    std::cout << "zentle_monkey: " << targets.size() << " scenes and levels, " << o.events << " events each, seed " << o.seed
              << ", " << o.jobs << " at a time" << std::endl;

    std::vector<Result> results(targets.size());
    std::vector<std::thread> pool;
    std::atomic<size_t> nextIndex{0};
    std::mutex printing;
    for (int j = 0; j < o.jobs; ++j)
        pool.emplace_back([&] {
            for (size_t i; (i = nextIndex++) < targets.size();) {
                results[i] = play(o, targets[i], o.seed * 1000003u + i);
                std::lock_guard lock(printing);
                const Result& r = results[i];
                std::cout << "  " << r.target.name << ": " << r.events << " events in " << r.runs << " run"
                          << (r.runs == 1 ? "" : "s") << " (";
                bool first = true;
                for (auto& [scene, n] : r.perScene) std::cout << (first ? "" : ", ") << scene << ' ' << n, first = false;
                std::cout << ")" << (r.findings.empty() ? "" : " FOUND " + std::to_string(r.findings.size())) << std::endl;
            }
        });
    for (auto& t : pool) t.join();

    std::map<std::string, long> total;
    long all = 0;
    std::vector<Finding> findings;
    for (const Result& r : results) {
        for (auto& [scene, n] : r.perScene) total[scene] += n;
        all += r.events;
        findings.insert(findings.end(), r.findings.begin(), r.findings.end());
    }
    std::cout << "events per scene the game was in:";
    for (auto& [scene, n] : total) std::cout << "\n  " << scene << ": " << n;
    std::cout << "\n" << all << " events, " << findings.size() << " findings" << std::endl;
    for (const Finding& f : findings)
        std::cout << "FINDING " << f.target << ": " << f.what << "\n  replay: " << f.script << "\n" << f.excerpt << "\n";
    return findings.empty() ? 0 : 1;
}
