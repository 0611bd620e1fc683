#pragma once
// Ambient motion comes to rest when nobody plays. Once the player has not touched the game for
// kRestAfter seconds (real time: no press, move, lift, key or wheel, and no finger held down),
// the endless decorations — looping tweens, ambient animator states, spinners, glows — hold the
// pose they are in; a still screen is not drawn again (FramePacer), so an idle game costs next to
// nothing. Until then nothing differs from a game that never rests. The next input wakes them all
// in the same frame and they carry on from that pose, with their periods and eases unchanged.
// Game logic never waits on this: only ambient loops ask.
namespace zentle {

class Idle {
public:
    static constexpr double kRestAfter = 10.0;

    /// Seconds since the last input (counted from the start of the game when there was none).
    static double seconds();
    /// True once seconds() has reached kRestAfter; false again from the frame with input on.
    static bool resting();

    // Engine internals: once a frame, after the frame's input is taken.
    static void frame(bool hadInput, double unscaledDt);
    static void reset();
};

}  // namespace zentle
