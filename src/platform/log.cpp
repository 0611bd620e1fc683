/*
 * Sends each logged line to memory, stderr and an optional file, all held in one shared state
 * built on first use, so logging needs no set-up call.
 */
#include "platform/log.h"

#include <cstdio>

namespace zentle {
namespace {
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
    std::FILE* file = nullptr;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::line(const std::string& text) {
    auto& s = state();
    // At 20001 lines the oldest 10000 go in one step, which bounds memory without shifting the
    // vector on every call.
    if (s.lines.size() > 20000) s.lines.erase(s.lines.begin(), s.lines.begin() + 10000);
    s.lines.push_back(text);
    if (s.echo) std::fprintf(stderr, "%s\n", text.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", text.c_str());
        // Flushed at once, so lines already written survive a crash.
        std::fflush(s.file);
    }
}

const std::vector<std::string>& Log::lines() { return state().lines; }
void Log::clear() { state().lines.clear(); }
bool Log::contains(const std::string& fragment) {
    for (auto& l : state().lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
void Log::setEcho(bool on) { state().echo = on; }
void Log::setFile(const std::string& path) {
    auto& s = state();
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

}  // namespace zentle
