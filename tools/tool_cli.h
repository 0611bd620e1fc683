#pragma once
// Command-line helpers of the test drivers in tools/ (the monkey, the kill test): one complaint
// format, numbers checked against their range, the --game and --assets pair checked the same way.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace zentle::tool {

/// Set by each driver before it parses: its name and usage line, printed with every complaint.
inline const char* g_name = "zentle tool";
inline const char* g_usage = "";

[[noreturn]] inline void usage(const std::string& why) {
    std::cerr << g_name << ": " << why << "\n" << g_usage << "\n";
    std::exit(2);
}

/// A whole number from lo to hi, or the usage complaint naming the option.
inline long number(const std::string& opt, const std::string& v, long lo, long hi) {
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end || errno || n < lo || n > hi)
        usage(opt + ": expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got \"" + v + "\"");
    return n;
}

/// The game must be an executable file; the assets default to the folder beside it and must hold
/// build.json.
inline void checkGameAndAssets(const std::string& game, std::string& assets) {
    namespace fs = std::filesystem;
    if (game.empty()) usage("--game is needed");
    if (::access(game.c_str(), X_OK) != 0) usage("--game " + game + ": not an executable file");
    if (assets.empty()) assets = (fs::path(game).parent_path() / "assets").string();
    if (!fs::is_regular_file(fs::path(assets) / "build.json")) usage("--assets " + assets + ": no build.json there");
}

}  // namespace zentle::tool
