#pragma once
// Ease curves for tweens, by the names the game's data writes ("linear", "spring", "punch",
// "easeInQuad" ... "easeInOutBounce").
#include <string>

namespace zentle {

enum class EaseType {
    Linear, Spring, Punch,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// The value between start and end at normalised time t (0..1). Every curve gives start at t = 0
/// and end at t = 1, except "punch", which swings towards end and comes back to start.
/// Back, elastic, spring and punch overshoot between the endpoints.
float ease(EaseType type, float start, float end, float t);

/// The punch shape: 0 at both ends, a damped swing between (peak about 0.6 near t = 0.075).
float punchCurve(float t);

/// The curve of that name (case-insensitive). An unknown name gives easeOutExpo; *ok is set to
/// whether the name was known, and when ok is null one line is logged instead.
EaseType easeByName(const std::string& name, bool* ok = nullptr);

/// The data name of a curve ("easeOutExpo").
const char* easeName(EaseType type);

}  // namespace zentle
