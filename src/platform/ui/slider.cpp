/*
 * Shows a value as the horizontal anchors of a fill and a handle, and turns presses and drags back
 * into a value. setValue limits the value, updates the visuals and only then tells listeners, so
 * they see a slider that already matches.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/object.h"
#include "platform/ui/canvas_group.h"

namespace zentle {
namespace {

void setHorizontalAnchors(Object* o, float minX, float maxX) {
    if (!o) return;
    RectTransform& r = o->ensureRect();
    // The offset is read before the anchors change and put back after, so the element follows its
    // anchors.
    const Vec2 pos = r.anchoredPosition();
    r.anchorMin.x = minX;
    r.anchorMax.x = maxX;
    r.setAnchoredPosition(pos);
}

}  // namespace

void Slider::bind(Binder<Slider>& b) {
    // The value key is stored unclamped, so it may come before the limits in a file; updateVisuals
    // clamps it.
    b.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .property<float>("value", [](Slider& s, float v) { s.m_value = v; });
    b.op("setValue", &Slider::setValue);
}

float Slider::clampValue(float v) const {
    // Sorted because std::clamp needs low before high; a reversed range is allowed.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Reversed limits work here too: 7 between 10 and 0 gives -3 / -10 = 0.3.
    return clamp01((m_value - minValue) / (maxValue - minValue));
}

void Slider::setValueWithoutNotify(float v) {
    m_value = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    const float nv = clampValue(v);
    // Listeners stay quiet, but the visuals are redone in case limits or rects changed.
    if (nv == m_value) {
        updateVisuals();
        return;
    }
    setValueWithoutNotify(nv);
    onValueChanged.invoke(m_value);
}

void Slider::updateVisuals() {
    m_value = clampValue(m_value);
    const float n = normalizedValue();
    setHorizontalAnchors(fillRect.get(), 0, n);
    setHorizontalAnchors(handleRect.get(), n, n);
}

void Slider::setFromPointer(Vec2 p) {
    if (!interactable || !CanvasGroup::interactableAt(object())) return;
    Object* track = &object();
    // Measures along the parent that the handle's or fill's anchors refer to, so the handle lands
    // under the finger.
    if (Object* h = handleRect.get(); h && h->parent()) track = h->parent();
    else if (Object* f = fillRect.get(); f && f->parent()) track = f->parent();
    RectTransform& r = track->ensureRect();
    const Rect lr = r.localRect();
    if (lr.w <= 0) return;
    const Vec2 local = r.worldToLocal(p);
    setNormalizedValue(clamp01((local.x - lr.x) / lr.w));
}

void Slider::OnPointerDown(PointerEventData& e) { setFromPointer(e.position); }
void Slider::OnDrag(PointerEventData& e) { setFromPointer(e.position); }

ZENTLE_COMPONENT(Slider)

}  // namespace zentle
