#include "mechanics/mechanics_common.h"

#include <algorithm>
#include <cmath>

#include "menus/sounds_manager.h"
#include "platform/object.h"

namespace zentle::mech {

void pickSound() {
    if (auto* s = SoundsManager::controller.get()) s->PickSound();
}

void dropSound() {
    if (auto* s = SoundsManager::controller.get()) s->DropSound();
}

std::optional<Vec2> clampedCanvasPoint(const Object& canvas, const Object& item, Vec2 pointer, Vec2 pointerOffset) {
    if (!canvas.rect() || !item.rect()) return std::nullopt;
    const Vec2 local = canvas.rect()->worldToLocal(pointer);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return std::nullopt;
    const Vec2 canvasSize = canvas.rect()->size();
    const Vec2 itemSize = item.rect()->size();
    // An item larger than the canvas is centred on it rather than clamped to an empty range.
    const float hx = std::max(0.f, (canvasSize.x - itemSize.x) / 2), hy = std::max(0.f, (canvasSize.y - itemSize.y) / 2);
    return Vec2{std::clamp(local.x - pointerOffset.x, -hx, hx), std::clamp(local.y - pointerOffset.y, -hy, hy)};
}

}  // namespace zentle::mech
