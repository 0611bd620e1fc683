#pragma once
// The engine clock. Game time is scaled by timeScale (0 stops it); unscaled time is not.
// Physics advances in fixed steps, and its time is steps x dt in double precision.

namespace zentle {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();              // game-clock seconds since start (scaled)
    static double unscaledTime();      // seconds since start, unscaled
    static double realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float s);
    static long frameCount();
    static float fixedDeltaTime();
    static double fixedTime();

    // Engine internals.
    static void advance(double unscaledDt);
    static void advanceFixed();
    static void reset();
};

}  // namespace zentle
