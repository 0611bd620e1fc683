/*
 * Turns a point on the field into a colour: pick scales it to 0..1, moves the knob there and
 * passes the result of colorAt to onColorPicked. A point outside is clamped to the nearest edge,
 * so a drag that leaves the field keeps picking.
 */
#include "challenges/coloring/color_picker.h"

#include <algorithm>
#include <cmath>

namespace zentle {

// Matches the field's picture: a six-stop rainbow, white over the upper half up to 80 %, black
// over the lower half up to 70 %.
Color ColorPicker::colorAt(float u, float v) {
    u = std::clamp(u, 0.f, 1.f);
    v = std::clamp(v, 0.f, 1.f);
    const float h = u * 6.f;
    // At u = 1, h is 6; the limit keeps i at 5 and f becomes 1, which gives red as at u = 0.
    const int i = std::min(5, static_cast<int>(std::floor(h)));
    const float f = h - static_cast<float>(i);
    Color c;
    switch (i) {
        case 0: c = {1, f, 0}; break;
        case 1: c = {1 - f, 1, 0}; break;
        case 2: c = {0, 1, f}; break;
        case 3: c = {0, 1 - f, 1}; break;
        case 4: c = {f, 0, 1}; break;
        default: c = {1, 0, 1 - f}; break;
    }
    // At v = 0.75 the colour goes 0.25 / 0.5 * 0.8 = 0.4 of the way to white.
    if (v > 0.5f) c = Color::lerp(c, Color::white(), (v - 0.5f) / 0.5f * 0.8f);
    else c = Color::lerp(c, Color::black(), (0.5f - v) / 0.5f * 0.7f);
    c.a = 1;
    return c;
}

void ColorPicker::pick(Vec2 canvasPoint) {
    RectTransform& r = object().ensureRect();
    const Rect lr = r.localRect();
    // An empty rectangle would divide by zero below.
    if (lr.w <= 0 || lr.h <= 0) return;
    const Vec2 local = r.worldToLocal(canvasPoint);
    const float u = std::clamp((local.x - lr.x) / lr.w, 0.f, 1.f);
    const float v = std::clamp((local.y - lr.y) / lr.h, 0.f, 1.f);
    if (Object* k = knob.get()) {
        const Vec3 p = k->localPosition();
        k->setLocalPosition({lr.x + u * lr.w, lr.y + v * lr.h, p.z});
    }
    if (onColorPicked) onColorPicked(colorAt(u, v));
}

void ColorPicker::bind(Binder<ColorPicker>& b) { b.field("knob", &ColorPicker::knob); }

ZENTLE_COMPONENT(ColorPicker)

}  // namespace zentle
