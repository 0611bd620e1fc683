#include "platform/render/frame_pacer.h"

#include "platform/idle.h"

namespace zentle {

bool FramePacer::shouldPresent(const DrawList& list, int targetW, int targetH) {
    const uint64_t hash = list.contentHash();
    const bool sameSize = targetW == m_w && targetH == m_h;
    if (!m_invalid && sameSize && hash == m_hash) return false;
    // Idle::seconds() only grows while idle, and drops to 0 with input (then nothing waits). A
    // frame due a hair early (the clock sums frame times) is not held for a whole frame more.
    const double now = Idle::seconds();
    constexpr double kSlack = 0.25 / 60;
    if (!m_invalid && sameSize && Idle::resting() && now >= m_idleAt && now - m_idleAt < 1.0 / kIdleRate - kSlack)
        return false;
    m_hash = hash;
    m_w = targetW;
    m_h = targetH;
    m_invalid = false;
    m_idleAt = now;
    ++m_presented;
    return true;
}

}  // namespace zentle
