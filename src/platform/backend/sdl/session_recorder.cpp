/*
 * Turns window input into a replayable text script, one input per frame. Pointer and back events
 * are queued as they arrive, and the frame loop takes them out one at a time, writing each verb at
 * the moment the game receives it. Frames without input are only counted, and the count is written
 * before the next verb, note or ending, which keeps the script's timing equal to the game's.
 */
#include "platform/backend/sdl/session_recorder.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "platform/number_text.h"

namespace zentle {

SessionRecorder::~SessionRecorder() {
    if (m_file) std::fclose(m_file);
}

// One decimal at most, with a trailing ".0" dropped: 12.34 gives "12.3" and 12.0 gives "12".
// Infinite and NaN values become 0, and a small negative such as -0.04 loses its sign, ending as
// "0".
std::string SessionRecorder::formatCoord(float v) {
    if (!std::isfinite(v)) v = 0;
    std::string s = formatFloatFixed(v, 1);
    if (s == "-0.0") s = "0.0";
    // "12.0" reads back the same as "12"; the shorter form keeps recordings easy on the eye.
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

// Rounds by way of the text, so the number the game gets is the one read back from the digits in
// the file, not a separately rounded float.
float SessionRecorder::roundCoord(float v) {
    const std::string s = formatCoord(v);
    float out = 0;
    readFloat(s, out);
    return out;
}

bool SessionRecorder::open(const std::string& file, uint64_t seed, const std::string& scene, int width, int height,
                           std::string* error) {
    m_file = std::fopen(file.c_str(), "wb");
    if (!m_file) {
        if (error) *error = "--record: cannot write " + file;
        return false;
    }
    char when[64] = "";
    const std::time_t now = std::time(nullptr);
    if (std::tm tm{}; gmtime_r(&now, &tm)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &tm);
    const std::string sceneArg = scene.empty() ? "" : " --scene " + scene;
    const std::string sizeArg = " --size " + std::to_string(width) + "x" + std::to_string(height);
    write("# Zentle session recorded " + std::string(when));
    write("# seed " + std::to_string(seed));
    if (!scene.empty()) write("# scene " + scene);
    write("# replay on a copy of the profile the session started with:");
    write("#   zentle --headless --seed " + std::to_string(seed) + sizeArg + sceneArg + " --script FILE --profile COPY");
    return true;
}

void SessionRecorder::write(const std::string& line) {
    if (!m_file) return;
    std::fputs(line.c_str(), m_file);
    std::fputc('\n', m_file);
    std::fflush(m_file);
}

// Waited frames go out first, so the note stands at its true place in time between the verbs.
void SessionRecorder::note(const std::string& text) {
    flushIdle();
    write("# " + text);
}

void SessionRecorder::flushIdle() {
    if (m_idle > 0) write("frames " + std::to_string(m_idle));
    m_idle = 0;
}

void SessionRecorder::pointer(PointerPhase phase, Vec2 canvasPos) {
    const Vec2 p{roundCoord(canvasPos.x), roundCoord(canvasPos.y)};
    // Where the finger will be once everything queued has been played.
    Vec2 last = m_last;
    // m_last and m_held describe only inputs already handed out by nextFrame, so the queue is
    // walked to find the state this new event will meet.
    bool held = m_held;
    for (const Input& in : m_queue) {
        if (in.kind != Input::Kind::Back) last = in.position;
        if (in.kind == Input::Kind::Press) held = true;
        if (in.kind == Input::Kind::Release) held = false;
    }
    switch (phase) {
        case PointerPhase::Down: m_queue.push_back({Input::Kind::Press, p}); break;
        case PointerPhase::Move:
            // Movement with no finger down, such as a hovering mouse, is dropped.
            if (held) m_queue.push_back({Input::Kind::Move, p});
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (!held) break;
            // A release carries no position in the script, so a lift elsewhere needs its own move.
            // Press at (10, 10) then lift at (12, 10) queues press, move to (12, 10), release,
            // which take three frames.
            if (p.x != last.x || p.y != last.y) m_queue.push_back({Input::Kind::Move, p});
            m_queue.push_back({Input::Kind::Release, p});
            break;
    }
}

void SessionRecorder::backKey() { m_queue.push_back({Input::Kind::Back, {}}); }

// Call once per frame of the fixed clock, since an empty queue counts as one waited frame. Three
// empty frames and then a press write "frames 3" followed by the press line.
std::optional<SessionRecorder::Input> SessionRecorder::nextFrame() {
    if (m_queue.empty()) {
        ++m_idle;
        return std::nullopt;
    }
    Input in = m_queue.front();
    m_queue.pop_front();
    // Only adjacent moves merge, so presses, releases and back keys keep their order. Queued moves
    // to x 10, 20 and 30 followed by a release become one move to 30, then the release on the next
    // frame.
    while (in.kind == Input::Kind::Move && !m_queue.empty() && m_queue.front().kind == Input::Kind::Move) {
        in = m_queue.front();
        m_queue.pop_front();
    }
    flushIdle();
    switch (in.kind) {
        case Input::Kind::Press:
            m_last = in.position, m_held = true;
            write("press " + formatCoord(in.position.x) + " " + formatCoord(in.position.y));
            break;
        case Input::Kind::Move:
            m_last = in.position;
            write("move " + formatCoord(in.position.x) + " " + formatCoord(in.position.y));
            break;
        case Input::Kind::Release:
            // Takes the position from the last press or move handed out, matching what a bare
            // "release" means on replay.
            in.position = m_last, m_held = false;
            write("release");
            break;
        case Input::Kind::Back: write("key back"); break;
    }
    return in;
}

void SessionRecorder::finish(const std::string& scene, const std::string& prefsText) {
    if (!m_file) return;
    flushIdle();
    write("# ended in scene " + scene);
    size_t start = 0;
    // Each line of the text gets its own "# pref " prefix so that it remains a comment. A final
    // newline adds no empty entry, because start then equals the size.
    while (start < prefsText.size()) {
        size_t end = prefsText.find('\n', start);
        if (end == std::string::npos) end = prefsText.size();
        write("# pref " + prefsText.substr(start, end - start));
        start = end + 1;
    }
    std::fclose(m_file);
    // Clearing the pointer keeps the destructor from closing the file twice and turns later writes
    // into no-ops.
    m_file = nullptr;
}

}  // namespace zentle
