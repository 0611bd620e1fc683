#pragma once
// Handing something to the desktop outside the game: a link to the browser or the mail program,
// a folder to the file manager.
//
// Rules:
// - Only a game with a window starts a program ("xdg-open", the target as its one argument, never
//   through a shell). Under --headless, in tests and with no engine at all nothing is ever
//   started: the request is recorded instead, as one log line ("Launcher (headless): link ...")
//   and an entry of records(), so that a test can read what would have opened.
// - A window game records too (records() holds every request of the run, started or not).
#include <string>
#include <vector>

namespace zentle {

struct LaunchRecord {
    std::string kind;    // "link", "folder", "share"
    std::string target;  // the address, the folder, the shared file
    bool started = false;  // a program was started for it (never under --headless)
    bool operator==(const LaunchRecord&) const = default;
};

class Launcher {
public:
    /// Opens target with the desktop's opener, or only records it (see the rules above).
    static void open(const std::string& kind, const std::string& target);
    /// Records a request that no program ever opens (the desktop share sheet); logged like open()
    /// under --headless.
    static void record(const std::string& kind, const std::string& target);
    /// True when open() only records: no engine, or an engine without a window.
    static bool recordsOnly();
    static std::vector<LaunchRecord> records();
    static void clearRecords();

private:
    /// Hands target to the system: xdg-open on the desktop, a new tab in the browser. True when
    /// something was started.
    static bool startOpener(const std::string& kind, const std::string& target);
};

}  // namespace zentle
