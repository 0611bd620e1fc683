/*
 * Gathers a frame's triangles into shared vertex and index arrays and cuts them into batches by
 * texture and clip rectangle. Quads go through the same add as other triangles, and add takes the
 * clip from the top of the stack, so pushes and pops must be paired around the drawing they cover.
 * The result can be reduced to one hash for comparing frames.
 */
#include "platform/draw_list.h"

#include <algorithm>
#include <cstring>

namespace zentle {
namespace {
// FNV-1a, eight bytes at a time: a frame has a few thousand vertices, hashed once per frame.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void word(uint64_t w) { h = (h ^ w) * 1099511628211ull; }
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            word(w);
        }
        uint64_t tail = 0;
        if (n > i) std::memcpy(&tail, p + i, n - i);
        // Mixed in even when no bytes are left over, so that the length counts too. The shift
        // keeps its low eight bits: 300 contributes 44.
        word(tail ^ (static_cast<uint64_t>(n) << 56));
    }
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
};
}  // namespace

static_assert(sizeof(DrawVertex) == 8 * sizeof(float), "vertices are hashed as raw bytes: no padding");

uint64_t DrawList::contentHash() const {
    Hasher h;
    h.value(clearColor);
    h.bytes(vertices.data(), vertices.size() * sizeof(DrawVertex));
    h.bytes(indices.data(), indices.size() * sizeof(uint32_t));
    for (const DrawCmd& c : cmds) {
        h.word(c.texture ? c.texture->id() : 0);
        h.word(c.texture ? c.texture->version() : 0);
        // The two halves do not overlap, so first 1 with count 2 differs from first 2 with count
        // 1.
        h.word((static_cast<uint64_t>(c.firstIndex) << 32) | c.indexCount);
        h.word(c.clipped ? 1 : 0);
        if (c.clipped) h.value(c.clip);
    }
    return h.h;
}

void DrawList::clear() {
    vertices.clear();
    indices.clear();
    cmds.clear();
    m_clips.clear();
}

void DrawList::add(const std::shared_ptr<Texture>& tex, const DrawVertex* v, size_t nv, const uint32_t* idx, size_t ni) {
    if (nv == 0 || ni == 0) return;
    const bool clipped = !m_clips.empty();
    const Rect clip = clipped ? m_clips.back() : Rect{};
    if (clipped && (clip.w <= 0 || clip.h <= 0)) return;  // clipped away entirely
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), v, v + nv);
    const uint32_t first = static_cast<uint32_t>(indices.size());
    // Indices are moved to where the vertices landed: after one quad, the next quad's 0 1 2 0 2 3
    // is stored as 4 5 6 4 6 7.
    for (size_t i = 0; i < ni; ++i) indices.push_back(base + idx[i]);
    if (!cmds.empty()) {
        DrawCmd& last = cmds.back();
        const bool sameClip = last.clipped == clipped &&
                              (!clipped || (last.clip.x == clip.x && last.clip.y == clip.y && last.clip.w == clip.w &&
                                            last.clip.h == clip.h));
        // A batch is one unbroken run of indices, so it can grow only if it ends where the new
        // ones begin.
        if (last.texture == tex && sameClip && last.firstIndex + last.indexCount == first) {
            last.indexCount += static_cast<uint32_t>(ni);
            return;
        }
    }
    cmds.push_back({tex, first, static_cast<uint32_t>(ni), clipped, clip});
}

void DrawList::addQuad(const std::shared_ptr<Texture>& tex, const Vec2 corners[4], const Vec2 uvs[4], Color c) {
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], c, uvs[i]};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    add(tex, v, 4, idx, 6);
}

void DrawList::pushClip(Rect r) {
    if (!m_clips.empty()) {
        const Rect& o = m_clips.back();
        const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        const float x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
        // Clips that do not meet get size 0 instead of a negative one: x 0..100 with 150..200
        // gives x0 = 150, x1 = 100, width 0. add then drops what is drawn until the pop.
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    m_clips.push_back(r);
}

void DrawList::popClip() {
    if (!m_clips.empty()) m_clips.pop_back();
}

}  // namespace zentle
