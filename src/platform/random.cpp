/*
 * Draws every number from one shared Mersenne Twister, so a seed and the same order of calls
 * repeat the same results within one build. The float range scales value(), and the shape helpers
 * draw their coordinates through that range.
 */
#include "platform/random.h"

#include <chrono>
#include <random>
#include <utility>

namespace zentle {
namespace {

struct Generator {
    std::mt19937_64 engine{1};
    uint64_t seed = 1;
};

Generator& gen() {
    static Generator g;
    return g;
}

}  // namespace

void Random::seed(uint64_t s) {
    if (s == 0) {
        s = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
            (static_cast<uint64_t>(std::random_device{}()) << 32);
        // Zero stays reserved for "pick one", so passing seedUsed() back to seed() repeats the
        // run.
        if (s == 0) s = 1;
    }
    gen().seed = s;
    gen().engine.seed(s);
}

uint64_t Random::seedUsed() { return gen().seed; }

int Random::range(int minInclusive, int maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    std::uniform_int_distribution<int> d(minInclusive, maxInclusive);
    return d(gen().engine);
}

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    return min + (max - min) * value();
}

float Random::value() {
    // 24 random bits over 2^24 - 1: every float step in [0, 1], both ends included.
    uint64_t bits = gen().engine() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Braces fix the draw order as x, y, z. Points of the cube outside the sphere are redrawn,
        // which keeps the density even but varies how many draws a call consumes.
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

}  // namespace zentle
