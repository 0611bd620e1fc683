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
/// as little as needed to keep the whole item on the canvas, and (belowBar, for an item of the
/// level being played) below the bar across the top of the screen, which would hide it and take
/// its touches. nullopt without rectangles.
std::optional<Vec2> clampedCanvasPoint(const Object& canvas, const Object& item, Vec2 pointer, Vec2 pointerOffset,
                                       bool belowBar = true);

/// Puts the item's centre under the finger, moved as little as needed to keep the whole item on
/// the canvas that holds it (and below the bar, as above): a finger far off the screen never
/// takes an item out of reach.
void followFinger(Object& item, Vec2 pointer, bool belowBar = true);

/// An item just put into its place shows there: every loose item lying on the canvas over the
/// spot it goes to (its rectangle moved to at, the place's position) and drawn above it is put
/// beside it, as near as it can be, clear of the placed items and, where it can be, of the other
/// places, on the canvas and below the bar. Placed items keep their own draw order.
void uncoverPlaced(Object& placed, Vec3 at);

}  // namespace mech
}  // namespace zentle
