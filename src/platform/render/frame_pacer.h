#pragma once
// Which frames reach the screen. A frame whose draw list, at the same target size, is the one
// last presented is not drawn and presented again: a still screen costs nothing but the step.
// Ambient loops come to rest once the game is idle (platform/idle.h), so an idle scene stops
// presenting altogether. What keeps moving on purpose while idle (a level's nudge, the tutorial's
// hand) is presented at most kIdleRate frames a second then: the motion keeps its path and timing
// (the game still steps every frame), only fewer of its poses are shown, and the latest pose is
// always the one shown, so where a motion ends is on screen within 1 / kIdleRate s. The first
// frame with input is presented at once. Used by the window and the browser's loop, and by the
// headless tests to count what a window would present.
#include <cstdint>

#include "platform/draw_list.h"

namespace zentle {

class FramePacer {
public:
    /// Frames a second presented at most while the game is idle.
    static constexpr int kIdleRate = 6;

    /// True when this frame must be drawn and presented: the list or the size changed since the
    /// last presented frame, or the target lost its contents (invalidate()). While the game is
    /// idle a changed list waits until 1 / kIdleRate s have passed since the last presented frame
    /// (a new size or lost contents do not). Counts it.
    bool shouldPresent(const DrawList& list, int targetW, int targetH);
    /// The target's contents were lost or never drawn: the next frame is presented whatever it holds.
    void invalidate() { m_invalid = true; }
    /// Frames presented so far.
    long presented() const { return m_presented; }

private:
    uint64_t m_hash = 0;
    int m_w = 0, m_h = 0;
    bool m_invalid = true;
    double m_idleAt = 0;  // Idle::seconds() when the last frame was presented
    long m_presented = 0;
};

}  // namespace zentle
