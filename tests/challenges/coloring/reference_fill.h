#pragma once
// The canvas's fills the plain, slow way: a first-in first-out walk, one pixel at a time, four
// neighbours in the order below, visited marks in a fresh mask. The fast fill must give exactly
// these pixels for every setting and texture.
#include <cstdlib>
#include <vector>

#include "challenges/coloring/pigmora.h"

namespace zentle::testing {

/// The colour a fill puts at (x, y) with the canvas's settings (paint colour, crayon, glitter).
inline Color32 referenceFillColor(const Pigmora& p, int x, int y) {
    const Color32 c = p.paintColor;
    if (p.useCrayonPattern && !p.crayonBrushBytes.empty() && p.crayonWidth > 0 && p.crayonHeight > 0) {
        const size_t o = (static_cast<size_t>(x % p.crayonWidth) + static_cast<size_t>(p.crayonWidth) * (y % p.crayonHeight)) * 4;
        return {c.r, c.g, c.b, p.crayonBrushBytes[o + 3]};
    }
    if (p.useGlitterPattern && !p.glitterBrushBytes.empty() && p.glitterWidth > 0 && p.glitterHeight > 0) {
        const size_t o = (static_cast<size_t>(x % p.glitterWidth) + static_cast<size_t>(p.glitterWidth) * (y % p.glitterHeight)) * 4;
        const uint8_t* g = &p.glitterBrushBytes[o];
        if (g[0] == 255 || g[1] == 255 || g[2] == 255) return {255, 255, 255, g[3]};
        return {c.r, c.g, c.b, g[3]};
    }
    return c;
}

/// The painting after a tap of the fill at (x, y), as the canvas's settings choose it (threshold,
/// outline layer); the canvas itself is left as it was.
inline std::vector<uint8_t> referenceFill(const Pigmora& p, int x, int y) {
    std::vector<uint8_t> out = p.pixels;
    const int w = p.texWidth, h = p.texHeight;
    const size_t n = static_cast<size_t>(w) * h;
    if (x < 0 || y < 0 || x >= w || y >= h) return out;
    const bool mask = p.useMaskLayerOnly;
    if (mask && p.maskPixels.size() != p.pixels.size()) return out;
    const std::vector<uint8_t> source = mask ? p.maskPixels : p.pixels;
    if (source.size() < n * 4) return out;
    const size_t so = (static_cast<size_t>(x) + static_cast<size_t>(w) * y) * 4;
    const Color32 s{source[so], source[so + 1], source[so + 2], source[so + 3]};
    if (s == p.paintColor) return out;
    if (s.a != 0 && s.r == 0 && s.g == 0 && s.b == 0 && !p.canDrawOnBlack) return out;
    const int t = p.paintThreshold;
    auto same = [&](const uint8_t* q) {
        if (!p.useThreshold) return q[0] == s.r && q[1] == s.g && q[2] == s.b && q[3] == s.a;
        return std::abs(q[0] - s.r) <= t && std::abs(q[1] - s.g) <= t && std::abs(q[2] - s.b) <= t &&
               std::abs(q[3] - s.a) <= t;
    };
    std::vector<uint8_t> seen(n, 0);
    std::vector<int> qx{x}, qy{y};
    for (size_t head = 0; head < qx.size(); ++head) {
        const int cx = qx[head], cy = qy[head];
        const int nx[4] = {cx, cx + 1, cx - 1, cx}, ny[4] = {cy - 1, cy, cy, cy + 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
            const size_t i = static_cast<size_t>(nx[k]) + static_cast<size_t>(w) * ny[k];
            if (seen[i] || !same(&source[i * 4])) continue;
            seen[i] = 1;
            const Color32 c = referenceFillColor(p, nx[k], ny[k]);
            out[i * 4] = c.r, out[i * 4 + 1] = c.g, out[i * 4 + 2] = c.b, out[i * 4 + 3] = c.a;
            qx.push_back(nx[k]), qy.push_back(ny[k]);
        }
    }
    return out;
}

}  // namespace zentle::testing
