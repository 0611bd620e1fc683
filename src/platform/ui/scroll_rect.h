#pragma once
// A scroll view: dragging anywhere inside it moves its content along the enabled axes, kept
// within the viewport (content smaller than the viewport rests at its top-left). After the finger
// lifts the content glides on and slows down (inertia). A drag that starts on a button inside it
// is taken over by the scroll view once it passes the drag threshold, and the click is cancelled.
//
// File fields: content (object path), viewport (object path, default this object), vertical
// (default true), horizontal (default false), inertia (default true), decelerationRate (velocity
// kept per second, default 0.135).
#include "platform/component.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_binding.h"

namespace zentle {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<Object> content;
    Ref<Object> viewport;
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f;
    /// Called with the normalised position whenever the content moves.
    UiEventOf<Vec2> onValueChanged;

    /// 0 = scrolled to the bottom, 1 = at the top.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);
    /// 0 = scrolled to the left, 1 = to the right.
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float h);
    Vec2 velocity() const { return m_velocity; }
    void stopMovement() { m_velocity = {}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    static void bind(Binder<ScrollRect>& b);

private:
    struct Bounds { Rect view, content; };
    bool bounds(Bounds& out) const;
    Object* viewportObject() const;
    /// Moves the content by d (viewport units) on the enabled axes, then keeps it in bounds.
    /// Returns how far it really moved.
    Vec2 moveBy(Vec2 d, bool clampIt = true);
    void shiftContent(Vec2 viewportDelta);
    bool m_dragging = false;
    Vec2 m_velocity;
};

}  // namespace zentle
