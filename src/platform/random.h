#pragma once
// The game's random numbers: one global generator (64-bit Mersenne Twister), deterministic for a
// given seed. The app seeds it once at start-up from --seed N; seed 0 picks a seed from the clock.
#include <cstdint>

#include "platform/math.h"

namespace zentle {

class Random {
public:
    /// Restarts the sequence. 0 = a seed from the clock (then seedUsed() tells which).
    static void seed(uint64_t s);
    /// The seed in force (the clock's pick when seeded with 0).
    static uint64_t seedUsed();

    /// A whole number in [minInclusive, maxInclusive]: BOTH ends can come out, so range(20, 29)
    /// gives one of ten values. Swapped bounds are put in order.
    static int range(int minInclusive, int maxInclusive);
    /// A float in [min, max] (swapped bounds are put in order).
    static float range(float min, float max);
    /// A float in [0, 1].
    static float value();
    /// A point inside (or on) the sphere of radius 1, uniformly over its volume.
    static Vec3 insideUnitSphere();
    /// A point inside (or on) the circle of radius 1, uniformly over its area.
    static Vec2 insideUnitCircle();
};

}  // namespace zentle
