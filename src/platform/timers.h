#pragma once
// Delayed and repeating calls. Components use their own Invoke / InvokeRepeating / CancelInvoke /
// IsInvoking (component.h), which name one of their operations; code that wants a function
// instead uses timers::after / timers::every.
//
// Rules:
// - Calls run in the engine's afterUpdate phase (after every Update, before LateUpdate), due ones
//   in the order of their due time (ties: the order they were scheduled in).
// - Game-time calls follow the scaled clock (a time scale of 0 holds them); real-time ones follow
//   the unscaled clock.
// - A repeating call runs at most once per frame, however short its interval.
// - Everything scheduled for a component is dropped when the component is destroyed; calls keep
//   running while it is disabled or its object inactive. Calls without an owner live until they
//   run (or are cancelled).
// - Cancelling or scheduling from inside a call is safe; a call scheduled during a pass runs in a
//   later frame at the earliest.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/system.h"

namespace zentle {

class Component;

struct TimerId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TimerId&) const = default;
};

namespace timers {
/// Runs fn once after `seconds`; it dies with owner (null: no owner).
TimerId after(Component* owner, float seconds, std::function<void()> fn, bool realTime = false);
/// Runs fn after `delay`, then every `interval` seconds, until cancelled or owner dies.
TimerId every(Component* owner, float delay, float interval, std::function<void()> fn, bool realTime = false);
void cancel(TimerId id);
/// Whether the call is still waiting to run (again).
bool pending(TimerId id);
}  // namespace timers

class TimerSystem : public System {
public:
    int order() const override { return 50; }
    void afterUpdate() override;

    TimerId schedule(Component* owner, std::string op, std::function<void()> fn, float delay, float interval,
                     bool repeat, bool realTime);
    /// Cancels the owner's calls of op (every op when op is null).
    void cancel(const Component* owner, const std::string* op);
    void cancel(TimerId id);
    bool pending(const Component* owner, const std::string& op) const;
    bool pending(TimerId id) const;
    size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        uint64_t id = 0;
        Handle<Component> owner;
        bool owned = false, repeat = false, realTime = false, cancelled = false;
        float interval = 0;
        double due = 0;
        std::string op;
        std::function<void()> fn;
        bool live() const { return !cancelled && (!owned || owner); }
    };
    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_due;  // scratch, reused every frame
    uint64_t m_nextId = 1;
    bool m_running = false;
};

}  // namespace zentle
