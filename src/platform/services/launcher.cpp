/*
 * Hands targets to the desktop's opener and keeps a book of the requests. open() asks
 * recordsOnly() first, starts xdg-open only when there is a windowed engine, and then files the
 * outcome through keep(). The book is shared by the whole process, and its mutex guards each
 * access.
 */
#include "platform/services/launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/engine.h"
#include "platform/log.h"

extern char** environ;

namespace zentle {
namespace {

struct Book {
    std::mutex mutex;
    std::vector<LaunchRecord> records;
};

Book& book() {
    static Book b;
    return b;
}

void keep(LaunchRecord r) {
    Book& b = book();
    std::lock_guard lock(b.mutex);
    // A runaway caller must not grow the book without end.
    if (b.records.size() >= 10000) b.records.erase(b.records.begin());
    // At 10000 records the oldest has just been dropped, so the book never grows past that number.
    b.records.push_back(std::move(r));
}

bool startXdgOpen(const std::string& kind, const std::string& target) {
    // argv goes straight to exec: the target is one argument, never read by a shell.
    std::string prog = "xdg-open";
    // argv needs writable characters, so the strings are copied; both copies must live until the
    // spawn call returns.
    std::string arg = target;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not in errno. Zero means the program was started,
    // not that it managed to open the target.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::line("Cannot open the " + kind + " " + target + ": xdg-open " +
                  (rc == ENOENT ? std::string("is not installed") : std::strerror(rc)));
        return false;
    }
    // Reap it without blocking the game.
    std::thread([pid] {
        int status = 0;
        // An interrupted wait is repeated, since giving up would leave the ended child as a
        // zombie. The exit status is not used.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

}  // namespace

bool Launcher::recordsOnly() {
    const Engine* e = Engine::current();
    return !e || e->config().headless;
}

void Launcher::open(const std::string& kind, const std::string& target) {
    if (recordsOnly()) {
        Log::line("Launcher (headless): " + kind + " " + target + " (recorded, nothing started)");
        keep({kind, target, false});
        return;
    }
    // The argument is evaluated before keep() takes the mutex, so the lock is not held while the
    // program starts.
    keep({kind, target, startXdgOpen(kind, target)});
}

void Launcher::record(const std::string& kind, const std::string& target) {
    if (recordsOnly()) Log::line("Launcher (headless): " + kind + " " + target + " (recorded, nothing started)");
    keep({kind, target, false});
}

std::vector<LaunchRecord> Launcher::records() {
    Book& b = book();
    std::lock_guard lock(b.mutex);
    // The copy is made before the lock is released, so the caller can read it while other requests
    // are filed.
    return b.records;
}

void Launcher::clearRecords() {
    Book& b = book();
    std::lock_guard lock(b.mutex);
    b.records.clear();
}

}  // namespace zentle
