/*
 * Collects pushed pointers, keys and wheel notches, and turns them into the state of one frame in
 * beginFrame. The pointer, key and wheel queries read that frame state, so a push shows up only
 * after the next beginFrame. Multi-touch is applied when the queue is drained, not when an event
 * is pushed. The same step tells Idle whether the player did anything.
 */
#include "platform/input.h"

#include <algorithm>
#include <map>

#include "platform/idle.h"
#include "platform/time.h"

namespace zentle {
namespace {
struct InputState {
    std::vector<PointerInput> pending, frame;
    std::vector<std::string> pendingKeys, frameKeys;
    std::map<int, Vec2> held;
    std::map<int, Vec2> last;
    bool multiTouch = true;
    float pendingWheel = 0, frameWheel = 0;
};
InputState& st() {
    static InputState s;
    return s;
}
}  // namespace

void Input::pushPointer(const PointerInput& p) { st().pending.push_back(p); }
void Input::pushWheel(float notches) { st().pendingWheel += notches; }
float Input::wheelDelta() { return st().frameWheel; }
void Input::pushKey(const std::string& key) { st().pendingKeys.push_back(key); }

bool Input::keyDown(const std::string& key) {
    auto& k = st().frameKeys;
    return std::find(k.begin(), k.end(), key) != k.end();
}

bool Input::pointerHeld(int finger) { return st().held.count(finger) > 0; }
Vec2 Input::pointerPosition(int finger) {
    auto& s = st();
    if (auto it = s.held.find(finger); it != s.held.end()) return it->second;
    if (auto it = s.last.find(finger); it != s.last.end()) return it->second;
    return {};
}
bool Input::multiTouchEnabled() { return st().multiTouch; }
void Input::setMultiTouchEnabled(bool on) { st().multiTouch = on; }
const std::vector<PointerInput>& Input::framePointers() { return st().frame; }

void Input::beginFrame() {
    auto& s = st();
    s.frame.clear();
    for (auto& p : s.pending) {
        // With multi-touch off only the first finger counts, like a phone in single-touch mode.
        if (!s.multiTouch && p.finger != 0) continue;
        s.frame.push_back(p);
        s.last[p.finger] = p.position;
        if (p.phase == PointerPhase::Down || p.phase == PointerPhase::Move) {
            // A Move from a finger that is not down, such as a hovering mouse, updates last but
            // never makes it held.
            if (p.phase == PointerPhase::Down || s.held.count(p.finger)) s.held[p.finger] = p.position;
        } else {
            // Down and Up within one frame leave the finger not held, though framePointers still
            // lists both.
            s.held.erase(p.finger);
        }
    }
    s.pending.clear();
    s.frameWheel = s.pendingWheel;
    s.pendingWheel = 0;
    s.frameKeys = std::move(s.pendingKeys);
    // A moved-from vector has unspecified content, so it is emptied explicitly.
    s.pendingKeys.clear();
    // A finger resting still sends no events, so held is tested too; otherwise a long press would
    // count as idle.
    const bool touched = !s.frame.empty() || !s.held.empty() || !s.frameKeys.empty() || s.frameWheel != 0;
    Idle::frame(touched, Time::unscaledDeltaTime());
}

void Input::reset() {
    st() = InputState{};
    Idle::reset();
}

}  // namespace zentle
