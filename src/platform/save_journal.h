#pragma once
// A record of the preference writes, for the kill test: with ZENTLE_SAVE_JOURNAL=1 in the
// environment, every write of prefs.txt appends "begin <hash> <bytes>" to "<dataDir>/saves.journal"
// before it starts and "done <hash> <bytes>" once the file is renamed into place and the folder
// synced. The hash is FNV-1a (64 bits, hex) of the file's bytes. A process killed at any moment
// then leaves on disk the file of the last "done", or the one of a "begin" after it. Without the
// variable nothing is written.
#include <string>

namespace zentle::saveJournal {

/// FNV-1a, 64 bits, as 16 hex digits.
std::string hash(const std::string& bytes);
void begin(const std::string& dataDir, const std::string& bytes);
void done(const std::string& dataDir, const std::string& bytes);

}  // namespace zentle::saveJournal
