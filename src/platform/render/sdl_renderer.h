#pragma once
// Draws a DrawList through an SDL renderer: the window's, or a software renderer into an offscreen
// surface (headless runs and screenshots), so a screenshot is exactly what a player sees.
//
// The 1080 x 1920 reference canvas is scaled to fit the target and centred (letterboxed, bars in
// black); canvas y runs up, pixel rows run down. Textures are cached by Texture::id() and only
// the changed rectangle is uploaded again. The renderer does not own the SDL renderer it is given.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/draw_list.h"
#include "platform/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace zentle {

/// Where the reference canvas lands in a target of w x h pixels.
struct Letterbox {
    float scale = 1, offsetX = 0, offsetY = 0;  // pixels; offsetY from the top
    int width = 0, height = 0;                  // the target
    static Letterbox fit(int targetW, int targetH);
    /// Canvas units (y up) to target pixels (y down).
    Vec2 toPixels(Vec2 canvas) const;
    /// Target pixels (y down) to canvas units (y up); for mouse and touch input. Points beyond the
    /// canvas (bars, outside the window) come back on its nearest edge.
    Vec2 toCanvas(Vec2 pixels) const;
};

/// An RGBA8 picture, top row first (as PNG files and screens are).
struct PixelImage {
    int width = 0, height = 0;
    std::vector<Color32> pixels;
    Color32 at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    /// PNG file read and write; false and *error (file and reason) on failure.
    bool savePng(const std::string& file, std::string* error = nullptr) const;
    static bool loadPng(const std::string& file, PixelImage& out, std::string* error = nullptr);
};

class SdlRenderer {
public:
    /// primary: this renderer consumes Texture::takeUpload() (one per texture set: the window's, or
    /// the headless one). Secondary renderers (one-off captures) upload whole textures instead.
    explicit SdlRenderer(SDL_Renderer* renderer, bool primary = true);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Clears the target and draws the list; the caller presents.
    void draw(const DrawList& list, int targetW, int targetH);
    /// Cached textures whose Texture is gone are released.
    void collectGarbage();
    SDL_Renderer* sdl() const { return m_renderer; }

private:
    struct Cached {
        SDL_Texture* sdl = nullptr;
        std::weak_ptr<Texture> source;
        uint64_t version = 0;
        int w = 0, h = 0;  // of the Texture
    };
    SDL_Texture* textureFor(const std::shared_ptr<Texture>& tex);
    SDL_Texture* shrunkTexture(const std::shared_ptr<Texture>& tex, Cached& c, int shrink);
    SDL_Renderer* m_renderer;
    bool m_primary;
    bool m_software = false;
    bool m_released = false;  // a texture let its pixels go during this draw
    std::unordered_map<uint64_t, Cached> m_cache;
};

/// A software renderer drawing into its own surface of a fixed size.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height, bool primary = true);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    bool ok() const { return m_renderer != nullptr; }
    int width() const { return m_w; }
    int height() const { return m_h; }
    void render(const DrawList& list);
    PixelImage read() const;

private:
    int m_w, m_h;
    SDL_Surface* m_surface = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
};

/// Draws a list offscreen at w x h and returns the pixels (a one-off, secondary renderer).
PixelImage renderToImage(const DrawList& list, int width, int height);

}  // namespace zentle
