/*
 * Tests canvas points directly as world points against the element's rectangle, and projects its
 * world corners through the caller's matrix.
 */
#include "platform/ui/graphic.h"

namespace zentle {

bool Graphic::hitTest(Vec2 canvasPoint) const { return rectTransform().containsWorldPoint(canvasPoint); }

void Graphic::canvasCorners(const Mat4& toCanvas, Vec2 out[4]) const {
    Vec3 c[4];
    rectTransform().worldCorners(c);
    for (int i = 0; i < 4; ++i) out[i] = toCanvas.transformPoint(c[i]).xy();
}

}  // namespace zentle
