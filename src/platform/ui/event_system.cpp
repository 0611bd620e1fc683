/*
 * Turns the frame's pointer changes into handler calls in two passes: input() first hit-tests
 * every change, then hands them one by one to press, move or release. Each finger has its own
 * record, kept between frames, which carries the pressed, dragged and hovered objects from one
 * event to the next. Handlers are found by climbing from the hit object to its ancestors. Since
 * handlers can destroy or move objects, targets are held as handles and read again between calls.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"

namespace zentle {
namespace {

// Ancestor chain of o (o first), as handles: handlers may reparent or destroy while it is walked.
std::vector<Handle<Object>> chainUpTo(Object* o, const Object* stop) {
    std::vector<Handle<Object>> out;
    for (; o && o != stop; o = o->parent()) out.emplace_back(o);
    return out;
}

// Returns null when either side is null or the two share no root; chainUpTo then climbs all the
// way to the top.
Object* commonAncestor(Object* a, Object* b) {
    for (Object* x = a; x; x = x->parent())
        for (Object* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}

}  // namespace

// ---- Hit-testing ----------------------------------------------------------------------------

Object* EventSystem::raycast(Vec2 p) {
    // The walk lists hits in draw order across canvases, so the last entry is the topmost. The
    // world hit-tester is asked only when that list is empty.
    Canvas::drawOrder(m_canvases);
    m_rayHits.clear();
    for (Canvas* c : m_canvases) hitWalk(c->transform(), p, m_rayHits);
    Object* best = m_rayHits.empty() ? nullptr : m_rayHits.back();  // later hits are drawn above
    if (!best && m_worldRaycaster) best = m_worldRaycaster(p);
    return best;
}

std::vector<Object*> EventSystem::raycastAll(Vec2 p) {
    Canvas::drawOrder(m_canvases);
    std::vector<Object*> out;
    for (Canvas* c : m_canvases) hitWalk(c->transform(), p, out);
    std::reverse(out.begin(), out.end());
    return out;
}

// Every hit under p, in draw order.
void EventSystem::hitWalk(Object* o, Vec2 p, std::vector<Object*>& out) const {
    // Returning here drops the whole subtree, not just this object; the group and clip tests below
    // do the same.
    if (!o->activeInHierarchy() || o->pendingDestroy()) return;
    for (auto& c : o->components())
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && !g->blocksRaycasts) return;
    if (ClipArea* m = clipAreaOf(*o); m && !m->clipRect().contains(p)) return;
    for (auto& c : o->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        // One matching graphic is enough; the break keeps an object with several graphics from
        // being listed twice.
        if (g && g->raycastTarget && g->enabled() && !g->isDestroyed() && g->hitTest(p)) {
            out.push_back(o);
            break;
        }
    }
    // Children come after their parent because they are drawn over it. With a panel holding A then
    // B, all under p, the list is panel, A, B: raycast picks B and raycastAll gives B, A, panel.
    for (size_t i = 0; i < o->childCount(); ++i) hitWalk(o->child(i), p, out);
}

// ---- Frame ----------------------------------------------------------------------------------

void EventSystem::input() {
    const std::vector<PointerInput>& events = Input::framePointers();
    if (events.empty()) return;
    // Every hit-test of the frame happens before any handler runs.
    const std::vector<PointerInput> frame = events;
    m_hits.clear();
    m_under.clear();
    for (auto& e : frame) {
        m_hits.emplace_back(raycast(e.position));
        std::vector<Handle<Object>> under;
        if (e.phase == PointerPhase::Up)  // where a drop may go, before any handler changes it
            for (Object* o : raycastAll(e.position)) under.emplace_back(o);
        // Pushed for every event, empty unless it is a lift, so that m_under[i] and m_hits[i] both
        // belong to frame[i].
        m_under.push_back(std::move(under));
    }
    for (size_t i = 0; i < frame.size(); ++i) {
        const PointerInput& e = frame[i];
        PointerState& st = m_pointers[e.finger];
        PointerEventData& d = st.data;
        d.pointerId = e.finger;
        Object* hit = m_hits[i].get();
        switch (e.phase) {
            case PointerPhase::Down:
                // Runs before the position is updated, so the old press ends where it was last
                // seen. Passing cancelled still sends pointer up and end drag, but no click or
                // drop.
                if (st.down) release(st, hit, true, m_under[i]);  // a lost lift: close the old press first
                d.delta = {};
                d.position = e.position;
                d.pointerCurrentRaycast.reset(hit);
                press(st, hit);
                break;
            case PointerPhase::Move:
                d.delta = e.position - d.position;
                d.position = e.position;
                d.pointerCurrentRaycast.reset(hit);
                move(st, hit);
                break;
            case PointerPhase::Up:
            case PointerPhase::Cancel:
                d.delta = e.position - d.position;
                d.position = e.position;
                d.pointerCurrentRaycast.reset(hit);
                release(st, hit, e.phase == PointerPhase::Cancel, m_under[i]);
                break;
        }
    }
}

void EventSystem::press(PointerState& st, Object* hit) {
    PointerEventData& d = st.data;
    st.down = true;
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.used = false;
    enterExit(st, hit);

    Handle<Object> hitHandle(hit);
    // The nearest down handler wins over a nearer click handler. If a parent takes downs and its
    // child takes clicks, the parent becomes the pressed object, and a release over the child does
    // not click, as the two differ.
    Object* pressed = handlerFor<IPointerDownHandler>(hit);
    const bool hasDown = pressed != nullptr;
    if (!pressed) pressed = handlerFor<IPointerClickHandler>(hit);
    d.pointerPress.reset(pressed);
    d.rawPointerPress.reset(hit);
    // The draggable object is fixed at the press, from what was under the finger then.
    d.pointerDrag.reset(handlerFor<IDragHandler>(hit));
    // Set before the down handlers run, so one of them can choose another selection. A press that
    // finds no handler clears it.
    m_selected.reset(pressed);
    if (hasDown) execute<IPointerDownHandler>(d.pointerPress.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (Object* drag = d.pointerDrag.get())
        execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::move(PointerState& st, Object* hit) {
    PointerEventData& d = st.data;
    enterExit(st, hit);
    // Enter and exit have already been sent, so hovering works without a press; the rest needs a
    // held finger and a drag target.
    if (!st.down || !d.pointerDrag) return;
    if (!d.dragging) {
        const Vec2 moved = d.position - d.pressPosition;
        // Measured in a straight line from the press, not along the path. At a threshold of 10, a
        // move of (6, 8) has length 10 and starts the drag, while (6, 7) is about 9.2 and waits.
        if (d.useDragThreshold && moved.length() < dragThreshold) return;
        d.dragging = true;
        d.eligibleForClick = false;  // a drag never ends in a click
        execute<IBeginDragHandler>(d.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    if (!st.down) return;
    // A drag taken over by something other than the pressed object (a scroll view around a
    // button) releases the press and cancels its click.
    if (d.pointerPress.get() != d.pointerDrag.get()) {
        // Clearing pointerPress below makes this happen once per drag, and keeps release from
        // sending a second pointer up.
        if (Object* p = d.pointerPress.get()) execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.reset();
        d.rawPointerPress.reset();
    }
    if (Object* drag = d.pointerDrag.get()) execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::release(PointerState& st, Object* hit, bool cancelled, const std::vector<Handle<Object>>& under) {
    PointerEventData& d = st.data;
    if (st.down) {
        // Cleared before any handler runs, so pointer() already returns null for this finger
        // inside the up, click, drop and end drag handlers.
        st.down = false;
        Handle<Object> hitHandle(hit);
        if (Object* p = d.pointerPress.get()) execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        const bool dragged = d.dragging && d.pointerDrag;
        if (!cancelled) {
            // Looked up after the up handlers, which may have changed the tree. Handlers are
            // compared rather than hits, so pressing a button's label and lifting over its icon
            // still clicks the button.
            Object* clickTarget = handlerFor<IPointerClickHandler>(hitHandle.get());
            Object* pressed = d.pointerPress.get();
            if (pressed && pressed == clickTarget && d.eligibleForClick) {
                execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
            } else if (dragged) {
                if (Object* target = dropTarget(d, hitHandle.get(), under))
                    execute<IDropHandler>(target, [&](IDropHandler& h) { h.OnDrop(d); });
            }
        }
        // End drag follows the drop, and is sent after a cancel too. It is skipped if the dragged
        // object was destroyed meanwhile.
        if (dragged)
            if (Object* drag = d.pointerDrag.get()) execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.pointerDrag.reset();
    d.dragging = false;
    d.eligibleForClick = false;
    // A lifted finger is no longer over anything.
    enterExit(st, nullptr);
}

namespace {
// Whether o is part of a loose item lying loose, or of the item being dragged.
bool looseOrDragged(Object* o, const Object* dragged) {
    // The nearest active object with an enabled ILooseItem decides, even when it answers false;
    // ancestors beyond it are not asked.
    for (Object* x = o; x; x = x->parent()) {
        if (x == dragged) return true;
        if (!x->activeInHierarchy()) continue;
        for (auto& c : x->components())
            if (auto* l = dynamic_cast<ILooseItem*>(c.get()); l && !c->isDestroyed() && c->isActiveAndEnabled())
                return l->lyingLoose();
    }
    return false;
}
}  // namespace

Object* EventSystem::dropTarget(const PointerEventData& d, Object* hit, const std::vector<Handle<Object>>& under) const {
    Object* normal = handlerFor<IDropHandler>(hit);
    const Object* dragged = d.pointerDrag.get();
    if (!hit || !looseOrDragged(hit, dragged)) return normal;
    for (const Handle<Object>& h : under) {
        Object* o = h.get();
        // Skips destroyed entries and other loose items in the pile. The first remaining object
        // settles the search: its drop handler, or one above it, takes the drop, otherwise the
        // normal target does.
        if (!o || looseOrDragged(o, dragged)) continue;
        if (Object* place = handlerFor<IDropHandler>(o)) return place;
        break;  // something else lies between: the drop goes where it always went
    }
    return normal;
}

void EventSystem::enterExit(PointerState& st, Object* hit) {
    PointerEventData& d = st.data;
    Object* old = d.pointerEnter.get();
    if (old == hit) return;
    // Shared ancestors get neither event. Going from A to its sibling B exits A and enters B,
    // while their parent hears nothing. Both chains are taken before any handler runs and go
    // innermost first.
    Object* common = commonAncestor(old, hit);
    const auto exits = chainUpTo(old, common);
    const auto enters = chainUpTo(hit, common);
    d.pointerEnter.reset(hit);
    for (auto& h : exits)
        if (Object* o = h.get()) execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    for (auto& h : enters)
        if (Object* o = h.get()) execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it != m_pointers.end() && it->second.down ? &it->second.data : nullptr;
}

// Release leaves pointerCurrentRaycast in place, so after a lift this still answers for the
// finger's last event.
bool EventSystem::isPointerOverObject(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it != m_pointers.end() && it->second.data.pointerCurrentRaycast;
}

}  // namespace zentle
