#pragma once
// Textures: an RGBA8 pixel buffer in memory, uploaded to the renderer at most once per frame and
// only the rectangle that changed since the last upload.
//
// Pictures loaded from a file keep the file's compressed bytes and let their pixels go once the
// renderer has its copy, unless game code has read or written them (hit-test masks, paint
// canvases, stamps, cleaning sources): the first such access keeps them for good. Pixels that
// were let go are decoded again from those bytes when anyone needs them, without reading the
// file, so the texture looks the same to every caller whatever became of the file.
//
// Pixel (0, 0) is the bottom-left corner and rows run upwards, so texture coordinates (u, v) in
// 0..1 map to pixel (u * width, v * height). PNG files (top row first) are flipped on load and
// on encode.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace zentle {

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    IntRect unite(const IntRect& o) const;
};

class Texture {
public:
    Texture(int width, int height, Color32 fill = {0, 0, 0, 0});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    static std::shared_ptr<Texture> create(int width, int height, Color32 fill = {0, 0, 0, 0});
    /// Decodes a PNG file; null and one log line (file and reason) on failure.
    static std::shared_ptr<Texture> loadPng(const std::string& file);
    static std::shared_ptr<Texture> decodePng(const uint8_t* data, size_t size, const std::string& nameForErrors);
    /// By resource path ("Level Images/3"), cached; null and one log line when missing.
    static std::shared_ptr<Texture> load(const std::string& resourcePath);
    /// While alive: pictures that this run is making (the level pictures, which the game draws
    /// of itself and also shows) are, when asked for before they exist, missing without a log
    /// line. Any other missing picture is logged as ever.
    class BeingMade {
    public:
        explicit BeingMade(std::vector<std::string> resourcePaths);
        ~BeingMade();
        BeingMade(const BeingMade&) = delete;
        BeingMade& operator=(const BeingMade&) = delete;

    private:
        std::vector<std::string> m_paths;
    };
    /// Every cached picture and sprite alive now, held while a scene is swapped for the next, so
    /// that what both use is neither freed nor read again.
    static std::vector<std::shared_ptr<void>> holdCached();

    int width() const { return m_w; }
    int height() const { return m_h; }
    uint64_t id() const { return m_id; }
    std::string name;
    /// Textures that are not readable keep their pixels for drawing but refuse reads by game code.
    bool readable = true;

    Color32 getPixel(int x, int y) const;               // clamped to the edges
    Color32 getPixelBilinear(float u, float v) const;
    void setPixel(int x, int y, Color32 c);              // outside: ignored
    const std::vector<Color32>& pixels() const { keepPixels(); return m_pixels; }
    void setPixels(const std::vector<Color32>& px);      // size must match
    void setPixelsRaw(const uint8_t* rgba, size_t bytes);
    /// Rows of RGBA bytes into the rectangle r (clipped to the texture), `strideBytes` from the
    /// start of one source row to the next; only r is marked changed.
    void setPixelsRaw(const IntRect& r, const uint8_t* rgba, size_t strideBytes);
    std::vector<Color32>& mutablePixels() { keepPixels(); markDirty({0, 0, m_w, m_h}); return m_pixels; }
    void fill(Color32 c);
    /// Marks what setPixel changed since the last apply() for upload.
    void apply();
    bool encodePng(std::vector<uint8_t>& out) const;
    bool savePng(const std::string& file) const;

    // Renderer side: the rectangle to upload (empty when nothing changed), then cleared.
    IntRect takeUpload();
    uint64_t version() const { return m_version; }
    /// The pixels for an upload; decoded again if they were let go. Does not keep them.
    const std::vector<Color32>& uploadPixels() const { ensureResident(); return m_pixels; }
    /// After an upload: a file picture nobody reads on the CPU lets its pixels go. True when it did.
    bool releasePixels();
    /// What the picture's alpha spans, for the draw list to leave out what cannot show: every
    /// pixel clear, every pixel opaque, or some of each. Worked out from the pixels in memory once
    /// per version (the scan stops at the first pixel that settles it); Unknown while the pixels
    /// of this version were let go before anyone asked. The renderer asks before letting go.
    enum class Coverage : uint8_t { Unknown, Clear, Opaque, Mixed };
    Coverage coverage() const;

    /// The file the pixels come from (set by load()); "" for pictures made in code. Only pictures
    /// made by load() can let their pixels go.
    void setSourceFile(std::string file) { m_sourceFile = std::move(file); }
    /// Pixels are in memory now (for tests and benchmarks).
    bool resident() const { return m_resident; }
    /// Game code has used the pixels: they are never let go.
    bool pixelsKept() const { return m_keep; }

    /// Every texture alive now, the bytes of pixels they hold in memory, and the compressed file
    /// bytes kept to decode let-go pixels from (benchmarks, tests).
    struct Census { size_t textures = 0, residentBytes = 0, keptBytes = 0, packedBytes = 0; };
    static Census census();

private:
    void markDirty(const IntRect& r);
    void ensureResident() const;
    void keepPixels() const { ensureResident(); m_keep = true; }
    size_t pixelCount() const;
    void takeWholePicture();
    int m_w, m_h;
    uint64_t m_id;
    uint64_t m_version = 1;
    mutable std::vector<Color32> m_pixels;
    std::string m_sourceFile;
    std::shared_ptr<const std::vector<uint8_t>> m_packed;  // the PNG file's bytes, for load()ed pictures
    mutable bool m_resident = true;
    mutable bool m_keep = false;
    IntRect m_changed;     // changed since the last apply()
    IntRect m_upload{0, 0, 0, 0};  // applied, not yet uploaded
    bool m_neverUploaded = true;
    mutable bool m_warnedUnreadable = false;  // one log line per texture, not per read
    mutable Coverage m_coverage = Coverage::Unknown;
    mutable uint64_t m_coverageVersion = 0;  // the version m_coverage was worked out for
};

/// A picture cut from a texture: a rectangle in pixels, a pivot and a scale to world units.
struct Sprite {
    std::shared_ptr<Texture> texture;
    IntRect rect;               // pixels of the texture
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    std::string name;
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> t, IntRect rect = {}, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);
    /// A whole PNG by resource path ("Items/ring_gold"), cached; null and one log line when missing.
    static std::shared_ptr<Sprite> load(const std::string& resourcePath);
};

}  // namespace zentle
