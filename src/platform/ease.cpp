/*
 * Computes eased values and translates between curves and their data names. ease settles the
 * endpoints itself and scales a normalised curve onto start..end for the times between; punch
 * takes its own path, as it returns to start. The name table follows the order of the enum, so an
 * index into one is a value of the other.
 */
#include "platform/ease.h"

#include <cctype>
#include <cmath>

#include "platform/log.h"
#include "platform/math.h"

namespace zentle {
namespace {

// Entry i names the EaseType with value i. A new curve must go to the same position here and in
// the enum.
constexpr const char* kNames[] = {
    "linear", "spring", "punch",
    "easeInQuad", "easeOutQuad", "easeInOutQuad",
    "easeInCubic", "easeOutCubic", "easeInOutCubic",
    "easeInQuart", "easeOutQuart", "easeInOutQuart",
    "easeInQuint", "easeOutQuint", "easeInOutQuint",
    "easeInSine", "easeOutSine", "easeInOutSine",
    "easeInExpo", "easeOutExpo", "easeInOutExpo",
    "easeInCirc", "easeOutCirc", "easeInOutCirc",
    "easeInBack", "easeOutBack", "easeInOutBack",
    "easeInElastic", "easeOutElastic", "easeInOutElastic",
    "easeInBounce", "easeOutBounce", "easeInOutBounce",
};
constexpr int kCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
// Catches an entry added on one side only; it compares the counts, not the order.
static_assert(kCount == static_cast<int>(EaseType::InOutBounce) + 1);

constexpr float kBack = 1.70158f;
constexpr float kTwoPi = 2.0f * kPi;

// Normalised curves: f(0) = 0, f(1) = 1 (overshooting ones may leave 0..1 in between).
float powIn(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float powOut(float t, int n) { return 1 - powIn(1 - t, n); }
float powInOut(float t, int n) {
    // The first half is powIn at half size, the second its mirror image. With n = 2, t = 0.25
    // gives 0.5 * 0.25 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? 0.5f * powIn(2 * t, n) : 1 - 0.5f * powIn(2 - 2 * t, n);
}

// Four pieces of one parabola that meet at 1, since 7.5625 is 2.75 squared. The second is centred
// on 1.5 / 2.75, where it dips to 0.75, and rises to 0.25 + 0.75 = 1 at its edges; the later dips
// reach 0.9375 and 0.984375.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Penner's elastic with period 0.3 (0.45 for in-out) and amplitude 1.
float elasticIn(float t) {
    // The quarter-period shift s puts the sine at -1 when t is 1, so the curve ends on 1. At t = 0
    // it is about -0.0005 rather than 0, which is why ease pins the ends.
    const float p = 0.3f, s = p / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p);
}
float elasticOut(float t) {
    const float p = 0.3f, s = p / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}
float elasticInOut(float t) {
    const float p = 0.45f, s = p / 4;
    // Time now runs from -1 to 1, and both branches give 0.5 at the middle, where they meet.
    t = 2 * t - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p);
    return 0.5f * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}

float spring(float t) {
    // The clamp keeps 1 - v from going negative, for which the fractional power below would be
    // NaN.
    const float v = std::clamp(t, 0.0f, 1.0f);
    return (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1 - v, 2.2f) + v) * (1 + 1.2f * (1 - v));
}

float normalised(EaseType type, float t) {
    switch (type) {
        case EaseType::Linear: return t;
        case EaseType::Spring: return spring(t);
        case EaseType::Punch: return punchCurve(t);
        case EaseType::InQuad: return powIn(t, 2);
        case EaseType::OutQuad: return powOut(t, 2);
        case EaseType::InOutQuad: return powInOut(t, 2);
        case EaseType::InCubic: return powIn(t, 3);
        case EaseType::OutCubic: return powOut(t, 3);
        case EaseType::InOutCubic: return powInOut(t, 3);
        case EaseType::InQuart: return powIn(t, 4);
        case EaseType::OutQuart: return powOut(t, 4);
        case EaseType::InOutQuart: return powInOut(t, 4);
        case EaseType::InQuint: return powIn(t, 5);
        case EaseType::OutQuint: return powOut(t, 5);
        case EaseType::InOutQuint: return powInOut(t, 5);
        case EaseType::InSine: return 1 - std::cos(t * kPi / 2);
        case EaseType::OutSine: return std::sin(t * kPi / 2);
        case EaseType::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
        case EaseType::InExpo: return std::pow(2.0f, 10 * (t - 1));
        case EaseType::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case EaseType::InOutExpo:
            return t < 0.5f ? 0.5f * std::pow(2.0f, 10 * (2 * t - 1)) : 0.5f * (2 - std::pow(2.0f, -10 * (2 * t - 1)));
        // The max keeps the argument of sqrt from going below 0, which would give NaN, should t
        // pass 1.
        case EaseType::InCirc: return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
        case EaseType::OutCirc: { const float u = t - 1; return std::sqrt(std::max(0.0f, 1 - u * u)); }
        case EaseType::InOutCirc: {
            const float u = 2 * t;
            if (u < 1) return -0.5f * (std::sqrt(std::max(0.0f, 1 - u * u)) - 1);
            const float w = u - 2;
            return 0.5f * (std::sqrt(std::max(0.0f, 1 - w * w)) + 1);
        }
        // Negative until t = kBack / (kBack + 1), about 0.63: at t = 0.5 it is 0.25 * (1.351 -
        // 1.702), about -0.088.
        case EaseType::InBack: return t * t * ((kBack + 1) * t - kBack);
        case EaseType::OutBack: { const float u = t - 1; return u * u * ((kBack + 1) * u + kBack) + 1; }
        case EaseType::InOutBack: {
            const float s = kBack * 1.525f;
            float u = 2 * t;
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case EaseType::InElastic: return elasticIn(t);
        case EaseType::OutElastic: return elasticOut(t);
        case EaseType::InOutElastic: return elasticInOut(t);
        // The out curve played backwards and turned upside down; the in-out form fits one of each
        // into half the time and height.
        case EaseType::InBounce: return 1 - bounceOut(1 - t);
        case EaseType::OutBounce: return bounceOut(t);
        case EaseType::InOutBounce: return t < 0.5f ? 0.5f * (1 - bounceOut(1 - 2 * t)) : 0.5f * bounceOut(2 * t - 1) + 0.5f;
    }
    // Reached only by a value outside the enum, which then behaves as linear.
    return t;
}

bool sameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    // Both strings must end together, so a mere prefix of a name does not match.
    return i == a.size() && !b[i];
}

}  // namespace

float punchCurve(float t) {
    // The formula alone would leave about 0.0008 at t = 1, so both ends are cut to exactly 0.
    if (t <= 0 || t >= 1) return 0;
    const float period = 0.3f;
    return std::pow(2.0f, -10 * t) * std::sin(t * kTwoPi / period);
}

float ease(EaseType type, float start, float end, float t) {
    // The exponential and elastic formulas only approach their endpoints: pin them exactly.
    if (type == EaseType::Punch) return start + (end - start) * punchCurve(t);
    if (t <= 0) return start;
    if (t >= 1) return end;
    // InQuad from 10 to 20 at t = 0.5 gives 10 + 10 * 0.25 = 12.5; an end below start works the
    // same way.
    return start + (end - start) * normalised(type, t);
}

EaseType easeByName(const std::string& name, bool* ok) {
    for (int i = 0; i < kCount; ++i)
        if (sameName(name, kNames[i])) {
            if (ok) *ok = true;
            return static_cast<EaseType>(i);
        }
    if (ok) *ok = false;
    else Log::line("Unknown ease curve \"" + name + "\"; using easeOutExpo.");
    return EaseType::OutExpo;
}

const char* easeName(EaseType type) {
    const int i = static_cast<int>(type);
    // A value outside the table gets the name of the curve that easeByName falls back to.
    return (i >= 0 && i < kCount) ? kNames[i] : "easeOutExpo";
}

}  // namespace zentle
