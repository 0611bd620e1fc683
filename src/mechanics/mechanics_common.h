#pragma once
// What the families of level mechanics share: the pick and drop sounds, and the drag that keeps
// the grab offset under the finger and the whole item on the canvas.
#include <optional>

#include "platform/math.h"

namespace zentle {

class Object;

namespace mech {

void pickSound();
void dropSound();

/// The point in the canvas's own coordinates (centre origin) where an item of itemSize goes so
/// that the place it was grabbed (pointerOffset, item coordinates) stays under the finger, moved
/// as little as needed to keep the whole item on the canvas. nullopt without rectangles.
std::optional<Vec2> clampedCanvasPoint(const Object& canvas, const Object& item, Vec2 pointer, Vec2 pointerOffset);

}  // namespace mech
}  // namespace zentle
