#pragma once
// Records what the player does in the window as a headless script (zentle --record FILE), so a
// maintainer can replay the session: zentle --headless --seed N --script FILE.
//
// While recording, the window runs the game on the same fixed 60 Hz clock as a headless run and
// hands the game at most one input a frame, exactly as the script's verbs do: press / move /
// release / key back each take one frame, the frames between them become `frames N`. Positions
// are rounded to a tenth of a canvas unit, and the game in the window gets the rounded positions
// too, so the replay sees what the player's game saw. A release goes where the finger last was
// (as the verb does): a lift somewhere else is a move there first.
//
// Every line is flushed as it is written, so a killed game leaves a recording up to that moment.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>

#include "platform/input.h"
#include "platform/math.h"

namespace zentle {

class SessionRecorder {
public:
    struct Input {
        enum class Kind { Press, Move, Release, Back };
        Kind kind = Kind::Move;
        Vec2 position;  // rounded, canvas units (the release: where the finger last was)
    };

    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    /// Creates the file and writes the header (seed, how to replay). False and *error when the
    /// file cannot be written.
    bool open(const std::string& file, uint64_t seed, const std::string& scene, int width, int height, std::string* error);
    bool isOpen() const { return m_file != nullptr; }

    // What the backend saw, in canvas units, in the order it came.
    void pointer(PointerPhase phase, Vec2 canvasPos);
    void backKey();
    /// A line for the reader only (the replay skips it).
    void note(const std::string& text);

    /// One frame of the fixed clock: the input the game gets in it (nullopt: none), whose verb is
    /// written to the file. Moves queued behind one another are one move to the last of them.
    std::optional<Input> nextFrame();
    /// Frames waited so far; written as `frames N` before the next verb and at the end.
    int idleFrames() const { return m_idle; }

    /// Writes the waited frames and the end state as comment lines ("# ended in scene NAME",
    /// "# pref KEY<TAB>TYPE<TAB>VALUE", the form `print prefs` uses), then closes the file.
    void finish(const std::string& scene, const std::string& prefsText);

    /// A canvas coordinate as the script writes it (one decimal, locale-free) and reads it back.
    static std::string formatCoord(float v);
    static float roundCoord(float v);

private:
    void write(const std::string& line);
    void flushIdle();

    FILE* m_file = nullptr;
    std::deque<Input> m_queue;
    Vec2 m_last{540, 960};  // where the finger last was, as the script's verbs track it
    bool m_held = false;
    int m_idle = 0;
};

}  // namespace zentle
