/*
 * Records each event twice: in memory through m_events, and through the virtual send(), which here
 * appends a text line to a log in the device's data folder. Both event calls fill an
 * AnalyticsEvent and take this same path, and the line format comes from AnalyticsEvent::line().
 */
#include "platform/services/analytics.h"

#include <cstdio>
#include <filesystem>

#include "platform/log.h"
#include "platform/services/device.h"

namespace zentle {
namespace {

std::unique_ptr<Analytics>& slot() {
    static std::unique_ptr<Analytics> a;
    return a;
}

// Keeps the log file's lines one per event whatever the event text holds.
std::string oneLine(const std::string& s) {
    std::string out;
    // Tabs are replaced too because line() separates its fields with them: "a\tb" becomes "a b",
    // so a name cannot add a field.
    for (char c : s) out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    return out;
}

}  // namespace

const char* Analytics::statusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    return "Start";
}

std::string AnalyticsEvent::line() const {
    if (kind == Kind::Design) return "design\t" + oneLine(name);
    return std::string("progression\t") + Analytics::statusName(status) + "\t" + oneLine(name) + "\t" +
           std::to_string(score);
}

Analytics& Analytics::get() {
    if (!slot()) slot() = std::make_unique<Analytics>();
    return *slot();
}

void Analytics::set(std::unique_ptr<Analytics> a) { slot() = std::move(a); }

void Analytics::designEvent(const std::string& event) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Design;
    e.name = event;
    // Stored before sending, so events() holds the event even when the file cannot be written.
    m_events.push_back(e);
    send(e);
}

void Analytics::progressionEvent(ProgressionStatus status, const std::string& name, int score) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Progression;
    e.status = status;
    e.name = name;
    e.score = score;
    m_events.push_back(e);
    send(e);
}

void Analytics::send(const AnalyticsEvent& e) {
    std::string dir = Device::get().dataDir();
    // With no data folder the event stays in memory only, without a log line.
    if (dir.empty()) return;
    std::string file = (std::filesystem::path(dir) / "analytics.log").string();
    std::FILE* f = std::fopen(file.c_str(), "a");
    if (!f) {
        // Static, so a folder that refuses writes gives one log line per run, not one per event.
        static bool told = false;
        if (!told) Log::line("Analytics: cannot append to " + file);
        told = true;
        return;
    }
    // The file is opened and closed for each event, so nothing waits in a buffer between events.
    std::string text = e.line() + "\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

}  // namespace zentle
