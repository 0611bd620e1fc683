#include "platform/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"
#include "platform/memory.h"
#include "platform/png_image.h"
#include "platform/resources.h"
#include "platform/texture.h"

namespace zentle {
namespace {
constexpr float kCanvasW = 1080, kCanvasH = 1920;
constexpr int kSoftwareMaxSide = 4096;

Uint8 toByte(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

void ensureImageInit() {
    static bool done = false;
    if (!done) {
        IMG_Init(IMG_INIT_PNG);
        done = true;
    }
}

// A canvas rectangle to whole target pixels, intersected with the canvas area.
SDL_Rect clipPixels(const Letterbox& lb, const Rect& r, const SDL_Rect& viewport) {
    const Vec2 a = lb.toPixels({r.x, r.y + r.h});  // top-left
    const Vec2 b = lb.toPixels({r.x + r.w, r.y});  // bottom-right
    int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
    int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
    x0 = std::max(x0, viewport.x);
    y0 = std::max(y0, viewport.y);
    x1 = std::min(x1, viewport.x + viewport.w);
    y1 = std::min(y1, viewport.y + viewport.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Triangles reaching past the target are cut to the viewport before SDL sees them: the software
// renderer maps the texture wrongly on (or drops) triangles that lie partly outside its surface,
// which a zoomed-in world camera produces all the time.
SDL_Vertex lerpVertex(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixByte = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(float(x) + (float(y) - float(x)) * t)); };
    SDL_Vertex v;
    v.position = {mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)};
    v.color = {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g), mixByte(a.color.b, b.color.b),
               mixByte(a.color.a, b.color.a)};
    v.tex_coord = {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)};
    return v;
}

bool insideRect(const SDL_FPoint& p, float x0, float y0, float x1, float y1) {
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

/// Appends the triangles (a, b, c) cut to the rectangle to verts / idx.
void clipTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float x0, float y0, float x1, float y1,
                  std::vector<SDL_Vertex>& verts, std::vector<int>& idx) {
    std::vector<SDL_Vertex> poly{a, b, c}, next;
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        auto dist = [&](const SDL_Vertex& v) {
            switch (edge) {
                case 0: return v.position.x - x0;
                case 1: return x1 - v.position.x;
                case 2: return v.position.y - y0;
                default: return y1 - v.position.y;
            }
        };
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const SDL_Vertex& p = poly[i];
            const SDL_Vertex& q = poly[(i + 1) % poly.size()];
            const float dp = dist(p), dq = dist(q);
            if (dp >= 0) next.push_back(p);
            if ((dp >= 0) != (dq >= 0)) next.push_back(lerpVertex(p, q, dp / (dp - dq)));
        }
        poly.swap(next);
    }
    if (poly.size() < 3) return;
    const int base = static_cast<int>(verts.size());
    verts.insert(verts.end(), poly.begin(), poly.end());
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        idx.push_back(base);
        idx.push_back(base + static_cast<int>(i));
        idx.push_back(base + static_cast<int>(i) + 1);
    }
}

/// Whether the texture runs across the triangle turned by about a quarter turn (its u axis along
/// the screen's y). SDL's software renderer draws a pair of such triangles that make an upright
/// rectangle as a plain unrotated copy, so they are split before it sees them.
bool quarterTurned(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const float px1 = b.position.x - a.position.x, py1 = b.position.y - a.position.y;
    const float px2 = c.position.x - a.position.x, py2 = c.position.y - a.position.y;
    const float det = px1 * py2 - px2 * py1;
    if (std::fabs(det) < 1e-6f) return false;
    const float u1 = b.tex_coord.x - a.tex_coord.x, u2 = c.tex_coord.x - a.tex_coord.x;
    const float v1 = b.tex_coord.y - a.tex_coord.y, v2 = c.tex_coord.y - a.tex_coord.y;
    // uv = M * position; M's columns from the two edges.
    const float m00 = (u1 * py2 - u2 * py1) / det, m01 = (u2 * px1 - u1 * px2) / det;
    const float m10 = (v1 * py2 - v2 * py1) / det, m11 = (v2 * px1 - v1 * px2) / det;
    return std::fabs(m01) + std::fabs(m10) > std::fabs(m00) + std::fabs(m11);
}


/// SDL's software triangle filler works in 32-bit fixed point: a textured triangle whose doubled
/// area in pixels times the texture's longer side passes about 2^30 samples garbage (at a full
/// 1080 x 1920 target a screen-sized background breaks). It also copies a pair of quarter-turned
/// triangles that make an upright rectangle unturned. Such triangles are cut at their edges'
/// midpoints into four, as often as needed. Every triangle of one draw command is cut the same
/// number of times, so neighbours share every new vertex and no seam opens between them.
constexpr double kSoftwareTriangleBudget = double(1 << 29);

double doubledArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::abs(double(b.position.x - a.position.x) * double(c.position.y - a.position.y) -
                    double(c.position.x - a.position.x) * double(b.position.y - a.position.y));
}

SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    // (a + b) / 2 is the same float whichever end comes first, so shared edges split alike.
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
    m.color = {static_cast<Uint8>((a.color.r + b.color.r + 1) / 2), static_cast<Uint8>((a.color.g + b.color.g + 1) / 2),
               static_cast<Uint8>((a.color.b + b.color.b + 1) / 2), static_cast<Uint8>((a.color.a + b.color.a + 1) / 2)};
    return m;
}

void emitCut(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth, std::vector<SDL_Vertex>& verts,
             std::vector<int>& idx) {
    if (depth <= 0) {
        const int base = static_cast<int>(verts.size());
        verts.insert(verts.end(), {a, b, c});
        idx.insert(idx.end(), {base, base + 1, base + 2});
        return;
    }
    const SDL_Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    // In this order no two consecutive pieces make a rectangle.
    emitCut(a, ab, ca, depth - 1, verts, idx);
    emitCut(ab, b, bc, depth - 1, verts, idx);
    emitCut(ca, bc, c, depth - 1, verts, idx);
    emitCut(ab, bc, ca, depth - 1, verts, idx);
}

/// How many times the triangles of one textured command are cut on a software target.
int softwareCuts(const std::vector<SDL_Vertex>& tris, double textureSide) {
    constexpr int kMaxCuts = 6;
    int cuts = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        if (cuts == 0 && quarterTurned(tris[i], tris[i + 1], tris[i + 2])) cuts = 1;
        double load = doubledArea(tris[i], tris[i + 1], tris[i + 2]) * textureSide;
        int need = 0;
        while (load > kSoftwareTriangleBudget && need < kMaxCuts) {
            load /= 4;
            ++need;
        }
        cuts = std::max(cuts, need);
    }
    return cuts;
}
}  // namespace

// ---- Letterbox -------------------------------------------------------------------------------

Letterbox Letterbox::fit(int targetW, int targetH) {
    Letterbox lb;
    lb.width = targetW;
    lb.height = targetH;
    lb.scale = std::min(static_cast<float>(targetW) / kCanvasW, static_cast<float>(targetH) / kCanvasH);
    if (lb.scale <= 0) lb.scale = 1e-6f;
    lb.offsetX = (static_cast<float>(targetW) - kCanvasW * lb.scale) / 2;
    lb.offsetY = (static_cast<float>(targetH) - kCanvasH * lb.scale) / 2;
    return lb;
}

Vec2 Letterbox::toPixels(Vec2 c) const { return {offsetX + c.x * scale, offsetY + (kCanvasH - c.y) * scale}; }

Vec2 Letterbox::toCanvas(Vec2 p) const {
    // A mouse held outside the window (or over the bars) reports points off the canvas: they are
    // kept on its edge, so nothing the finger drags is taken out of reach.
    const Vec2 c{(p.x - offsetX) / scale, kCanvasH - (p.y - offsetY) / scale};
    return {std::isfinite(c.x) ? std::clamp(c.x, 0.f, kCanvasW) : 0.f, std::isfinite(c.y) ? std::clamp(c.y, 0.f, kCanvasH) : 0.f};
}

// ---- PixelImage ------------------------------------------------------------------------------

bool PixelImage::savePng(const std::string& file, std::string* error) const {
    ensureImageInit();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = file + ": " + SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok && error) *error = file + ": cannot write PNG (" + SDL_GetError() + ")";
    SDL_FreeSurface(s);
    return ok;
}

bool PixelImage::loadPng(const std::string& file, PixelImage& out, std::string* error) {
    std::string bytes, why;
    PngPixels png;
    if (!Resources::readFile(file, bytes)) {
        if (error) *error = file + ": cannot read picture (cannot read the file)";
        return false;
    }
    if (!decodePngRgba(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), png, &why)) {
        if (error) *error = file + ": cannot read picture (" + why + ")";
        return false;
    }
    out.width = png.width;
    out.height = png.height;
    out.pixels.resize(static_cast<size_t>(png.width) * png.height);
    if (!png.rgba.empty()) std::memcpy(out.pixels.data(), png.rgba.data(), png.rgba.size());
    return true;
}

// ---- SdlRenderer -----------------------------------------------------------------------------

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool primary) : m_renderer(renderer), m_primary(primary) {
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) m_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, c] : m_cache)
        if (c.sdl) SDL_DestroyTexture(c.sdl);
}

void SdlRenderer::collectGarbage() {
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (it->second.source.expired()) {
            if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
            it = m_cache.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SdlRenderer::textureFor(const std::shared_ptr<Texture>& tex) {
    auto& c = m_cache[tex->id()];
    const int w = tex->width(), h = tex->height();
    if (w <= 0 || h <= 0) return nullptr;
    // On a software target, textures past kSoftwareMaxSide are kept at half size (or less): no
    // screen we draw to shows that much detail, and the triangle filler's budget stays sane.
    int shrink = 1;
    while (m_software && (w / shrink > kSoftwareMaxSide || h / shrink > kSoftwareMaxSide)) shrink *= 2;
    if (shrink > 1) return shrunkTexture(tex, c, shrink);
    // Rows go up in the texture and down in SDL; they are stored as they are, so texture
    // coordinates pass through unchanged.
    auto upload = [&](const IntRect& r) {
        const Color32* base = tex->uploadPixels().data() + static_cast<size_t>(r.y) * w + r.x;
        SDL_Rect dst{r.x, r.y, r.w, r.h};
        SDL_UpdateTexture(c.sdl, &dst, base, w * 4);
    };
    const IntRect whole{0, 0, w, h};
    if (!c.sdl || c.w != w || c.h != h) {
        if (c.sdl) SDL_DestroyTexture(c.sdl);
        c.sdl = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!c.sdl) {
            Log::line("Renderer: cannot create a " + std::to_string(w) + "x" + std::to_string(h) +
                      " texture (" + SDL_GetError() + ").");
            m_cache.erase(tex->id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(c.sdl, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(c.sdl, SDL_ScaleModeLinear);
        c.w = w;
        c.h = h;
        c.source = tex;
        if (m_primary) tex->takeUpload();
        upload(whole);
        c.version = tex->version();
        tex->coverage();  // worked out while the pixels are here
    m_released |= tex->releasePixels();
        return c.sdl;
    }
    if (c.version != tex->version()) {
        IntRect r = m_primary ? tex->takeUpload() : whole;
        if (r.empty()) r = whole;  // changed, but someone else took the rectangle
        r.x = std::clamp(r.x, 0, w);
        r.y = std::clamp(r.y, 0, h);
        r.w = std::min(r.w, w - r.x);
        r.h = std::min(r.h, h - r.y);
        if (!r.empty()) upload(r);
        c.version = tex->version();
    } else if (m_primary) {
        const IntRect r = tex->takeUpload();
        if (!r.empty()) upload(r);
    }
    tex->coverage();  // worked out while the pixels are here
    m_released |= tex->releasePixels();
    return c.sdl;
}

SDL_Texture* SdlRenderer::shrunkTexture(const std::shared_ptr<Texture>& tex, Cached& c, int shrink) {
    const int w = tex->width(), h = tex->height();
    const int sw = (w + shrink - 1) / shrink, sh = (h + shrink - 1) / shrink;
    if (c.sdl && c.version == tex->version() && c.w == w && c.h == h) {
        if (m_primary) tex->takeUpload();
        return c.sdl;
    }
    if (!c.sdl || c.w != w || c.h != h) {
        if (c.sdl) SDL_DestroyTexture(c.sdl);
        c.sdl = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sw, sh);
        if (!c.sdl) {
            m_cache.erase(tex->id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(c.sdl, SDL_BLENDMODE_BLEND);
        c.w = w;
        c.h = h;
        c.source = tex;
    }
    if (m_primary) tex->takeUpload();
    std::vector<Color32> small(static_cast<size_t>(sw) * sh);
    const auto& px = tex->uploadPixels();
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            unsigned r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int dy = 0; dy < shrink && y * shrink + dy < h; ++dy)
                for (int dx = 0; dx < shrink && x * shrink + dx < w; ++dx) {
                    const Color32 p = px[static_cast<size_t>(y * shrink + dy) * w + x * shrink + dx];
                    r += p.r * p.a;  // weighted by alpha, so clear pixels do not darken edges
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                    ++n;
                }
            Color32& o = small[static_cast<size_t>(y) * sw + x];
            if (a > 0) o = {static_cast<unsigned char>(r / a), static_cast<unsigned char>(g / a),
                            static_cast<unsigned char>(b / a), static_cast<unsigned char>(a / n)};
        }
    SDL_UpdateTexture(c.sdl, nullptr, small.data(), sw * 4);
    c.version = tex->version();
    tex->coverage();  // worked out while the pixels are here
    m_released |= tex->releasePixels();
    return c.sdl;
}

void SdlRenderer::draw(const DrawList& list, int targetW, int targetH) {
    const Letterbox lb = Letterbox::fit(targetW, targetH);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);

    const Vec2 tl = lb.toPixels({0, kCanvasH}), br = lb.toPixels({kCanvasW, 0});
    SDL_Rect viewport{static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)), 0, 0};
    viewport.w = static_cast<int>(std::lround(br.x)) - viewport.x;
    viewport.h = static_cast<int>(std::lround(br.y)) - viewport.y;
    const Color& cc = list.clearColor;
    SDL_SetRenderDrawColor(m_renderer, toByte(cc.r), toByte(cc.g), toByte(cc.b), 255);
    SDL_RenderFillRect(m_renderer, &viewport);
    if (list.cmds.empty()) return;

    std::vector<SDL_Vertex> verts(list.vertices.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        const DrawVertex& v = list.vertices[i];
        const Vec2 p = lb.toPixels(v.pos);
        verts[i].position = {p.x, p.y};
        verts[i].color = {toByte(v.color.r), toByte(v.color.g), toByte(v.color.b), toByte(v.color.a)};
        verts[i].tex_coord = {v.uv.x, v.uv.y};
    }
    std::vector<int> idx(list.indices.begin(), list.indices.end());
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);  // flat-colour triangles

    const float vx0 = float(viewport.x), vy0 = float(viewport.y);
    const float vx1 = float(viewport.x + viewport.w), vy1 = float(viewport.y + viewport.h);
    std::vector<int> cmdIdx;
    std::vector<SDL_Vertex> tris;  // a software target's textured triangles, before cutting
    for (const DrawCmd& cmd : list.cmds) {
        if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount > idx.size()) continue;
        SDL_Rect clip = cmd.clipped ? clipPixels(lb, cmd.clip, viewport) : viewport;
        if (clip.w <= 0 || clip.h <= 0) continue;
        SDL_RenderSetClipRect(m_renderer, &clip);
        SDL_Texture* t = cmd.texture ? textureFor(cmd.texture) : nullptr;
        if (cmd.texture && !t) continue;
        cmdIdx.clear();
        for (size_t i = cmd.firstIndex; i + 3 <= size_t(cmd.firstIndex) + cmd.indexCount; i += 3) {
            const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
            if (insideRect(verts[a].position, vx0, vy0, vx1, vy1) && insideRect(verts[b].position, vx0, vy0, vx1, vy1) &&
                insideRect(verts[c].position, vx0, vy0, vx1, vy1)) {
                cmdIdx.insert(cmdIdx.end(), {a, b, c});
            } else {
                const SDL_Vertex va = verts[a], vb = verts[b], vc = verts[c];
                clipTriangle(va, vb, vc, vx0, vy0, vx1, vy1, verts, cmdIdx);
            }
        }
        if (cmdIdx.empty()) continue;
        if (m_software && t) {
            tris.clear();
            for (int k : cmdIdx) tris.push_back(verts[static_cast<size_t>(k)]);
            int tw = 0, th = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
            const int cuts = softwareCuts(tris, std::max(tw, th));
            if (cuts > 0) {
                cmdIdx.clear();
                for (size_t k = 0; k + 2 < tris.size(); k += 3) emitCut(tris[k], tris[k + 1], tris[k + 2], cuts, verts, cmdIdx);
            }
        }
        SDL_RenderGeometry(m_renderer, t, verts.data(), static_cast<int>(verts.size()), cmdIdx.data(),
                           static_cast<int>(cmdIdx.size()));
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // Pictures that let their pixels go leave holes in the heap; they go back to the system now.
    if (m_released) Memory::returnFreed();
    m_released = false;
}

// ---- OffscreenTarget -------------------------------------------------------------------------

OffscreenTarget::OffscreenTarget(int width, int height, bool primary) : m_w(width), m_h(height) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!m_surface) {
        Log::line("Offscreen target " + std::to_string(width) + "x" + std::to_string(height) + ": " + SDL_GetError());
        return;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(m_surface);
    if (!r) {
        Log::line(std::string("Offscreen renderer: ") + SDL_GetError());
        return;
    }
    m_renderer = std::make_unique<SdlRenderer>(r, primary);
}

OffscreenTarget::~OffscreenTarget() {
    if (m_renderer) {
        SDL_Renderer* r = m_renderer->sdl();
        m_renderer.reset();  // its textures first
        SDL_DestroyRenderer(r);
    }
    if (m_surface) SDL_FreeSurface(m_surface);
}

void OffscreenTarget::render(const DrawList& list) {
    if (!m_renderer) return;
    m_renderer->collectGarbage();
    m_renderer->draw(list, m_w, m_h);
    SDL_RenderFlush(m_renderer->sdl());
}

PixelImage OffscreenTarget::read() const {
    PixelImage img;
    if (!m_surface) return img;
    img.width = m_w;
    img.height = m_h;
    img.pixels.resize(static_cast<size_t>(m_w) * m_h);
    SDL_LockSurface(m_surface);
    for (int y = 0; y < m_h; ++y)
        std::memcpy(&img.pixels[static_cast<size_t>(y) * m_w],
                    static_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch, static_cast<size_t>(m_w) * 4);
    SDL_UnlockSurface(m_surface);
    // A screen has no alpha: blending over the opaque clear leaves it a step below 255 here and
    // there (software rounding), which a screenshot must not carry.
    for (Color32& p : img.pixels) p.a = 255;
    return img;
}

PixelImage renderToImage(const DrawList& list, int width, int height) {
    OffscreenTarget t(width, height, false);
    t.render(list);
    return t.read();
}

}  // namespace zentle
