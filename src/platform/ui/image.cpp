/*
 * Turns a sprite and its fill settings into triangles, and decides whether a point hits the
 * picture. Shapes are worked out in a unit square, which Frame maps both to canvas positions and
 * to texture coordinates, so a partial fill crops the picture instead of squashing it. Straight
 * cuts become one smaller quad, while radial fills take their rim from radialOutline and become a
 * fan around its centre. Drawing and the alpha test share drawRect, so the tested pixel is the one
 * shown at that point.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/sprite_field.h"

namespace zentle {
namespace {

struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Without a usable texture or rect the whole 0..1 range is returned, which also avoids dividing by
// a zero size. A rect at x 32, 32 wide, in a 64-wide texture gives u from 0.5 to 1.
UvRect spriteUv(const Sprite* s) {
    if (!s || !s->texture || s->texture->width() <= 0 || s->texture->height() <= 0) return {};
    const float w = static_cast<float>(s->texture->width()), h = static_cast<float>(s->texture->height());
    if (s->rect.empty()) return {};
    return {s->rect.x / w, s->rect.y / h, (s->rect.x + s->rect.w) / w, (s->rect.y + s->rect.h) / h};
}

// Maps a point of the unit square onto the drawn rectangle and the picture.
struct Frame {
    // The origin corner and two edge vectors are enough for a rotated or skewed rectangle, so
    // pos() needs no matrix per point.
    Vec2 p00, du, dv;
    UvRect uv;
    Vec2 pos(Vec2 n) const { return p00 + du * n.x + dv * n.y; }
    Vec2 tex(Vec2 n) const { return {lerpf(uv.u0, uv.u1, n.x), lerpf(uv.v0, uv.v1, n.y)}; }
};

// Where a ray from c (inside or on the unit square) leaves the square.
Vec2 rayExit(Vec2 c, Vec2 d) {
    // The cosine of 90 degrees comes out as a tiny negative float. From the left edge centre (0,
    // 0.5) that would give a distance of 0 and collapse the exit point onto the centre; snapped to
    // zero, the ray leaves at (0, 1).
    if (std::fabs(d.x) < 1e-6f) d.x = 0;
    if (std::fabs(d.y) < 1e-6f) d.y = 0;
    float t = 1e9f;
    if (d.x > 0) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < 0) t = std::min(t, -c.x / d.x);
    if (d.y > 0) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < 0) t = std::min(t, -c.y / d.y);
    // No side was met because the direction is zero, so the start point itself is returned.
    if (t > 1e8f) t = 0;
    return c + d * t;
}

// The outline of the filled sector, in the unit square, seen from its centre: at most the start
// and end points plus the four corners.
int radialOutline(FillMethod m, int origin, bool clockwise, float amount, Vec2& center, Vec2 out[6]) {
    // Wraps any origin into 0..3, negatives included: -1 becomes 3, keeping the table lookups in
    // range.
    origin = ((origin % 4) + 4) % 4;
    float start = 0, range = 2 * kPi;
    const float sign = clockwise ? -1.0f : 1.0f;
    if (m == FillMethod::Radial360) {
        static constexpr float dirs[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        center = {0.5f, 0.5f};
        start = dirs[origin] * kDeg2Rad;
    } else if (m == FillMethod::Radial180) {
        static constexpr Vec2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
        static constexpr float inward[4] = {90, 0, -90, 180};
        center = centers[origin];
        range = kPi;
        // The sweep starts half its range back from the inward direction, so a full fill is
        // centred on it. From the bottom, clockwise, it starts at 180 degrees (left) and ends at 0
        // (right).
        start = (inward[origin] - sign * 90) * kDeg2Rad;
    } else {
        static constexpr Vec2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float inward[4] = {45, -45, -135, 135};
        center = centers[origin];
        range = kPi / 2;
        start = (inward[origin] - sign * 45) * kDeg2Rad;
    }
    const float sweep = amount * range;
    // The rim is listed in sweep order, as the fan needs. Radial360 from the top, clockwise, at
    // 0.25 starts at 90 degrees and ends at 0, giving (0.5, 1), the corner (1, 1) and then (1,
    // 0.5).
    int n = 0;
    out[n++] = rayExit(center, {std::cos(start), std::sin(start)});
    struct Corner { float rel; Vec2 p; };
    Corner corners[4];
    int nc = 0;
    static constexpr Vec2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (Vec2 q : square) {
        const Vec2 d = q - center;
        // A Radial90 centre is itself a corner and has no direction from there.
        if (d.length() < 1e-6f) continue;
        // The angle travelled from the start in the sweep's own direction, brought into one turn,
        // so corners compare directly with the sweep.
        float rel = sign * (std::atan2(d.y, d.x) - start);
        rel = std::fmod(rel, 2 * kPi);
        if (rel < 0) rel += 2 * kPi;
        // Corners at either end of the sweep are left out, because rayExit already supplies those
        // points and repeats would add empty triangles.
        if (rel > 1e-5f && rel < sweep - 1e-5f) corners[nc++] = {rel, q};
    }
    // At most four: a plain insertion sort (std::sort's unrolled insertion step reads past a
    // four-element array as far as the optimiser can tell, and warns about it).
    for (int i = 1; i < nc; ++i)
        for (int j = i; j > 0 && corners[j].rel < corners[j - 1].rel; --j) std::swap(corners[j], corners[j - 1]);
    for (int i = 0; i < nc; ++i) out[n++] = corners[i].p;
    const float end = start + sign * sweep;
    out[n++] = rayExit(center, {std::cos(end), std::sin(end)});
    return n;
}

}  // namespace

void Image::bind(Binder<Image>& b) {
    bindBase(b);
    // "type" names the component in a file, so the picture's type is "imageType"; any fill key
    // in a file makes the picture filled unless imageType says otherwise.
    b.field("sprite", &Image::sprite)
        .property<ImageType>("imageType", [](Image& i, ImageType t) { i.type = t; i.m_typeFromFile = true; })
        .property<FillMethod>("fillMethod", [](Image& i, FillMethod m) { i.fillMethod = m; i.fillKeyInFile(); })
        .property<int>("fillOrigin", [](Image& i, int o) { i.fillOrigin = o; i.fillKeyInFile(); })
        .property<bool>("fillClockwise", [](Image& i, bool c) { i.fillClockwise = c; i.fillKeyInFile(); })
        .property<float>("fillAmount", [](Image& i, float f) { i.setFillAmount(f); i.fillKeyInFile(); })
        .field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold)
        .field("preserveAspect", &Image::preserveAspect);
    // Called as an operation, the setter changes only the amount; unlike the file key it leaves
    // the type alone.
    b.op("setFillAmount", &Image::setFillAmount);
}

void Image::fillKeyInFile() {
    // Works for either key order: an earlier imageType has set the flag, and a later one
    // overwrites the type set here.
    if (!m_typeFromFile) type = ImageType::Filled;
}

Rect Image::drawRect() const {
    Rect r = rectTransform().localRect();
    if (!preserveAspect || !sprite || sprite->rect.empty() || r.w <= 0 || r.h <= 0) return r;
    const float aspect = static_cast<float>(sprite->rect.w) / static_cast<float>(sprite->rect.h);
    // The picture shrinks along one axis and is centred there. A 200x100 sprite in a 100x100
    // rectangle has aspect 2, so the height becomes 50 and y moves up by 25.
    if (r.w / r.h > aspect) {
        const float w = r.h * aspect;
        r.x += (r.w - w) / 2;
        r.w = w;
    } else {
        const float h = r.w / aspect;
        r.y += (r.h - h) / 2;
        r.h = h;
    }
    return r;
}

void Image::draw(DrawList& out, const Mat4& toCanvas, float alpha) {
    if (type == ImageType::Filled && m_fillAmount <= 0) return;
    const Rect r = drawRect();
    const Mat4 m = toCanvas * object().localToWorld();
    Frame f;
    f.p00 = m.transformPoint({r.x, r.y, 0}).xy();
    f.du = m.transformPoint({r.x + r.w, r.y, 0}).xy() - f.p00;
    f.dv = m.transformPoint({r.x, r.y + r.h, 0}).xy() - f.p00;
    f.uv = spriteUv(sprite.get());
    // A named empty pointer lets tex be a reference in both cases, without copying the shared
    // pointer.
    const std::shared_ptr<Texture> none;
    const std::shared_ptr<Texture>& tex = sprite ? sprite->texture : none;
    Color c = color;
    c.a *= alpha;

    auto quad = [&](Vec2 n0, Vec2 n1) {  // unit-square sub-rectangle
        const Vec2 ns[4] = {{n0.x, n0.y}, {n0.x, n1.y}, {n1.x, n1.y}, {n1.x, n0.y}};
        Vec2 pos[4], uv[4];
        for (int i = 0; i < 4; ++i) {
            pos[i] = f.pos(ns[i]);
            uv[i] = f.tex(ns[i]);
        }
        out.addQuad(tex, pos, uv, c);
    };

    // A full fill is the whole quad whatever the method, so the radial code below sees only
    // amounts strictly between 0 and 1.
    if (type != ImageType::Filled || m_fillAmount >= 1) {
        quad({0, 0}, {1, 1});
        return;
    }
    const float a = m_fillAmount;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1) quad({1 - a, 0}, {1, 1});
            else quad({0, 0}, {a, 1});
            return;
        case FillMethod::Vertical:
            if (fillOrigin == 1) quad({0, 1 - a}, {1, 1});
            else quad({0, 0}, {1, a});
            return;
        default: break;
    }
    Vec2 center;
    Vec2 outline[6];
    const int n = radialOutline(fillMethod, fillOrigin, fillClockwise, a, center, outline);
    // Sized for the largest outline: the centre plus six rim points, and five triangles of three
    // indices each.
    DrawVertex v[7];
    v[0] = {f.pos(center), c, f.tex(center)};
    for (int i = 0; i < n; ++i) v[i + 1] = {f.pos(outline[i]), c, f.tex(outline[i])};
    uint32_t idx[15];
    int ni = 0;
    for (int i = 1; i < n; ++i) {
        idx[ni++] = 0;
        idx[ni++] = static_cast<uint32_t>(i);
        idx[ni++] = static_cast<uint32_t>(i + 1);
    }
    out.add(tex, v, static_cast<size_t>(n + 1), idx, static_cast<size_t>(ni));
}

bool Image::hitTest(Vec2 canvasPoint) const {
    if (!Graphic::hitTest(canvasPoint)) return false;
    // Without a threshold or a picture to sample, the full rectangle hits, including any margins
    // left by preserveAspect.
    if (alphaHitTestMinimumThreshold <= 0 || !sprite || !sprite->texture) return true;
    const Rect r = drawRect();
    if (r.w <= 0 || r.h <= 0) return false;
    const Vec2 local = rectTransform().worldToLocal(canvasPoint);
    const float u = (local.x - r.x) / r.w, v = (local.y - r.y) / r.h;
    // With a threshold set, those margins do not hit.
    if (u < 0 || u > 1 || v < 0 || v > 1) return false;
    const Texture& t = *sprite->texture;
    IntRect sr = sprite->rect.empty() ? IntRect{0, 0, t.width(), t.height()} : sprite->rect;
    // At u = 1 the floor lands one pixel past the sprite: x 10 and width 20 give 30, which is
    // clamped to 29.
    const int x = std::clamp(sr.x + static_cast<int>(std::floor(u * sr.w)), sr.x, sr.x + sr.w - 1);
    const int y = std::clamp(sr.y + static_cast<int>(std::floor(v * sr.h)), sr.y, sr.y + sr.h - 1);
    return t.getPixel(x, y).a / 255.0f >= alphaHitTestMinimumThreshold;
}

ZENTLE_COMPONENT(Image)

}  // namespace zentle
