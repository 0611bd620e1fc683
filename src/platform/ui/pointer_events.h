#pragma once
// Pointer events as the event system delivers them, and the handler interfaces components
// implement (by multiple inheritance) to receive them.
//
// Order for one finger: enter (as it reaches an element), press, [begin drag once it moved past
// the drag threshold, then drag on every move], and on the lift: release (to the pressed object),
// then click (released over what was pressed, no drag began) or drop (on what lies under the
// finger, only after a drag; through loose items lying on top, see ILooseItem), then end drag,
// then exit.
//
// Each event goes to the nearest object, walking up from the one under the finger, that has an
// active and enabled component implementing the event's interface; every such component on that
// object receives it. Handles in the data read null once their object is destroyed.
#include "platform/handle.h"
#include "platform/math.h"

namespace zentle {

class Object;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // canvas units, now
    Vec2 pressPosition;  // canvas units, where the finger went down
    Vec2 delta;          // since the previous event of this finger
    Handle<Object> pointerPress;           // receives release and click
    Handle<Object> rawPointerPress;        // what was under the finger at the press
    Handle<Object> pointerDrag;            // receives begin drag, drag and end drag
    Handle<Object> pointerEnter;           // last object entered
    Handle<Object> pointerCurrentRaycast;  // what is under the finger now
    bool dragging = false;
    bool eligibleForClick = false;
    /// Whether a drag needs the threshold (a handler of OnInitializePotentialDrag may clear it).
    bool useDragThreshold = true;
    bool used = false;
    void use() { used = true; }
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};

/// A loose item of a level. While it lies loose (not in any place), a drop that lands on it goes
/// to the place under it, as if it were not there: an item let go over a place never bars it.
struct ILooseItem {
    virtual ~ILooseItem() = default;
    virtual bool lyingLoose() const = 0;
};

}  // namespace zentle
