#pragma once
// ColorPicker: a rainbow field for mixing a swatch's colour. Left to right runs the hue, the upper
// half fades to white and the lower half to black; touching or dragging over it picks the colour
// under the finger and moves the knob there.
#include <functional>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/pointer_events.h"

namespace zentle {

class ColorPicker : public Component, public IPointerDownHandler, public IDragHandler {
public:
    Ref<Transform> knob;
    std::function<void(Color)> onColorPicked;

    /// The colour at (u, v) of the field, both 0..1 from the bottom-left corner.
    static Color colorAt(float u, float v);
    void OnPointerDown(PointerEventData& e) override { pick(e.position); }
    void OnDrag(PointerEventData& e) override { pick(e.position); }
    void pick(Vec2 canvasPoint);
    static void bind(Binder<ColorPicker>& b);
};

}  // namespace zentle
