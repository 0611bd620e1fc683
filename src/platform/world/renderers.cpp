/*
 * Draws world sprites and plain quads as textured four-corner shapes. Each draw builds its corners
 * in the object's local space, multiplies toCanvas by the object's localToWorld matrix, and passes
 * both to emitQuad, which projects the corners and adds them to the DrawList. Corners and texture
 * coordinates are paired by index, running min-min, min-max, max-max, max-min, so the two arrays
 * must be reordered together.
 */
#include "platform/object.h"
#include "platform/ui/sprite_field.h"
#include "platform/world/quad_renderer.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/texture_field.h"

namespace zentle {
namespace {
Color withAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Only x and y survive the projection, so depth has to be settled by the order of the draw calls.
void emitQuad(DrawList& out, const std::shared_ptr<Texture>& tex, const Mat4& m, const Vec3 local[4], const Vec2 uvs[4],
              Color c) {
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = m.transformPoint(local[i]).xy();
    out.addQuad(tex, corners, uvs, c);
}
}  // namespace

// ---- SpriteRenderer ----------------------------------------------------------------------------

Rect SpriteRenderer::localBounds() const {
    if (!sprite || !sprite->texture) return {};
    IntRect r = sprite->rect;
    // An empty rect stands for the whole texture; draw applies the same rule, so size and texture
    // coordinates agree.
    if (r.empty()) r = {0, 0, sprite->texture->width(), sprite->texture->height()};
    const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    const float w = r.w / ppu, h = r.h / ppu;
    float x0 = -sprite->pivot.x * w, y0 = -sprite->pivot.y * h;
    // A flip mirrors the picture about the object's origin.
    if (flipX) x0 = -(x0 + w);
    // With h = 2 and pivot.y = 0.25 the span is -0.5 to 1.5; flipped, y0 becomes -(-0.5 + 2) =
    // -1.5 and the span -1.5 to 0.5.
    if (flipY) y0 = -(y0 + h);
    return {x0, y0, w, h};
}

void SpriteRenderer::draw(DrawList& out, const Mat4& toCanvas, float alpha) {
    if (!sprite || !sprite->texture) return;
    const Texture& t = *sprite->texture;
    IntRect r = sprite->rect;
    if (r.empty()) r = {0, 0, t.width(), t.height()};
    const Rect b = localBounds();
    float u0 = static_cast<float>(r.x) / t.width(), u1 = static_cast<float>(r.x + r.w) / t.width();
    float v0 = static_cast<float>(r.y) / t.height(), v1 = static_cast<float>(r.y + r.h) / t.height();
    // localBounds has already moved the rectangle for a flip, but its corners still run from min
    // to max, so the picture itself is mirrored by swapping coordinates.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const Vec3 local[4] = {{b.x, b.y}, {b.x, b.y + b.h}, {b.x + b.w, b.y + b.h}, {b.x + b.w, b.y}};
    const Vec2 uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    emitQuad(out, sprite->texture, toCanvas * object().localToWorld(), local, uvs, withAlpha(color, alpha));
}

void SpriteRenderer::bind(Binder<SpriteRenderer>& b) {
    b.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("sortingOrder", &SpriteRenderer::sortOrder)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
}

// ---- QuadRenderer ------------------------------------------------------------------------------

std::shared_ptr<Texture> QuadRenderer::shownTexture() const { return material ? material->mainTexture() : texture; }

void QuadRenderer::localCorners(Vec3 out[4]) const {
    const float hw = size.x / 2, hh = size.y / 2;
    out[0] = {-hw, -hh};
    out[1] = {-hw, hh};
    out[2] = {hw, hh};
    out[3] = {hw, -hh};
}

void QuadRenderer::draw(DrawList& out, const Mat4& toCanvas, float alpha) {
    Vec3 local[4];
    localCorners(local);
    static const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // A material's colour multiplies the renderer's own, while its mainTexture takes the place of
    // texture.
    Color c = material ? color * material->color : color;
    emitQuad(out, shownTexture(), toCanvas * object().localToWorld(), local, uvs, withAlpha(c, alpha));
}

void QuadRenderer::bind(Binder<QuadRenderer>& b) {
    b.field("size", &QuadRenderer::size)
        .field("texture", &QuadRenderer::texture)
        .field("color", &QuadRenderer::color)
        .field("sortingOrder", &QuadRenderer::sortOrder);
}

ZENTLE_COMPONENT(SpriteRenderer)
ZENTLE_COMPONENT(QuadRenderer)

}  // namespace zentle
