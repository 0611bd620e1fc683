#pragma once
// Which frames reach the screen. A frame whose draw list, at the same target size, is the one
// last presented is not drawn and presented again: a still screen costs nothing but the step.
// Ambient loops come to rest once the game is idle (platform/idle.h), so an idle scene stops
// presenting altogether. Shared by every backend: the window, the headless host (which counts
// what a window would present) and the browser.
#include <cstdint>

#include "platform/draw_list.h"

namespace zentle {

class FramePacer {
public:
    /// True when this frame must be drawn and presented: the list or the size changed since the
    /// last presented frame, or the target lost its contents (invalidate()). Counts it.
    bool shouldPresent(const DrawList& list, int targetW, int targetH);
    /// The target's contents were lost or never drawn: the next frame is presented whatever it holds.
    void invalidate() { m_invalid = true; }
    /// Frames presented so far.
    long presented() const { return m_presented; }

private:
    uint64_t m_hash = 0;
    bool m_invalid = true;
    long m_presented = 0;
};

}  // namespace zentle
