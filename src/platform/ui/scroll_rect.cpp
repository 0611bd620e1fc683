/*
 * Slides a content object under a viewport in answer to drags, position setters and leftover
 * speed. All three go through moveBy, which drops disabled axes, limits the offset if asked,
 * shifts the content and then reports the new position. Rectangles are measured afresh from the
 * transforms each time, so nothing needs refreshing when the layout changes. Drags build up
 * m_velocity, and LateUpdate spends it once m_dragging is cleared.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/time.h"

namespace zentle {

void ScrollRect::bind(Binder<ScrollRect>& b) {
    b.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("vertical", &ScrollRect::vertical)
        .field("horizontal", &ScrollRect::horizontal)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate);
    b.op("setVerticalNormalizedPosition", &ScrollRect::setVerticalNormalizedPosition);
    b.op("setHorizontalNormalizedPosition", &ScrollRect::setHorizontalNormalizedPosition);
    b.op("stopMovement", &ScrollRect::stopMovement);
}

Object* ScrollRect::viewportObject() const { return viewport ? viewport.get() : &object(); }

// Both rectangles come out in the viewport's local space, so they can be compared even when the
// content is scaled or rotated; its corners are boxed on the viewport's axes. Returns false
// without content, leaving callers to do nothing or report 0.
bool ScrollRect::bounds(Bounds& out) const {
    Object* c = content.get();
    Object* v = viewportObject();
    if (!c || !v) return false;
    out.view = v->ensureRect().localRect();
    Vec3 corners[4];
    c->ensureRect().worldCorners(corners);
    const Mat4 toView = v->worldToLocal();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& w : corners) {
        const Vec2 p = toView.transformPoint(w).xy();
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    out.content = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void ScrollRect::shiftContent(Vec2 d) {
    Object* c = content.get();
    Object* v = viewportObject();
    if (!c || !v || (d.x == 0 && d.y == 0)) return;
    // The offset goes from viewport space through world space into the space of the content's
    // parent, where local positions are measured. It is transformed as a vector, so translations
    // do not leak in.
    const Vec3 world = v->localToWorld().transformVector({d.x, d.y, 0});
    const Vec3 local = c->parent() ? c->parent()->worldToLocal().transformVector(world) : world;
    c->setLocalPosition(c->localPosition() + Vec3{local.x, local.y, 0});
}

Vec2 ScrollRect::moveBy(Vec2 d, bool clampIt) {
    Bounds b;
    if (!bounds(b)) return {};
    Vec2 want{horizontal ? d.x : 0, vertical ? d.y : 0};
    if (clampIt) {
        // The allowed offsets keep the viewport covered; smaller content rests at the top-left.
        auto axis = [](float cmin, float csize, float vmin, float vsize, float delta, bool topAligned) {
            float lo, hi;
            if (csize > vsize) {
                // With a view of 0..100 and content of -50..250, lo is -150 and hi is 50: any
                // further move would uncover an edge.
                lo = (vmin + vsize) - (cmin + csize);  // content's far edge reaches the view's
                hi = vmin - cmin;
            } else {
                // Equal limits override the requested delta, so small content goes to its resting
                // place even on a zero move.
                lo = hi = topAligned ? (vmin + vsize) - (cmin + csize) : vmin - cmin;
            }
            return std::clamp(delta, lo, hi);
        };
        if (horizontal) want.x = axis(b.content.x, b.content.w, b.view.x, b.view.w, want.x, false);
        if (vertical) want.y = axis(b.content.y, b.content.h, b.view.y, b.view.h, want.y, true);
    }
    shiftContent(want);
    // Raised after the shift so listeners get the new position, and skipped when nothing moved.
    if (want.x != 0 || want.y != 0) onValueChanged.invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
    return want;
}

float ScrollRect::verticalNormalizedPosition() const {
    Bounds b;
    if (!bounds(b)) return 0;
    // With nothing to scroll the division below would be by zero or a negative, so the answer is
    // simply one end or the other.
    if (b.content.h <= b.view.h) return b.view.y > b.content.y ? 1.0f : 0.0f;
    // A view of 0..100 over content of -50..250 gives 50 / 200 = 0.25.
    return (b.view.y - b.content.y) / (b.content.h - b.view.h);
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
    Bounds b;
    // A position that is not a number would carry the content off to nowhere for good.
    if (!std::isfinite(v) || !bounds(b) || b.content.h <= b.view.h) return;
    // The inverse of the getter: 0.25 with the same sizes puts the content's lower edge at -50.
    const float wantMin = b.view.y - clamp01(v) * (b.content.h - b.view.h);
    m_velocity.y = 0;
    // moveBy ignores disabled axes, so the axis is switched on for the call and code can scroll
    // one that drags cannot. Clamping is off, since the target is already in range and the other
    // axis must not be corrected along the way.
    const bool was = vertical;
    vertical = true;
    moveBy({0, wantMin - b.content.y}, false);
    vertical = was;
}

float ScrollRect::horizontalNormalizedPosition() const {
    Bounds b;
    if (!bounds(b)) return 0;
    if (b.content.w <= b.view.w) return b.view.x > b.content.x ? 1.0f : 0.0f;
    return (b.view.x - b.content.x) / (b.content.w - b.view.w);
}

void ScrollRect::setHorizontalNormalizedPosition(float h) {
    Bounds b;
    if (!std::isfinite(h) || !bounds(b) || b.content.w <= b.view.w) return;
    const float wantMin = b.view.x - clamp01(h) * (b.content.w - b.view.w);
    m_velocity.x = 0;
    const bool was = horizontal;
    horizontal = true;
    moveBy({wantMin - b.content.x, 0}, false);
    horizontal = was;
}

// A touch stops a running glide at once, before any drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData&) {
    m_dragging = true;
    m_velocity = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    Object* v = viewportObject();
    if (!v) return;
    // Pointer movement is in canvas units, while moveBy expects the viewport's.
    const Vec2 d = v->worldToLocal().transformVector({e.delta.x, e.delta.y, 0}).xy();
    const Vec2 moved = moveBy(d);
    const float dt = Time::unscaledDeltaTime();
    // Averages the old speed with the distance really moved, so pushing against an edge builds up
    // none. A steady 10 units per 0.02 s is 500 a second, approached as 250, then 375.
    if (dt > 0) m_velocity = Vec2::lerp(m_velocity, moved / dt, 0.5f);
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

void ScrollRect::LateUpdate() {
    if (m_dragging || !inertia || (m_velocity.x == 0 && m_velocity.y == 0)) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    const Vec2 want = m_velocity * dt;
    const Vec2 moved = moveBy(want);
    // Hitting an edge stops that axis.
    if (std::fabs(moved.x - want.x) > 1e-3f) m_velocity.x = 0;
    if (std::fabs(moved.y - want.y) > 1e-3f) m_velocity.y = 0;
    // Raising the rate to the elapsed time makes the slowdown independent of frame rate: 0.135
    // keeps 13.5% after one second and about 37% after half of one.
    m_velocity = m_velocity * std::pow(decelerationRate, dt);
    // Decay alone only creeps towards zero, so speeds below 1 unit per second are cut off.
    if (m_velocity.length() < 1) m_velocity = {};
}

ZENTLE_COMPONENT(ScrollRect)

}  // namespace zentle
