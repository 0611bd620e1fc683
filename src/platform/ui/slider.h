#pragma once
// A horizontal slider, left (minValue) to right (maxValue): pressing or dragging on its track
// sets the value from the finger's position; the fill's right anchor and the handle's anchors
// follow the value. The track is the handle's parent rectangle (else the fill's, else the
// slider's own).
//
// File fields: value, minValue (0), maxValue (1), wholeNumbers, interactable, fillRect,
// handleRect (object paths).
#include "platform/component.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_binding.h"

namespace zentle {

class Slider : public Component, public IPointerDownHandler, public IInitializePotentialDragHandler, public IDragHandler {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<Object> fillRect, handleRect;
    /// Called with the new value whenever it changes (not for setValueWithoutNotify).
    UiEventOf<float> onValueChanged;

    float value() const { return m_value; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// The value as 0..1 of its range.
    float normalizedValue() const;
    void setNormalizedValue(float n) { setValue(lerpf(minValue, maxValue, n)); }

    void OnEnable() override { updateVisuals(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override;
    static void bind(Binder<Slider>& b);

private:
    float clampValue(float v) const;
    void setFromPointer(Vec2 canvasPoint);
    void updateVisuals();
    float m_value = 0;
};

}  // namespace zentle
