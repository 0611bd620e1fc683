// The headless verb "memory": prints the process's resident memory now and its peak so far, in
// MB, as the kernel counts them (VmRSS, VmHWM), and what the textures hold of it. The session benchmark reads it to compare Home
// after a long session with a fresh Home.
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/backend/script_verbs.h"
#include "platform/texture.h"

namespace zentle {
namespace {

// Kilobytes of one "Name:   1234 kB" line of /proc/self/status; -1 when it cannot be read.
long statusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream s(line.substr(field.size() + 1));
            long kb = -1;
            s >> kb;
            return kb;
        }
    return -1;
}

std::string mb(long kb) {
    if (kb < 0) return "?";
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(1);
    s << double(kb) / 1024.0;
    return s.str();
}

const bool kMemoryVerb = ScriptVerbs::add(
    "memory",
    [](ScriptCall& c) {
        const Texture::Census t = Texture::census();
        c.host.out() << "memory: now " << mb(statusKb("VmRSS")) << " MB, peak " << mb(statusKb("VmHWM")) << " MB; "
                     << t.textures << " textures, " << mb(long(t.residentBytes / 1024)) << " MB of pixels in memory ("
                     << mb(long(t.keptBytes / 1024)) << " MB kept for the game's own use), "
                     << mb(long(t.packedBytes / 1024)) << " MB of their files to decode them from\n";
        c.host.out().flush();
        return ScriptResult::ok();
    },
    [](const std::vector<std::string>& a, const std::string&) -> std::string {
        return a.empty() ? "" : "memory takes no arguments";
    });

}  // namespace
}  // namespace zentle
