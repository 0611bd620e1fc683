/*
 * Keeps a book of the last 10000 requests to open something outside the game, and calls the
 * system's opener only when the current engine is not headless. open() and record() both end in
 * keep(), which appends under the book's mutex.
 */
#include "platform/services/launcher.h"

#include <mutex>

#include "platform/engine.h"
#include "platform/log.h"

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
    b.records.push_back(std::move(r));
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
    // The opener runs before keep() takes the mutex, so a slow start does not block other users of
    // the book.
    keep({kind, target, startOpener(kind, target)});
}

void Launcher::record(const std::string& kind, const std::string& target) {
    if (recordsOnly()) Log::line("Launcher (headless): " + kind + " " + target + " (recorded, nothing started)");
    keep({kind, target, false});
}

// Returns a copy made under the lock, so the caller can walk it while new requests arrive.
std::vector<LaunchRecord> Launcher::records() {
    Book& b = book();
    std::lock_guard lock(b.mutex);
    return b.records;
}

void Launcher::clearRecords() {
    Book& b = book();
    std::lock_guard lock(b.mutex);
    b.records.clear();
}

}  // namespace zentle
