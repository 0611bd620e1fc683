#pragma once
// The level solver behind the script verb "solve": a finger that plays the level on screen the
// way a player would. Each family of mechanics adds its own step: a function that looks at the
// level, makes the moves it can with the finger only, and says whether it moved anything. The
// solver keeps calling every step until the result screen shows or the time runs out.
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "platform/backend/script_verbs.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui/event_system.h"

namespace zentle {

class GameController;

namespace solve {

inline constexpr int kFramesBetween = 4;

/// Whether the topmost hit at p is part of the transition canvas (its skip tab sliding over the
/// level, the loading cover, the result screen): a press there would not reach the level.
inline bool overlayAt(Vec2 p) {
    for (Object* o = Engine::get().system<EventSystem>().raycast(p); o; o = o->parent())
        if (!o->parent()) return o->name == "TransitionCanvas";
    return false;
}

/// Drives the finger and counts the frames against the time allowed.
class Player {
public:
    Player(ScriptHost& host, float seconds)
        : m_host(host), m_budget(static_cast<long>(std::lround(seconds * 60.0f))) {}

    /// The finger itself, for moves along a path of one's own (advance with frames()).
    ScriptHost& host() { return m_host; }
    bool outOfTime() const { return m_frames >= m_budget || Engine::get().quitRequested(); }
    void frames(int n) {
        m_host.advanceFrames(n);
        m_frames += n;
    }
    /// A drag over 0.3 s; an item that already lies on its drop point (a rejected drop) is
    /// taken away and brought back, so that the drag really begins. Nothing is pressed while the
    /// transition canvas covers either end; the finger is lifted only once it has moved off the
    /// drop point.
    void drag(Vec2 from, Vec2 to) {
        if (!waitClear(from, to)) return;
        m_host.pointer(PointerPhase::Down, from);
        frames(1);
        std::vector<Vec2> path;
        if (Vec2::distance(from, to) < 40) path.push_back(from + Vec2{0, from.y > 960 ? -120.f : 120.f});
        path.push_back(to);
        Vec2 at = from;
        for (Vec2 next : path) {
            for (int i = 1; i <= 18; ++i) {
                m_host.pointer(PointerPhase::Move, Vec2::lerp(at, next, float(i) / 18.f));
                frames(1);
            }
            at = next;
        }
        waitClear(to);
        m_host.pointer(PointerPhase::Up, to);
        frames(1 + kFramesBetween);
    }
    /// A tap, once nothing of the transition canvas lies over p (skipped when it stays).
    void tap(Vec2 p) {
        if (!waitClear(p)) return;
        m_host.tap(p);
        m_frames += 2;
        frames(kFramesBetween);
    }
    /// Press at from, slide to to over 0.3 s, keep holding for hold seconds, release; pressed
    /// only where the transition canvas is not in the way.
    void hold(Vec2 from, Vec2 to, float seconds) {
        if (!waitClear(from)) return;
        m_host.pointer(PointerPhase::Down, from);
        frames(1);
        for (int i = 1; i <= 18; ++i) {
            m_host.pointer(PointerPhase::Move, Vec2::lerp(from, to, float(i) / 18.f));
            frames(1);
        }
        frames(static_cast<int>(std::lround(seconds * 60.f)));
        waitClear(to);
        m_host.pointer(PointerPhase::Up, to);
        frames(1 + kFramesBetween);
    }
    /// Waits (frames) until no part of the transition canvas lies over p or q; false when it
    /// stays until the time runs out or the level is over (then press nothing: the result
    /// screen's buttons lie there). For gestures of one's own, before each press and release.
    bool waitClear(Vec2 p, std::optional<Vec2> q = std::nullopt) {
        auto clear = [&] { return !overlayAt(p) && !(q && overlayAt(*q)); };
        while (!clear()) {
            if (outOfTime() || (m_stop && m_stop())) return false;
            frames(1);
        }
        return true;
    }
    /// What ends every wait early (the level being over); set by the solver.
    void setStop(std::function<bool()> stop) { m_stop = std::move(stop); }

    /// Waits until done() or the time runs out; true when done.
    template <class F>
    bool waitFor(F done, float maxSeconds = std::numeric_limits<float>::max()) {
        long left = maxSeconds >= 1e6f ? std::numeric_limits<long>::max() : std::lround(maxSeconds * 60.f);
        while (!done()) {
            if (outOfTime() || left-- <= 0) return false;
            frames(1);
        }
        return true;
    }

private:
    ScriptHost& m_host;
    long m_budget;
    long m_frames = 0;
    std::function<bool()> m_stop;
};

inline bool alive(const Object* o) { return o && !o->pendingDestroy() && o->activeInHierarchy(); }

/// The object that would take a press at p (the nearest pointer-down handler above the hit).
inline Object* pressTaker(Vec2 p) {
    Object* hit = Engine::get().system<EventSystem>().raycast(p);
    return hit ? EventSystem::handlerFor<IPointerDownHandler>(hit) : nullptr;
}
inline Object* dragTaker(Vec2 p) {
    Object* hit = Engine::get().system<EventSystem>().raycast(p);
    return hit ? EventSystem::handlerFor<IDragHandler>(hit) : nullptr;
}

/// A point of o that a press would reach o at: its centre when nothing lies over it, else the
/// first free point of a 5 x 5 grid over its rectangle; when none reaches o, the centre, or the
/// first grid point the transition canvas leaves free if it covers the centre.
template <class Taker>
std::optional<Vec2> grabPoint(const Object& o, Taker taker) {
    auto centre = screenCentreOf(o);
    if (!centre) return std::nullopt;
    auto reaches = [&](Vec2 p) {
        for (Object* t = taker(p); t; t = t->parent())
            if (t == &o) return true;
        return false;
    };
    if (reaches(*centre) || !o.rect()) return centre;
    Vec3 c[4];
    o.rect()->worldCorners(c);
    auto gridPoint = [&](int i, int j) {
        const float u = 0.1f + 0.2f * float(i), v = 0.1f + 0.2f * float(j);
        const Vec3 a = c[0] + (c[3] - c[0]) * u, b = c[1] + (c[2] - c[1]) * u;
        return (a + (b - a) * v).xy();
    };
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            if (reaches(gridPoint(i, j))) return gridPoint(i, j);
    if (overlayAt(*centre))
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                if (!overlayAt(gridPoint(i, j))) return gridPoint(i, j);
    return centre;
}

/// Plays the level showing until it is complete (stopAtCompletion: as soon as it stops taking
/// input; otherwise until its result screen shows). Fails naming the level after `seconds`.
ScriptResult playLevel(ScriptHost& host, float seconds, bool stopAtCompletion);

/// One family's moves on the level showing; true when it moved anything.
using Step = std::function<bool(Player&, GameController&)>;

/// Adds a step (from a static initialiser in the family's own file). Returns true.
bool addStep(Step step);
const std::vector<Step>& steps();

}  // namespace solve
}  // namespace zentle
