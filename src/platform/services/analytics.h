#pragma once
// The analytics service: design events (a text) and progression events (start, complete or fail
// of a named level, with a score). Every implementation keeps the events of this run in memory
// (events()); the desktop one also appends one line per event to "<dataDir>/analytics.log":
//   design<TAB><event>
//   progression<TAB>Start|Complete|Fail<TAB><name><TAB><score>
// Events sent before initialize() are kept and written too.
#include <memory>
#include <string>
#include <vector>

namespace zentle {

enum class ProgressionStatus { Start, Complete, Fail };

struct AnalyticsEvent {
    enum class Kind { Design, Progression };
    Kind kind = Kind::Design;
    std::string name;
    ProgressionStatus status = ProgressionStatus::Start;
    int score = 0;
    /// The event's line in the log file (without the line break).
    std::string line() const;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    static Analytics& get();
    /// Installs an implementation (tests); null restores the desktop one.
    static void set(std::unique_ptr<Analytics> a);
    static const char* statusName(ProgressionStatus s);

    virtual void initialize() { m_initialized = true; }
    bool initialized() const { return m_initialized; }
    void designEvent(const std::string& event);
    void progressionEvent(ProgressionStatus status, const std::string& name, int score);
    /// Every event sent through this instance, in order.
    const std::vector<AnalyticsEvent>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }

protected:
    /// Delivers one event (the desktop writes its line to the log file).
    virtual void send(const AnalyticsEvent& e);

private:
    bool m_initialized = false;
    std::vector<AnalyticsEvent> m_events;
};

}  // namespace zentle
