/*
 * Keeps delayed and repeating calls in one list and runs the due ones in a single pass. Invoke,
 * timers::after and their repeating forms all end in schedule, which stamps a due time on the
 * chosen clock; afterUpdate then collects, sorts and runs the due entries. Cancelling only sets a
 * flag, so indices into the list hold until the erase that closes the pass.
 */
#include "platform/timers.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/value.h"

namespace zentle {
namespace {
TimerSystem& timerSystem() { return Engine::get().system<TimerSystem>(); }
double clockNow(bool realTime) { return realTime ? Time::unscaledTime() : Time::time(); }
// Accumulated frame times land a hair short of round numbers: a call due at 1 s runs on the
// 60th frame of 1/60 s.
constexpr double kEpsilon = 1e-6;
}  // namespace

// When fn is set, afterUpdate runs it and never looks at op. The due time is fixed here: a 2 s
// delay scheduled at clock 10 is due at 12.
TimerId TimerSystem::schedule(Component* owner, std::string op, std::function<void()> fn, float delay, float interval,
                              bool repeat, bool realTime) {
    Entry e;
    e.id = m_nextId++;
    e.owner.reset(owner);
    // Kept apart from the handle, so that an empty handle can be told as a dead owner rather than
    // no owner.
    e.owned = owner != nullptr;
    e.repeat = repeat;
    e.realTime = realTime;
    e.interval = std::max(0.0f, interval);
    e.due = clockNow(realTime) + std::max(0.0f, delay);
    e.op = std::move(op);
    e.fn = std::move(fn);
    const TimerId id{e.id};
    m_entries.push_back(std::move(e));
    return id;
}

void TimerSystem::cancel(const Component* owner, const std::string* op) {
    // A new component may sit at a destroyed one's address, so the handle must still be live as
    // well.
    for (auto& e : m_entries)
        if (e.owned && e.owner.rawUnchecked() == owner && e.owner && (!op || e.op == *op)) e.cancelled = true;
}

void TimerSystem::cancel(TimerId id) {
    for (auto& e : m_entries)
        if (e.id == id.value) e.cancelled = true;
}

bool TimerSystem::pending(const Component* owner, const std::string& op) const {
    for (auto& e : m_entries)
        if (e.live() && e.owned && e.owner.rawUnchecked() == owner && e.op == op) return true;
    return false;
}

bool TimerSystem::pending(TimerId id) const {
    for (auto& e : m_entries)
        if (e.id == id.value) return e.live();
    return false;
}

void TimerSystem::afterUpdate() {
    // A nested pass would clear m_due while the outer loop is still walking it.
    if (m_running) return;
    m_running = true;
    const double gameNow = Time::time(), realNow = Time::unscaledTime();
    m_due.clear();
    for (uint32_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (e.live() && e.due <= (e.realTime ? realNow : gameNow) + kEpsilon) m_due.push_back(i);
    }
    // Entries are appended and erased in order, so a stable sort keeps equal due times in
    // scheduling order.
    std::stable_sort(m_due.begin(), m_due.end(),
                     [this](uint32_t a, uint32_t b) { return m_entries[a].due < m_entries[b].due; });
    for (uint32_t i : m_due) {
        // Re-read every time: a call may have added entries (moving the vector) or cancelled this.
        if (!m_entries[i].live()) continue;
        Entry& e = m_entries[i];
        if (e.repeat) {
            const double now = e.realTime ? realNow : gameNow;
            // Due at 1.00 with interval 0.01 but run at 1.02, the next due time is 1.02, not 1.01:
            // missed runs are dropped instead of queuing up.
            e.due = std::max(e.due + e.interval, now);
        } else {
            e.cancelled = true;  // a one-shot call no longer counts as pending while it runs
        }
        if (e.fn) {
            if (e.repeat) {
                // Copied: the call may cancel itself and a later compaction must not free it mid-call.
                auto fn = e.fn;
                fn();
            } else {
                auto fn = std::move(e.fn);
                fn();
            }
        } else if (Component* c = e.owner.get()) {
            // Copied because the call may schedule, and a growing list would move the entry that
            // holds this string.
            const std::string op = e.op;
            c->call(op);
        }
    }
    // Also drops entries whose owner died before they came due.
    std::erase_if(m_entries, [](const Entry& e) { return !e.live(); });
    m_running = false;
}

namespace timers {
TimerId after(Component* owner, float seconds, std::function<void()> fn, bool realTime) {
    return timerSystem().schedule(owner, {}, std::move(fn), seconds, 0, false, realTime);
}
TimerId every(Component* owner, float delay, float interval, std::function<void()> fn, bool realTime) {
    return timerSystem().schedule(owner, {}, std::move(fn), delay, interval, true, realTime);
}
void cancel(TimerId id) { timerSystem().cancel(id); }
bool pending(TimerId id) { return timerSystem().pending(id); }
}  // namespace timers

// ---- The component side ------------------------------------------------------------------------

void Component::Invoke(const std::string& op, float delaySeconds) {
    if (isDestroyed()) return;
    timerSystem().schedule(this, op, nullptr, delaySeconds, 0, false, false);
}

void Component::InvokeRepeating(const std::string& op, float delaySeconds, float repeatSeconds) {
    if (isDestroyed()) return;
    timerSystem().schedule(this, op, nullptr, delaySeconds, repeatSeconds, true, false);
}

void Component::CancelInvoke(const std::string& op) {
    if (auto* s = Engine::get().findSystem<TimerSystem>()) s->cancel(this, &op);
}

void Component::CancelInvoke() {
    if (auto* s = Engine::get().findSystem<TimerSystem>()) s->cancel(this, nullptr);
}

bool Component::IsInvoking(const std::string& op) const {
    auto* s = Engine::get().findSystem<TimerSystem>();
    return s && s->pending(this, op);
}

}  // namespace zentle
