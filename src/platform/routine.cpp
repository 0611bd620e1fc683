/*
 * Keeps started coroutines in a list and resumes them in two passes a frame, one after the updates
 * and one at the end of the frame. StartCoroutine hands a frame over and runs it to its first
 * wait; each wait stores its terms in the outermost routine's promise, where later passes test
 * them. Nested routines move the root's leaf, so a pass resumes the innermost one directly.
 * Entries are reached by index across a resume, because the list can grow meanwhile.
 */
#include "platform/routine.h"

#include <algorithm>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/time.h"

namespace zentle {

/// Resumes the routines of every component (see routine.h for the rules).
class RoutineSystem : public System {
public:
    ~RoutineSystem() override {
        for (auto& e : m_entries)
            if (e.root) e.root.destroy();
    }
    int order() const override { return 60; }
    void afterUpdate() override { pass(false); }
    void endOfFrame() override { pass(true); }
    uint64_t currentPass() const { return m_pass; }

    RoutineHandle start(Component* owner, Routine::Handle h) {
        const uint64_t id = m_nextId++;
        h.promise().leaf = h;
        m_entries.push_back({id, Handle<Component>(owner), h});
        resumeEntry(m_entries.size() - 1);
        return RoutineHandle(id);
    }

    // An id of 0 matches every routine of this owner. A running routine is only marked, since
    // destroying a frame while it executes is undefined; finish() drops it once control is back.
    void stop(const Component* owner, uint64_t id) {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            Entry& e = m_entries[i];
            if (!e.root || e.owner.rawUnchecked() != owner || (id && e.id != id)) continue;
            if (e.running) e.stopRequested = true;
            else drop(i);
        }
    }

    bool running(uint64_t id) const {
        for (auto& e : m_entries)
            if (e.id == id) return e.root && !e.stopRequested && ownerAlive(e);
        return false;
    }

private:
    struct Entry {
        uint64_t id = 0;
        Handle<Component> owner;
        Routine::Handle root;
        bool running = false, stopRequested = false;
    };

    // Empties the slot before destroying the frame, because destructors of its locals may start or
    // stop routines and so move the list or visit this slot. The empty slot stays until pass()
    // erases it, which keeps other indexes right.
    void drop(size_t i) {
        Routine::Handle h = m_entries[i].root;
        m_entries[i].root = {};
        m_dirty = true;
        if (h) h.destroy();
    }

    static bool ownerAlive(const Entry& e) {
        Component* c = e.owner.get();
        return c && !c->isDestroyed() && c->object().activeInHierarchy();
    }

    void resumeEntry(size_t i) {
        Routine::Handle root = m_entries[i].root;
        m_entries[i].running = true;
        auto& p = root.promise();
        p.wait = Routine::Wait::None;
        p.until = nullptr;
        ++m_depth;
        try {
            p.leaf.resume();
        } catch (...) {
            --m_depth;
            finish(i, root);
            throw;
        }
        --m_depth;
        finish(i, root);
    }

    // After a resume: the entry may have moved (routines started meanwhile) but keeps its slot.
    void finish(size_t i, Routine::Handle root) {
        Entry& e = m_entries[i];
        e.running = false;
        if (e.root != root) return;
        // The owner is checked again here because the body may have destroyed or deactivated it
        // during this resume.
        if (root.done() || e.stopRequested || !ownerAlive(e)) drop(i);
    }

    bool ready(const Routine::promise_type& p, bool endPhase) const {
        // Pass numbers decide here, not frames: awaited in pass 5 (after the updates), it is ready
        // in pass 6, the end phase of the same frame; awaited in pass 6, it holds until pass 8.
        if (p.wait == Routine::Wait::EndOfFrame) return endPhase && p.pass < m_pass;
        if (endPhase || p.frame >= Time::frameCount()) return false;
        switch (p.wait) {
            // The small tolerance lets a clock that falls just short of the due time through
            // rounding count as having reached it.
            case Routine::Wait::Seconds: return Time::time() + 1e-6 >= p.due;
            case Routine::Wait::RealSeconds: return Time::unscaledTime() + 1e-6 >= p.due;
            case Routine::Wait::Until: return !p.until || p.until();
            default: return true;
        }
    }

    void pass(bool endPhase) {
        ++m_pass;
        // The count is fixed up front: routines started during this pass have already run to their
        // first wait and are left for a later one.
        const size_t n = m_entries.size();
        for (size_t i = 0; i < n; ++i) {
            if (!m_entries[i].root || m_entries[i].running) continue;
            // Comes before ready(), so an until() condition that captures the owner is not called
            // after the owner is gone.
            if (!ownerAlive(m_entries[i])) { drop(i); continue; }
            if (!ready(m_entries[i].root.promise(), endPhase)) continue;
            resumeEntry(i);
        }
        // Erasing shifts indexes, so it waits until no resumeEntry() is still on the stack.
        if (m_dirty && m_depth == 0) {
            std::erase_if(m_entries, [](const Entry& e) { return !e.root; });
            m_dirty = false;
        }
    }

    std::vector<Entry> m_entries;
    uint64_t m_nextId = 1;
    uint64_t m_pass = 0;
    int m_depth = 0;
    bool m_dirty = false;
};

// ---- Routine -----------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_h) m_h.destroy();
        m_h = o.m_h;
        o.m_h = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_h) m_h.destroy();
}

// A finished child makes its parent the leaf again and transfers straight to it, so the parent
// goes on in the same resume. The outermost routine has no parent and returns control to
// resumeEntry().
coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        p.root->leaf = p.parent;
        return p.parent;
    }
    return coro::noop_coroutine();
}

// Each level takes over its parent's root: when A awaits B and B awaits C, all three share root A,
// whose leaf is C. The child's frame still belongs to the awaited Routine object.
coro::coroutine_handle<> Routine::Nested::await_suspend(Handle parent) noexcept {
    auto& c = child.promise();
    c.parent = parent;
    c.root = parent.promise().root;
    c.root->leaf = child;
    return child;
}

void wait::Awaiter::await_suspend(Routine::Handle h) {
    auto& root = *h.promise().root;
    root.wait = kind;
    root.frame = Time::frameCount();
    if (kind == Routine::Wait::Seconds) root.due = Time::time() + seconds;
    else if (kind == Routine::Wait::RealSeconds) root.due = Time::unscaledTime() + seconds;
    root.until = std::move(until);
    auto* sys = Engine::current() ? Engine::current()->findSystem<RoutineSystem>() : nullptr;
    root.pass = sys ? sys->currentPass() : 0;
}

bool RoutineHandle::running() const {
    if (!m_id || !Engine::current()) return false;
    auto* sys = Engine::current()->findSystem<RoutineSystem>();
    return sys && sys->running(m_id);
}

// ---- The component side ------------------------------------------------------------------------

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!routine.valid()) return {};
    if (isDestroyed() || !object().activeInHierarchy()) {
        Log::line("A routine cannot start on \"" + object().path() + "\": the object is inactive.");
        return {};  // the routine's frame goes with `routine`
    }
    return Engine::get().system<RoutineSystem>().start(this, routine.release());
}

void Component::StopCoroutine(const RoutineHandle& h) {
    // An empty handle must stop here: its id of 0 would otherwise match all of this component's
    // routines.
    if (!h) return;
    if (auto* sys = Engine::get().findSystem<RoutineSystem>()) sys->stop(this, h.id());
}

void Component::StopAllCoroutines() {
    if (auto* sys = Engine::get().findSystem<RoutineSystem>()) sys->stop(this, 0);
}

}  // namespace zentle
