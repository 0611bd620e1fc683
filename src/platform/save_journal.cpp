/*
 * Appends a line to a journal file for each begin and done call, but only when an environment
 * variable turns it on. Failures are silent, so the caller never learns that a line was not
 * written.
 */
#include "platform/save_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zentle::saveJournal {
namespace {

bool enabled() {
    // Read once, at the first call: a later change to the environment has no effect in this
    // process.
    static const bool on = [] {
        const char* v = std::getenv("ZENTLE_SAVE_JOURNAL");
        return v && std::strcmp(v, "1") == 0;
    }();
    return on;
}

void append(const std::string& dataDir, const char* what, const std::string& bytes) {
    if (!enabled() || dataDir.empty()) return;
    const std::string line = std::string(what) + " " + hash(bytes) + " " + std::to_string(bytes.size()) + "\n";
    // One write of one short line with O_APPEND: a kill never leaves half a line.
    int fd = ::open((dataDir + "/saves.journal").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // O_CREAT makes the file but not its folder, so a missing dataDir also ends here.
    if (fd < 0) return;
    ssize_t n = ::write(fd, line.data(), line.size());
    (void)n;
    ::close(fd);
}

}  // namespace

void begin(const std::string& dataDir, const std::string& bytes) { append(dataDir, "begin", bytes); }
void done(const std::string& dataDir, const std::string& bytes) { append(dataDir, "done", bytes); }

}  // namespace zentle::saveJournal
