#pragma once
// SDL's touch fingers as the game numbers them, shared by the window and the browser backends.
#include <SDL.h>

#include <map>
#include <vector>

namespace zentle {

// Touch fingers get the smallest free number; the mouse is finger 0 (a desktop has one or the
// other in practice).
class FingerIds {
public:
    int get(SDL_FingerID id) {
        if (auto it = m_ids.find(id); it != m_ids.end()) return it->second;
        int n = 0;
        for (bool taken = true; taken; ++n) {
            taken = false;
            for (auto& [k, v] : m_ids) taken |= v == n;
            if (!taken) break;
        }
        m_ids[id] = n;
        return n;
    }
    void release(SDL_FingerID id) { m_ids.erase(id); }
    /// Every finger down now, as the game numbers them; all forgotten.
    std::vector<int> releaseAll() {
        std::vector<int> out;
        for (auto& [k, v] : m_ids) out.push_back(v);
        m_ids.clear();
        return out;
    }

private:
    std::map<SDL_FingerID, int> m_ids;
};

}  // namespace zentle
