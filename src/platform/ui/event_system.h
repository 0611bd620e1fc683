#pragma once
// Turns the frame's pointer input into UI events (see pointer_events.h for the order).
//
// Every frame, in the engine's input phase: first every pointer change of the frame is hit-tested
// against the canvases (topmost = last drawn), before any handler runs, so a handler that turns
// hit-testing off or on (a picked-up item, say) does not change where this frame's events go.
// Then the changes are delivered in the order they happened. Objects destroyed during a handler
// or mid-drag simply stop receiving events; structural changes made by handlers never disturb
// the dispatch.
//
// One event system exists per engine: Engine::get().system<EventSystem>() (every canvas makes
// sure of it when it wakes).
#include <functional>
#include <map>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/system.h"
#include "platform/ui/pointer_events.h"

namespace zentle {

class Canvas;

class EventSystem : public System {
public:
    /// Distance (canvas units) a finger must move from its press before a drag begins.
    float dragThreshold = 10;

    int order() const override { return 0; }
    void input() override;

    /// The topmost UI object under a canvas point that catches hits (active, with an enabled
    /// graphic whose raycastTarget is on, under groups that block hits, inside its masks, opaque
    /// enough where an alpha threshold is set); then the world hit-tester, if one is set.
    Object* raycast(Vec2 canvasPoint);
    /// Every UI object under a canvas point that catches hits, topmost first.
    std::vector<Object*> raycastAll(Vec2 canvasPoint);
    /// Consulted when no UI element is under the finger (world objects that take pointer events).
    void setWorldRaycaster(std::function<Object*(Vec2)> fn) { m_worldRaycaster = std::move(fn); }

    /// The object of the last press that had a handler (null when the press hit none).
    Object* currentSelected() const { return m_selected.get(); }
    void setSelected(Object* o) { m_selected.reset(o); }

    /// The event state of a finger that is down (null otherwise).
    const PointerEventData* pointer(int pointerId) const;
    /// Whether the finger's last hit-test found a UI object.
    bool isPointerOverObject(int pointerId = 0) const;

    /// The nearest object from o upwards with an active, enabled component implementing I.
    template <class I>
    static Object* handlerFor(Object* o);
    /// Calls fn on every active, enabled component of target implementing I (started first).
    /// Returns whether any was called.
    template <class I, class F>
    static bool execute(Object* target, F&& fn);

private:
    struct PointerState {
        PointerEventData data;
        bool down = false;
    };
    void press(PointerState& st, Object* hit);
    void move(PointerState& st, Object* hit);
    void release(PointerState& st, Object* hit, bool cancelled, const std::vector<Handle<Object>>& under);
    /// What takes a drop: the drop handler of the hit, or, when the hit is a loose item, of the
    /// first thing under it that is not (the place it lies over), when that has one.
    Object* dropTarget(const PointerEventData& d, Object* hit, const std::vector<Handle<Object>>& under) const;
    void enterExit(PointerState& st, Object* hit);
    void hitWalk(Object* o, Vec2 p, std::vector<Object*>& out) const;
    std::vector<Object*> m_rayHits;  // raycast's, kept between calls

    std::map<int, PointerState> m_pointers;
    std::vector<Canvas*> m_canvases;
    std::vector<Handle<Object>> m_hits;
    std::vector<std::vector<Handle<Object>>> m_under;  // for each lift of the frame: all hits, topmost first
    Handle<Object> m_selected;
    std::function<Object*(Vec2)> m_worldRaycaster;
};

template <class I>
Object* EventSystem::handlerFor(Object* o) {
    for (; o; o = o->parent()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (dynamic_cast<I*>(c.get()) && !c->isDestroyed() && c->isActiveAndEnabled()) return o;
    }
    return nullptr;
}

template <class I, class F>
bool EventSystem::execute(Object* target, F&& fn) {
    if (!target || !target->activeInHierarchy()) return false;
    std::vector<Handle<Component>> list;
    for (auto& c : target->components())
        if (dynamic_cast<I*>(c.get())) list.emplace_back(c.get());
    bool any = false;
    for (auto& h : list) {
        Component* c = h.get();
        if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        Engine::get().ensureStarted(c);
        c = h.get();
        if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        fn(*dynamic_cast<I*>(c));
        any = true;
    }
    return any;
}

}  // namespace zentle
