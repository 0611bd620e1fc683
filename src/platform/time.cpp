/*
 * Holds one clock shared by the whole program. Each advance call moves it by a frame and each
 * advanceFixed call by a physics step; the getters only read it.
 */
#include "platform/time.h"

#include <algorithm>

namespace zentle {
namespace {
struct Clock {
    float dt = 0, udt = 0, scale = 1, fixedDt = 1.0f / 60.0f;
    double t = 0, ut = 0, real = 0;
    long frames = 0;
    long fixedSteps = 0;
};
Clock& clock() {
    static Clock c;
    return c;
}
}  // namespace

float Time::deltaTime() { return clock().dt; }
float Time::unscaledDeltaTime() { return clock().udt; }
double Time::time() { return clock().t; }
double Time::unscaledTime() { return clock().ut; }
double Time::realtimeSinceStartup() { return clock().real; }
float Time::timeScale() { return clock().scale; }
void Time::setTimeScale(float s) { clock().scale = std::max(0.0f, s); }
long Time::frameCount() { return clock().frames; }
float Time::fixedDeltaTime() { return clock().fixedDt; }
// Multiplied out from the step count, so rounding errors do not pile up as they would in a running
// sum.
double Time::fixedTime() { return static_cast<double>(clock().fixedSteps) * clock().fixedDt; }

void Time::advance(double udt) {
    auto& c = clock();
    // A stall (debugger, minimised window) must not make the game jump ahead.
    udt = std::clamp(udt, 0.0, 0.1);
    c.udt = static_cast<float>(udt);
    c.dt = static_cast<float>(udt * c.scale);
    c.ut += udt;
    c.real += udt;
    // Adds the already rounded dt, so time() stays in line with a caller's own sum of deltaTime().
    c.t += static_cast<double>(c.dt);
    ++c.frames;
}

void Time::advanceFixed() { ++clock().fixedSteps; }

void Time::reset() { clock() = Clock{}; }

}  // namespace zentle
