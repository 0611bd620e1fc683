#pragma once
// The fingers on the screen this frame, the way a phone lists its touches: every finger that is
// down plus those lifted in this frame, in the order they came down, each with a phase and the
// movement since the last frame. The desktop mouse is finger 0.
#include <vector>

#include "platform/math.h"

namespace zentle {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;   // reference-canvas units
    Vec2 delta;      // movement since the last frame
    Vec2 downPosition;  // where the finger came down (also when it moved on in the same frame)
};

class TouchTracker {
public:
    /// Reads this frame's pointer changes; call once per frame.
    void update();
    const std::vector<Touch>& touches() const { return m_touches; }
    int count() const { return static_cast<int>(m_touches.size()); }

private:
    struct Held {
        int id;
        Vec2 pos;
        Vec2 down;
    };
    std::vector<Held> m_held;  // in the order the fingers came down
    std::vector<Touch> m_touches;
    std::vector<int> m_endNext;  // fingers that came down and lifted in the last frame
};

}  // namespace zentle
