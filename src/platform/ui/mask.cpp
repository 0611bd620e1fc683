/*
 * Reduces a mask's transformed corners to an axis-aligned clip box, and picks the first enabled,
 * undestroyed clip component on an object.
 */
#include "platform/ui/mask.h"

#include <algorithm>

#include "platform/object.h"

namespace zentle {

Rect ClipArea::clipRect() const {
    Vec3 c[4];
    object().ensureRect().worldCorners(c);
    // A square of side 100 turned 45 degrees gives a box about 141 wide.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

ClipArea* clipAreaOf(const Object& o) {
    for (auto& c : o.components())
        if (auto* m = dynamic_cast<ClipArea*>(c.get()); m && m->enabled() && !m->isDestroyed()) return m;
    return nullptr;
}

ZENTLE_COMPONENT(Mask)
ZENTLE_COMPONENT(RectMask2D)

}  // namespace zentle
