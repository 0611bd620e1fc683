#include "challenges/coloring/touches.h"

#include <algorithm>

#include "platform/input.h"

namespace zentle {

void TouchTracker::update() {
    std::vector<Held> before = m_held;
    std::vector<int> began, ended;
    // A finger that came down and lifted in one frame (a quick click, a touchpad tap) was shown
    // down for that frame; it lifts now.
    ended.swap(m_endNext);
    for (const PointerInput& p : Input::framePointers()) {
        auto it = std::find_if(m_held.begin(), m_held.end(), [&](const Held& h) { return h.id == p.finger; });
        switch (p.phase) {
            case PointerPhase::Down:
                if (it == m_held.end()) m_held.push_back({p.finger, p.position, p.position});
                else it->pos = it->down = p.position;
                began.push_back(p.finger);
                break;
            case PointerPhase::Move:
                if (it != m_held.end()) it->pos = p.position;
                break;
            case PointerPhase::Up:
            case PointerPhase::Cancel:
                if (it != m_held.end()) {
                    it->pos = p.position;
                    ended.push_back(p.finger);
                }
                break;
        }
    }
    // Down and up in the same frame: down this frame, up the next, so that it counts as a tap.
    for (int id : began) {
        auto e = std::find(ended.begin(), ended.end(), id);
        const bool wasHeld = std::any_of(before.begin(), before.end(), [&](const Held& b) { return b.id == id; });
        if (e != ended.end() && !wasHeld) {
            ended.erase(e);
            m_endNext.push_back(id);
        }
    }
    m_touches.clear();
    for (const Held& h : m_held) {
        Touch t;
        t.fingerId = h.id;
        t.position = h.pos;
        t.downPosition = h.down;
        auto old = std::find_if(before.begin(), before.end(), [&](const Held& b) { return b.id == h.id; });
        const bool isNew = std::find(began.begin(), began.end(), h.id) != began.end() || old == before.end();
        t.delta = isNew ? Vec2{} : h.pos - old->pos;
        if (std::find(ended.begin(), ended.end(), h.id) != ended.end()) t.phase = TouchPhase::Ended;
        else if (isNew) t.phase = TouchPhase::Began;
        else if (t.delta.x != 0 || t.delta.y != 0) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;
        m_touches.push_back(t);
    }
    std::erase_if(m_held, [&](const Held& h) { return std::find(ended.begin(), ended.end(), h.id) != ended.end(); });
}

}  // namespace zentle
