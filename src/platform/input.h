#pragma once
// Raw input as the backend reports it, in reference-canvas units (1080 x 1920, origin at the
// bottom-left, y up). The event system turns pointers into UI events; keys are read by polling.
#include <string>
#include <vector>

#include "platform/math.h"

namespace zentle {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerInput {
    int finger = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;
};

class Input {
public:
    // Backends push; the engine consumes once per frame.
    static void pushPointer(const PointerInput& p);
    static void pushKey(const std::string& key);  // "back" for Escape / Backspace / Android back
    /// Mouse-wheel notches (positive: away from the player).
    static void pushWheel(float notches);
    /// Wheel notches turned this frame.
    static float wheelDelta();
    /// Keys pressed this frame.
    static bool keyDown(const std::string& key);
    static bool backPressed() { return keyDown("back"); }
    /// Current pointer state (finger 0 when multi-touch is off).
    static bool pointerHeld(int finger = 0);
    static Vec2 pointerPosition(int finger = 0);
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool on);
    /// Pointer changes this frame, in order.
    static const std::vector<PointerInput>& framePointers();

    // Engine internals.
    static void beginFrame();
    static void reset();
};

}  // namespace zentle
