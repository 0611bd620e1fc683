#pragma once
// What a frame looks like, as the renderer draws it: textured, coloured triangles in
// reference-canvas units (1080 x 1920, origin bottom-left, y up), in drawing order, each batch
// with an optional clip rectangle. Built by the scene renderer, drawn by a backend.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/texture.h"

namespace zentle {

struct DrawVertex {
    Vec2 pos;
    Color color;
    Vec2 uv;  // 0..1, origin bottom-left of the texture
};

struct DrawCmd {
    std::shared_ptr<Texture> texture;  // null: flat colour
    uint32_t firstIndex = 0, indexCount = 0;
    bool clipped = false;
    Rect clip;  // canvas units
};

class DrawList {
public:
    Color clearColor{0, 0, 0, 1};
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCmd> cmds;

    void clear();
    /// Appends triangles (indices relative to the given vertices); merges with the previous batch
    /// when texture and clip are the same. What cannot change a pixel is left out: triangles
    /// whose corners are all at most one step of 8-bit alpha (1/255) opaque, and anything drawn
    /// with a picture that is wholly clear.
    void add(const std::shared_ptr<Texture>& tex, const DrawVertex* v, size_t nv, const uint32_t* idx, size_t ni);
    /// A quad from four corners (bottom-left, top-left, top-right, bottom-right) and their UVs.
    void addQuad(const std::shared_ptr<Texture>& tex, const Vec2 corners[4], const Vec2 uvs[4], Color c);
    void pushClip(Rect r);  // intersected with the current clip
    void popClip();
    /// Leaves out the triangles that lie wholly under an opaque rectangle drawn later (an upright
    /// quad of a wholly opaque picture or a flat colour, at full opacity); the rest are drawn as
    /// before, in the same order. Called once the list is complete.
    void cullHidden();
    /// Opacity at or below which a triangle is not drawn: one step of 8-bit alpha changes no pixel
    /// by more than one level in 255.
    static constexpr float kInvisibleAlpha = 1.5f / 255.0f;
    /// A cheap fingerprint of what the list draws: the triangles drawn, batches with their clip
    /// rectangles, each texture's identity and pixel version, and the clear colour. Equal lists
    /// give equal hashes; the window uses it to skip presenting a frame that did not change.
    uint64_t contentHash() const;

private:
    std::vector<Rect> m_clips;
};

}  // namespace zentle
