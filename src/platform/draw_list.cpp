/*
 * Collects a frame's triangles in paint order, later ones over earlier ones, as shared vertex and
 * index arrays plus commands that each draw one run of indices with one texture and clip. The clip
 * stack decides what add() attaches to a command, or whether it adds anything. cullHidden() works
 * on the collected list and compacts it in place, and contentHash() condenses what is still drawn
 * into one number for comparing frames.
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
    // The last 0 to 7 bytes go into a zeroed word with the length in its top byte, so inputs that
    // differ only in trailing zero bytes still feed different words. With n = 12, one full word is
    // mixed, then four tail bytes together with the 12. memcpy is used because the data need not
    // be aligned for a uint64_t.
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
        word(tail ^ (static_cast<uint64_t>(n) << 56));
    }
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
};
}  // namespace

static_assert(sizeof(DrawVertex) == 8 * sizeof(float), "vertices are hashed as raw bytes: no padding");

uint64_t DrawList::contentHash() const {
    Hasher h;
    h.value(clearColor);
    // Only what is drawn counts: vertices of triangles left out (hidden, invisible) stay in the
    // list but must not make a still frame look changed.
    for (uint32_t i : indices) h.bytes(&vertices[i], sizeof(DrawVertex));
    // Commands count too, since the same vertices with another texture, texture version or clip
    // give another picture. The clip rectangle enters only when it applies, so an unused one
    // cannot affect the hash.
    for (const DrawCmd& c : cmds) {
        h.word(c.texture ? c.texture->id() : 0);
        h.word(c.texture ? c.texture->version() : 0);
        h.word((static_cast<uint64_t>(c.firstIndex) << 32) | c.indexCount);
        h.word(c.clipped ? 1 : 0);
        if (c.clipped) h.value(c.clip);
    }
    return h.h;
}

// Leftover clips go too, so an unmatched pushClip() cannot cut the next frame. The clear colour
// stays.
void DrawList::clear() {
    vertices.clear();
    indices.clear();
    cmds.clear();
    m_clips.clear();
}

// The indices in idx count from the start of v and are shifted by base into the shared array.
// Vertices are appended only once a triangle has survived, and then all nv of them, so the shifted
// indices stay right even when some triangles were left out.
void DrawList::add(const std::shared_ptr<Texture>& tex, const DrawVertex* v, size_t nv, const uint32_t* idx, size_t ni) {
    if (nv == 0 || ni == 0) return;
    const bool clipped = !m_clips.empty();
    const Rect clip = clipped ? m_clips.back() : Rect{};
    if (clipped && (clip.w <= 0 || clip.h <= 0)) return;  // clipped away entirely
    if (tex && tex->coverage() == Texture::Coverage::Clear) return;
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    const uint32_t first = static_cast<uint32_t>(indices.size());
    auto invisible = [&](uint32_t i) { return i >= nv || v[i].color.a <= kInvisibleAlpha; };
    for (size_t i = 0; i + 3 <= ni; i += 3) {
        // One visible corner is enough to keep a triangle, because colour blends between the
        // corners.
        if (invisible(idx[i]) && invisible(idx[i + 1]) && invisible(idx[i + 2])) continue;
        indices.insert(indices.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
    }
    if (indices.size() == first) return;
    vertices.insert(vertices.end(), v, v + nv);
    ni = indices.size() - first;
    if (!cmds.empty()) {
        DrawCmd& last = cmds.back();
        const bool sameClip = last.clipped == clipped &&
                              (!clipped || (last.clip.x == clip.x && last.clip.y == clip.y && last.clip.w == clip.w &&
                                            last.clip.h == clip.h));
        // Only the last command may grow; joining an earlier one would change the paint order. A
        // command with first 0 and count 6 followed by a quad at index 6 becomes a single command
        // of 12.
        if (last.texture == tex && sameClip && last.firstIndex + last.indexCount == first) {
            last.indexCount += static_cast<uint32_t>(ni);
            return;
        }
    }
    cmds.push_back({tex, first, static_cast<uint32_t>(ni), clipped, clip});
}

// Corners must run around the outline, as the two triangles share the diagonal from 0 to 2.
// cullHidden() recognises quads by this same index pattern.
void DrawList::addQuad(const std::shared_ptr<Texture>& tex, const Vec2 corners[4], const Vec2 uvs[4], Color c) {
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], c, uvs[i]};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    add(tex, v, 4, idx, 6);
}

namespace {
constexpr float kCanvasW = 1080, kCanvasH = 1920;

struct Box {
    float x0, y0, x1, y1;
    // Strict on all sides: a box that shares an edge with the cover is not inside it and stays
    // drawn.
    bool inside(const Box& o) const { return x0 > o.x0 && y0 > o.y0 && x1 < o.x1 && y1 < o.y1; }
};

// Without a texture only the vertex colours decide, and their alpha is checked separately.
bool opaqueTexture(const std::shared_ptr<Texture>& t) { return !t || t->coverage() == Texture::Coverage::Opaque; }
}  // namespace

void DrawList::cullHidden() {
    // From the last triangle back: each one is dropped when it lies inside a rectangle already
    // known to be painted over it; opaque upright quads become such rectangles.
    constexpr size_t kMaxCovers = 8;
    constexpr float kMinCoverArea = 100.0f * 100.0f;  // smaller covers hide too little to pay for the tests
    Box covers[kMaxCovers];
    size_t nCovers = 0;
    std::vector<char> drop(indices.size() / 3, 0);
    bool any = false;
    for (size_t c = cmds.size(); c-- > 0;) {
        const DrawCmd& cmd = cmds[c];
        const bool opaque = opaqueTexture(cmd.texture);
        Box clip{-1e30f, -1e30f, 1e30f, 1e30f};
        if (cmd.clipped) clip = {cmd.clip.x, cmd.clip.y, cmd.clip.x + cmd.clip.w, cmd.clip.y + cmd.clip.h};
        const size_t firstTri = cmd.firstIndex / 3, endTri = (size_t(cmd.firstIndex) + cmd.indexCount) / 3;
        for (size_t t = endTri; t-- > firstTri;) {
            const uint32_t* tri = &indices[t * 3];
            const Vec2 a = vertices[tri[0]].pos, b = vertices[tri[1]].pos, d = vertices[tri[2]].pos;
            // The bounding box is at least as large as the triangle's visible part, so if the box
            // is covered, the triangle is too. Cutting it to the clip lets a triangle count as
            // hidden when only its clipped-off part sticks out.
            const Box box{std::max(std::min({a.x, b.x, d.x}), clip.x0), std::max(std::min({a.y, b.y, d.y}), clip.y0),
                          std::min(std::max({a.x, b.x, d.x}), clip.x1), std::min(std::max({a.y, b.y, d.y}), clip.y1)};
            bool hidden = false;
            for (size_t k = 0; k < nCovers && !hidden; ++k) hidden = box.inside(covers[k]);
            if (hidden) {
                drop[t] = 1;
                any = true;
                continue;
            }
            // The second half of a quad (v0 v1 v2, v0 v2 v3) that is an opaque upright rectangle?
            if (!opaque || nCovers == kMaxCovers || t == firstTri || drop[t - 1]) continue;
            const uint32_t* prev = &indices[(t - 1) * 3];
            // Both halves must share the diagonal, as in 8 9 10 followed by 8 10 11.
            if (prev[0] != tri[0] || prev[2] != tri[1]) continue;
            const DrawVertex* q[4] = {&vertices[prev[0]], &vertices[prev[1]], &vertices[prev[2]], &vertices[tri[2]]};
            bool full = true;
            for (const DrawVertex* p : q) full = full && p->color.a >= 1.0f;
            if (!full) continue;
            const Vec2 p0 = q[0]->pos, p1 = q[1]->pos, p2 = q[2]->pos, p3 = q[3]->pos;
            // p0 and p2 are opposite corners, and the other two must each take one coordinate from
            // either, in whichever winding. A rotated quad fails, since its bounding box would
            // claim area it does not paint.
            const bool upright = p0.x != p2.x && p0.y != p2.y &&
                                 ((p1.x == p0.x && p1.y == p2.y && p3.x == p2.x && p3.y == p0.y) ||
                                  (p1.x == p2.x && p1.y == p0.y && p3.x == p0.x && p3.y == p2.y));
            if (!upright) continue;
            Box cover{std::max(std::min(p0.x, p2.x), clip.x0), std::max(std::min(p0.y, p2.y), clip.y0),
                      std::min(std::max(p0.x, p2.x), clip.x1), std::min(std::max(p0.y, p2.y), clip.y1)};
            if ((cover.x1 - cover.x0) * (cover.y1 - cover.y0) < kMinCoverArea) continue;
            // The quad's first half is drawn with it (it shows unless an earlier cover hides it).
            --t;
            const Box half{std::max(std::min({p0.x, p1.x, p2.x}), clip.x0), std::max(std::min({p0.y, p1.y, p2.y}), clip.y0),
                           std::min(std::max({p0.x, p1.x, p2.x}), clip.x1), std::min(std::max({p0.y, p1.y, p2.y}), clip.y1)};
            for (size_t k = 0; k < nCovers && !drop[t]; ++k) drop[t] = half.inside(covers[k]);
            any = any || drop[t];
            // Nothing is drawn beyond the canvas: a cover that reaches its edge hides all past it.
            if (cover.x0 <= 0) cover.x0 = -1e30f;
            if (cover.y0 <= 0) cover.y0 = -1e30f;
            if (cover.x1 >= kCanvasW) cover.x1 = 1e30f;
            if (cover.y1 >= kCanvasH) cover.y1 = 1e30f;
            // Added only after the quad's own first half was tested. A quad over the whole canvas
            // has a cover widened to 1e30 on every side, which would contain that half and drop
            // it.
            covers[nCovers++] = cover;
        }
    }
    if (!any) return;
    // Rebuilt in place, in the same order; batches left empty go.
    size_t out = 0, outCmd = 0;
    // Writing never overtakes reading, since out grows only by what was kept. If the first of two
    // six-index commands loses a triangle, the second moves from index 6 to 3. Vertices stay where
    // they are, so the index values remain valid.
    for (size_t c = 0; c < cmds.size(); ++c) {
        DrawCmd cmd = cmds[c];
        const size_t from = out;
        for (size_t t = cmd.firstIndex / 3; t < (size_t(cmd.firstIndex) + cmd.indexCount) / 3; ++t) {
            if (drop[t]) continue;
            for (int k = 0; k < 3; ++k) indices[out++] = indices[t * 3 + size_t(k)];
        }
        if (out == from) continue;
        cmd.firstIndex = static_cast<uint32_t>(from);
        cmd.indexCount = static_cast<uint32_t>(out - from);
        cmds[outCmd++] = std::move(cmd);
    }
    indices.resize(out);
    cmds.resize(outCmd);
}

// A nested clip can only narrow the current one: x 80, width 50 inside x 0, width 100 leaves x 80,
// width 20. Without overlap a size becomes 0 and add() drops everything, but the entry is still
// pushed so that each popClip() matches its push.
void DrawList::pushClip(Rect r) {
    if (!m_clips.empty()) {
        const Rect& o = m_clips.back();
        const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        const float x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    m_clips.push_back(r);
}

void DrawList::popClip() {
    if (!m_clips.empty()) m_clips.pop_back();
}

}  // namespace zentle
