// The canvas's brushes, stamps and patterns, on the byte buffers (the fills: pigmora_fill.cpp).
#include <algorithm>
#include <cstdlib>

#include "challenges/coloring/pigmora.h"

namespace zentle {

namespace {
// Moves a channel the fraction f of the way: 100 towards 200 at 0.25 gives 125. With f between 0
// and 1 the result stays between the two values. The cast drops any fraction.
uint8_t moveTowards(uint8_t from, uint8_t to, float f) {
    return static_cast<uint8_t>(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * f);
}
float clamp01f(float f) { return std::clamp(f, 0.f, 1.f); }
// Colour c with its own alpha laid over the pixel p (straight alpha, rounded): what is under
// shows through where c is faint, and nothing gets more see-through than it was.
void overBlend(uint8_t* p, Color32 c) {
    const int sa = c.a, da = p[3];
    // Half-strength black (alpha 128) over an opaque red value of 200 gives keep = 255 * 127 =
    // 32385 and outA255 = 65025, so the red becomes 100 and the alpha stays 255.
    const int keep = da * (255 - sa);          // the pixel's share, in 255ths of 255ths
    const int outA255 = sa * 255 + keep;       // the result's alpha times 255
    // Both colours are fully transparent; going on would divide by zero.
    if (outA255 == 0) return;
    auto mix = [&](int s, int d) { return static_cast<uint8_t>((s * sa * 255 + d * keep + outA255 / 2) / outA255); };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<uint8_t>((outA255 + 127) / 255);
}
}  // namespace

// Crayon comes before glitter, and glitter before the plain paint colour. Patterns are tiled by
// canvas position, not by stamp, so overlapping stamps line up: with a width of 64, x = 70 reads
// column 6. The coordinates must not be negative, which the caller's bounds check ensures.
Color32 Pigmora::brushColorAt(size_t, int x, int y) const {
    if (useCrayonPattern && !crayonBrushBytes.empty() && crayonWidth > 0 && crayonHeight > 0) {
        const size_t o = (static_cast<size_t>(x % crayonWidth) + static_cast<size_t>(crayonWidth) * (y % crayonHeight)) * 4;
        // The texture supplies only the alpha, which replaces that of the paint colour.
        return {paintColor.r, paintColor.g, paintColor.b, crayonBrushBytes[o + 3]};
    }
    if (useGlitterPattern && !glitterBrushBytes.empty() && glitterWidth > 0 && glitterHeight > 0) {
        const size_t o = (static_cast<size_t>(x % glitterWidth) + static_cast<size_t>(glitterWidth) * (y % glitterHeight)) * 4;
        const uint8_t* g = &glitterBrushBytes[o];
        // A texel with any channel at full value is a white sparkle; the others take the paint
        // colour.
        if (g[0] == 255 || g[1] == 255 || g[2] == 255) return {255, 255, 255, g[3]};
        return {paintColor.r, paintColor.g, paintColor.b, g[3]};
    }
    return paintColor;
}

// Stamps a disc of radius brushSize. The rim itself is left out, so size 1 paints just the centre
// pixel and size 0 paints nothing.
void Pigmora::DrawCircle(int x, int y) {
    settleRedo();
    const int r = brushSize;
    const float f = clamp01f(brushAlphaStrength * paintColor.a / 255.f);
    // Unless the paint is fully opaque, additive painting leaves the canvas alpha as it is.
    const float fa = paintColor.a == 255 ? brushAlphaStrength : 0.f;
    // The same test as in brushColorAt, so blending is used exactly when the colour came from the
    // crayon texture.
    const bool crayon = useCrayonPattern && !crayonBrushBytes.empty() && crayonWidth > 0 && crayonHeight > 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy * dy >= r * r) continue;
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= texWidth || py >= texHeight) continue;
            const size_t i = static_cast<size_t>(px) + static_cast<size_t>(texWidth) * py;
            if (!allowed(i)) continue;
            uint8_t* p = &pixels[i * 4];
            if (!useAdditiveColors) {
                const Color32 c = brushColorAt(i * 4, px, py);
                if (crayon) overBlend(p, c);  // wax lies on the colour under it
                else p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            } else {
                p[0] = moveTowards(p[0], paintColor.r, f);
                p[1] = moveTowards(p[1], paintColor.g, f);
                p[2] = moveTowards(p[2], paintColor.b, f);
                p[3] = moveTowards(p[3], paintColor.a, fa);
            }
        }
    markChanged(x - r, y - r, x + r, y + r);
}

// Stamps the brush picture in its own colours; paintColor adds only its alpha, through fPaint.
void Pigmora::DrawCustomBrush(int x, int y) {
    settleRedo();
    const int w = customBrushWidth, h = customBrushHeight;
    if (w <= 0 || h <= 0 || customBrushBytes.size() < static_cast<size_t>(w) * h * 4) return;
    int sx = x - w / 2, sy = y - w / 2;
    // A stamp near the side is pushed back inside, not cut off: on a canvas 100 wide, a stamp 20
    // wide at x = 98 starts at 80. One wider than the canvas starts at 0, and the bounds check
    // below cuts the rest.
    sx = std::max(0, std::min(sx, texWidth - w));
    sy = std::max(1, std::min(sy, texHeight - h));
    const float fPaint = clamp01f(brushAlphaStrength * paintColor.a / 255.f);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int px = sx + i, py = sy + j;
            if (px < 0 || py < 0 || px >= texWidth || py >= texHeight) continue;
            const uint8_t* s = &customBrushBytes[(static_cast<size_t>(i) + static_cast<size_t>(w) * j) * 4];
            // Empty parts of the stamp leave the canvas alone. Without this the plain copy below
            // would punch transparent holes.
            if (s[3] == 0) continue;
            const size_t idx = static_cast<size_t>(px) + static_cast<size_t>(texWidth) * py;
            if (!allowed(idx)) continue;
            uint8_t* p = &pixels[idx * 4];
            if (useCustomBrushAlpha && !useAdditiveColors) {
                std::copy(s, s + 4, p);
                continue;
            }
            const float f = useCustomBrushAlpha ? clamp01f(brushAlphaStrength * s[3]) : fPaint;
            for (int c = 0; c < 4; ++c) p[c] = moveTowards(p[c], s[c], f);
        }
    markChanged(sx, sy, sx + w - 1, sy + h - 1);
}

// Fills the same disc shape as DrawCircle with pixels copied from the pattern, alpha included. In
// additive mode it draws nothing.
void Pigmora::DrawPatternCircle(int x, int y) {
    settleRedo();
    if (useAdditiveColors) return;
    const int W = customPatternWidth;
    if (W <= 0 || patternBrushBytes.empty()) return;
    const int r = brushSize;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy * dy >= r * r) continue;
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= texWidth || py >= texHeight) continue;
            const size_t i = static_cast<size_t>(px) + static_cast<size_t>(texWidth) * py;
            if (!allowed(i)) continue;
            // The pattern repeats every W pixels in both directions from the canvas origin, so
            // neighbouring circles join without a shift.
            const size_t o = ((static_cast<size_t>(px % W) * W + static_cast<size_t>(py % W)) * 4) % patternBrushBytes.size();
            std::copy(&patternBrushBytes[o], &patternBrushBytes[o] + 4, &pixels[i * 4]);
        }
    markChanged(x - r, y - r, x + r, y + r);
}

namespace {
// Walks the integer line and calls stamp every time more than `every` steps have passed.
template <class F>
void walkLine(Vec2 from, Vec2 to, int every, F stamp) {
    // Fractions are dropped, so the walk goes from whole pixel to whole pixel.
    int x0 = static_cast<int>(from.x), y0 = static_cast<int>(from.y);
    const int x1 = static_cast<int>(to.x), y1 = static_cast<int>(to.y);
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy, steps = 0;
    while (true) {
        // With every = 2, a line from (0,0) to (9,0) is stamped at x = 2, 5 and 8. With every = 0
        // each point is stamped. The count starts afresh on each call.
        if (++steps > every) {
            stamp(x0, y0);
            steps = 0;
        }
        // Tested after the stamp, so the end point is counted too and a line of zero length still
        // visits its one point.
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        // Both tests use the same e2, taken before err changes, so one step may move in x and y
        // together and go diagonally.
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}
}  // namespace

// brushSize is the radius, so stamps fall brushSize / 2 + 1 steps apart: every 3 steps for size 4,
// close enough for the discs to overlap.
void Pigmora::DrawLine(Vec2 from, Vec2 to) {
    walkLine(from, to, brushSize / 2, [&](int x, int y) { DrawCircle(x, y); });
}
// The spacing follows brushSize here as well, not the width of the stamp.
void Pigmora::DrawLineWithBrush(Vec2 from, Vec2 to) {
    walkLine(from, to, brushSize / 2, [&](int x, int y) { DrawCustomBrush(x, y); });
}
void Pigmora::DrawLineWithPattern(Vec2 from, Vec2 to) {
    walkLine(from, to, brushSize / 2, [&](int x, int y) { DrawPatternCircle(x, y); });
}

}  // namespace zentle
