/*
 * Adds each frame's unscaled time to one global count that input sets back to zero; resting
 * compares it with kRestAfter.
 */
#include "platform/idle.h"

namespace zentle {
namespace {
double g_seconds = 0;
}

double Idle::seconds() { return g_seconds; }
bool Idle::resting() { return g_seconds >= kRestAfter; }

void Idle::frame(bool hadInput, double unscaledDt) {
    if (hadInput) g_seconds = 0;
    else if (unscaledDt > 0) g_seconds += unscaledDt;
}

void Idle::reset() { g_seconds = 0; }

}  // namespace zentle
