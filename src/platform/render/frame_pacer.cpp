#include "platform/render/frame_pacer.h"

namespace zentle {

bool FramePacer::shouldPresent(const DrawList& list, int targetW, int targetH) {
    const uint64_t hash =
        list.contentHash() ^ (static_cast<uint64_t>(static_cast<uint32_t>(targetW)) << 48) ^
        (static_cast<uint64_t>(static_cast<uint32_t>(targetH)) << 32);
    if (!m_invalid && hash == m_hash) return false;
    m_hash = hash;
    m_invalid = false;
    ++m_presented;
    return true;
}

}  // namespace zentle
