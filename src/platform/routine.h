#pragma once
// Routines: C++20 coroutines owned by a component.
//
//   Routine GameController::nudge() {
//       co_await wait::seconds(2);          // game time (a time scale of 0 holds it)
//       co_await wait::realSeconds(0.01f);  // unscaled time
//       co_await wait::nextFrame();
//       co_await wait::endOfFrame();        // the endOfFrame phase of the same frame
//       co_await wait::until([this] { return ready; });
//       co_await other();                   // runs another routine to its end first
//   }
//   StartCoroutine(nudge());
//
// Rules:
// - StartCoroutine runs the body at once, up to its first wait; the engine resumes it later in the
//   afterUpdate phase (after every Update, before LateUpdate), or in the endOfFrame phase for
//   endOfFrame(). Every wait lasts at least until the next frame, except endOfFrame() awaited
//   before that phase of the current frame.
// - Before every resume the engine checks the owner: when the component has been destroyed or its
//   object is inactive, the routine is dropped (its frame destroyed, never resumed), so member
//   coroutines are safe when their component dies while they wait. The dropped frame's locals are
//   destroyed then, after the component is gone: their destructors must not reach it. Disabling the component alone
//   does not stop it. A routine cannot start on an inactive object (a log line says so).
// - A Routine that is never started destroys its frame with it. Routines are not copyable.
#include <cstdint>
#include <exception>
#include <functional>

#include "platform/coroutine.h"

namespace zentle {

class Component;

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class Wait : uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() { throw; }

        // Engine internals: the outermost routine of a chain keeps the wait and the innermost
        // routine to resume.
        promise_type* root = this;
        Handle leaf;
        Handle parent;
        Wait wait = Wait::None;
        double due = 0;
        long frame = 0;
        uint64_t pass = 0;
        std::function<bool()> until;
    };

    Routine() = default;
    explicit Routine(Handle h) : m_h(h) {}
    Routine(Routine&& o) noexcept : m_h(o.m_h) { o.m_h = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Awaiting a routine inside another runs it to its end before the outer one goes on.
    struct Nested {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Nested operator co_await() && noexcept { return Nested{m_h}; }

    bool valid() const { return static_cast<bool>(m_h); }
    /// Engine internals: hands the frame over.
    Handle release() {
        Handle h = m_h;
        m_h = {};
        return h;
    }

private:
    Handle m_h;
};

/// Names a started routine. Reads as not running once it has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : m_id(id) {}
    bool running() const;
    explicit operator bool() const { return m_id != 0; }
    uint64_t id() const { return m_id; }
    bool operator==(const RoutineHandle&) const = default;

private:
    uint64_t m_id = 0;
};

namespace wait {

struct Awaiter {
    Routine::Wait kind = Routine::Wait::NextFrame;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Game seconds (scaled clock).
inline Awaiter seconds(float s) { return {Routine::Wait::Seconds, s, {}}; }
/// Unscaled seconds: keeps counting at a time scale of 0.
inline Awaiter realSeconds(float s) { return {Routine::Wait::RealSeconds, s, {}}; }
inline Awaiter nextFrame() { return {Routine::Wait::NextFrame, 0, {}}; }
inline Awaiter endOfFrame() { return {Routine::Wait::EndOfFrame, 0, {}}; }
/// Checked once a frame (from the next frame on) until it returns true.
inline Awaiter until(std::function<bool()> condition) { return {Routine::Wait::Until, 0, std::move(condition)}; }

}  // namespace wait
}  // namespace zentle
