#pragma once
// A record of the preference writes, for the kill test: with ZENTLE_SAVE_JOURNAL=1 in the
// environment, every write of prefs.txt appends "begin <hash> <bytes>" to "<dataDir>/saves.journal"
// before it starts and "done <hash> <bytes>" once the file is renamed into place and the folder
// synced. The hash is FNV-1a (64 bits, hex) of the file's bytes. A process killed at any moment
// then leaves on disk the file of the last "done", or the one of a "begin" after it. Without the
// variable nothing is written.
#include <cstdint>
#include <cstdio>
#include <string>

namespace zentle::saveJournal {

/// FNV-1a, 64 bits, as 16 hex digits. Inline: the kill test reads the journal with it.
inline std::string hash(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}
void begin(const std::string& dataDir, const std::string& bytes);
void done(const std::string& dataDir, const std::string& bytes);

}  // namespace zentle::saveJournal
