/*
 * Turns the words of a command line into a CommandLine in one pass, then checks that the options
 * fit together. Each option is matched and its value tested on the spot, so the first bad word
 * ends the parse with its message. Rules that involve two options, such as --script with
 * --headless, wait until the pass is over, which lets options come in any order.
 */
#include "app/command_line.h"

#include <charconv>
#include <string>

#include "platform/screen.h"

namespace zentle {
namespace {
// Shared by parseSize, the --size error and the usage text, so that the three agree.
constexpr int kMaxSide = 16384;

// Splits at the first 'x': "540x960" gives 540 and 960, while "1x2x3" fails because "2x3" is not a
// whole number. w may already be changed when h turns out bad, so the results count only on true.
bool parseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    auto num = [](const std::string& t, int& v) {
        // from_chars stops at the first character it cannot use; comparing p with the end refuses
        // trailing text such as "540px".
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        return ec == std::errc() && p == t.data() + t.size() && v > 0 && v <= kMaxSide;
    };
    return num(s.substr(0, x), w) && num(s.substr(x + 1), h);
}
}  // namespace

std::string usageText() {
    return "usage:\n"
           "  zentle [--profile DIR] [--seed N] [--size WxH] [--scene NAME] [--safe-area X,Y,W,H]\n"
           "      play in a window (default size 540x960)\n"
           "  zentle --headless --script FILE [--profile DIR] [--seed N] [--size WxH] [--scene NAME]\n"
           "      run the game on a fixed 60 Hz clock, driven by a script\n"
           "  zentle --help | --version\n"
           "\n"
           "  --profile DIR   the data folder (preferences, log, saved pictures);\n"
           "                  default: the platform's per-user folder\n"
           "  --seed N        seed of the game's random numbers (0 = from the clock)\n"
           "  --size WxH      window size in pixels (headless: the size screenshots are\n"
           "                  rendered at); default 540x960, each side 1.." + std::to_string(kMaxSide) + "\n"
           "  --scene NAME    start in this scene instead of build index 0\n"
           "  --safe-area X,Y,W,H\n"
           "                  pretend the screen has a notch or rounded corners: only this\n"
           "                  rectangle of the window (pixels, origin bottom-left) is safe for\n"
           "                  controls, as on a phone; default the whole window\n"
           "  --record FILE   (window) write what the player does as a headless script\n"
           "\n"
           "  A value may also follow '=' (--size=540x960). A value that starts with \"--\" is\n"
           "  read as the next option, not as the value; write --profile=--odd-name for that.\n";
}

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string* error) {
    // Starts from the defaults, so nothing from an earlier parse survives. After a failure out may
    // hold the options read so far.
    out = CommandLine{};
    bool headless = false, help = false, version = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string opt = args[i], value;
        bool inlineValue = false;
        // Only a word that starts with "--" is split, at its first '=': "--profile=a=b" gives the
        // value "a=b".
        if (opt.rfind("--", 0) == 0) {
            if (size_t eq = opt.find('='); eq != std::string::npos) {
                value = opt.substr(eq + 1);
                opt = opt.substr(0, eq);
                inlineValue = true;
            }
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            // The next word being another option means this one's value was left out:
            // "--profile --headless" must not make a folder named "--headless".
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                *error = opt + ": expected a value after it";
                return false;
            }
            // Moving i on keeps the loop from reading the value as an option. A single dash gets
            // through here: "--seed -1" reaches the number test, which refuses it.
            value = args[++i];
            return true;
        };
        auto flag = [&](bool& f) {
            if (inlineValue) {
                *error = opt + ": takes no value";
                return false;
            }
            f = true;
            return true;
        };
        if (opt == "--help" || opt == "-h") {
            if (!flag(help)) return false;
        } else if (opt == "--version") {
            if (!flag(version)) return false;
        } else if (opt == "--headless") {
            if (!flag(headless)) return false;
        } else if (opt == "--profile") {
            if (!takeValue()) return false;
            // The comma operator stores the message and then yields false; later checks use the
            // same form. An empty value comes from "--profile=" or an empty word.
            if (value.empty()) return *error = "--profile: expected a folder", false;
            out.options.profileDir = value;
        } else if (opt == "--seed") {
            if (!takeValue()) return false;
            uint64_t seed = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            // A minus sign or a number above the 64-bit range makes from_chars report an error, so
            // neither wraps round to another seed.
            if (value.empty() || ec != std::errc() || p != value.data() + value.size())
                return *error = "--seed: expected a whole number 0..18446744073709551615, got \"" + value + "\"", false;
            out.options.seed = seed;
        } else if (opt == "--size") {
            if (!takeValue()) return false;
            if (!parseSize(value, out.options.width, out.options.height))
                return *error = "--size: expected WxH with W and H in 1.." + std::to_string(kMaxSide) + ", got \"" +
                                value + "\"",
                       false;
            out.options.sizeGiven = true;
        } else if (opt == "--scene") {
            if (!takeValue()) return false;
            // A name may contain slashes but not begin with one, and two dots in a row are refused
            // even in "a..b". The empty test comes first because value[0] is read last.
            if (value.empty() || value.find("..") != std::string::npos || value[0] == '/')
                return *error = "--scene: expected a scene name, got \"" + value + "\"", false;
            out.options.scene = value;
        } else if (opt == "--script") {
            if (!takeValue()) return false;
            if (value.empty()) return *error = "--script: expected a file", false;
            out.script = value;
        } else if (opt == "--record") {
            if (!takeValue()) return false;
            if (value.empty()) return *error = "--record: expected a file", false;
            out.options.recordFile = value;
        } else if (opt == "--safe-area") {
            if (!takeValue()) return false;
            std::string why;
            auto r = Screen::parseRect(value, &why);
            if (!r) return *error = "--safe-area: " + why, false;
            out.options.safeArea = r;
        } else {
            *error = "unknown argument \"" + args[i] + "\"";
            return false;
        }
    }
    // Help and version win over the combination rules below, so "--help --script a" prints the
    // usage. A bad option beside them was already refused in the loop.
    if (help) {
        out.mode = CommandLine::Mode::Help;
        return true;
    }
    if (version) {
        out.mode = CommandLine::Mode::Version;
        return true;
    }
    if (headless && out.script.empty()) return *error = "--headless needs --script FILE", false;
    if (!headless && !out.script.empty()) return *error = "--script needs --headless", false;
    if (headless && !out.options.recordFile.empty())
        return *error = "--record: records a session in a window; it does not go with --headless", false;
    out.mode = headless ? CommandLine::Mode::Headless : CommandLine::Mode::Play;
    out.options.headless = headless;
    return true;
}

}  // namespace zentle
