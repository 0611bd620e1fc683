/*
 * Holds pictures as arrays of Color32, tracks which part of them still has to be uploaded, and
 * caches those loaded from PNG resources. A write adds its rectangle to m_changed; apply() moves
 * that into m_upload and raises the version, and takeUpload() hands it out and clears it. A
 * texture from load() also keeps the PNG's bytes, so releasePixels() can drop its pixels and
 * ensureResident() can decode them again. m_keep marks pixels that must not be dropped this way.
 * Texture::load() and Sprite::load() share one cache of weak pointers behind one mutex.
 */
#include "platform/texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/log.h"
#include "platform/resources.h"

namespace zentle {

// The smallest rectangle around both; an empty one adds nothing, so a default rectangle can start
// a running union. The result may cover pixels of neither: {0,0,2,2} with {5,1,1,1} gives
// {0,0,6,2}.
IntRect IntRect::unite(const IntRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
// Ids count up and are not handed out again, so a new texture at a freed one's address still has a
// different id.
std::atomic<uint64_t> g_nextTextureId{1};

struct LiveTextures {
    std::mutex mutex;
    std::set<const Texture*> all;
};
LiveTextures& live() {
    static LiveTextures* l = new LiveTextures();  // outlives every static texture
    return *l;
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// Negative sizes become 0. The pixel array is sized from m_w and m_h, not from the parameters, so
// both must stay declared before m_pixels in the class.
Texture::Texture(int width, int height, Color32 fill)
    : m_w(std::max(width, 0)), m_h(std::max(height, 0)), m_id(g_nextTextureId++),
      m_pixels(size_t(m_w) * size_t(m_h), fill) {
    std::lock_guard lock(live().mutex);
    live().all.insert(this);
}

Texture::~Texture() {
    std::lock_guard lock(live().mutex);
    live().all.erase(this);
}

Texture::Census Texture::census() {
    Census c;
    std::lock_guard lock(live().mutex);
    for (const Texture* t : live().all) {
        ++c.textures;
        // Capacity, not size, is what the array really occupies; it drops to 0 after
        // releasePixels().
        const size_t bytes = t->m_pixels.capacity() * sizeof(Color32);
        c.residentBytes += bytes;
        // Without m_packed there is nothing to decode again, so such pixels count as kept even
        // when m_keep is false.
        if (t->m_keep || !t->m_packed) c.keptBytes += bytes;
        if (t->m_packed) c.packedBytes += t->m_packed->size();
    }
    return c;
}

std::shared_ptr<Texture> Texture::create(int width, int height, Color32 fill) {
    return std::make_shared<Texture>(width, height, fill);
}

Color32 Texture::getPixel(int x, int y) const {
    keepPixels();
    if (!readable) {
        if (!m_warnedUnreadable) {
            m_warnedUnreadable = true;
            Log::line("Texture \"" + name + "\" is not readable; getPixel returns transparent black.");
        }
        return {};
    }
    if (m_w == 0 || m_h == 0) return {};
    // Positions outside the picture read the nearest edge pixel, which getPixelBilinear() relies
    // on for its neighbours.
    x = std::clamp(x, 0, m_w - 1);
    y = std::clamp(y, 0, m_h - 1);
    return m_pixels[size_t(y) * size_t(m_w) + size_t(x)];
}

Color32 Texture::getPixelBilinear(float u, float v) const {
    // getPixel() handles both cases: it logs an unreadable texture once and returns transparent
    // black.
    if (!readable || m_w == 0 || m_h == 0) return getPixel(0, 0);
    // Pixel centres sit at (i + 0.5) / size, edges clamp.
    float fx = u * float(m_w) - 0.5f, fy = v * float(m_h) - 0.5f;
    // Floor, not a plain cast, because fx can be negative. At u = 0, fx is -0.5, so x0 is -1 and
    // tx 0.5; columns -1 and 0 both clamp to 0 and give the exact edge colour. With width 4 and u
    // = 0.5, fx is 1.5: an even mix of columns 1 and 2.
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    Color32 c00 = getPixel(x0, y0), c10 = getPixel(x0 + 1, y0);
    Color32 c01 = getPixel(x0, y0 + 1), c11 = getPixel(x0 + 1, y0 + 1);
    auto mix = [&](unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
        float bottom = float(a) + (float(b) - float(a)) * tx;
        float top = float(c) + (float(d) - float(c)) * tx;
        float r = bottom + (top - bottom) * ty;
        return (unsigned char)std::clamp(int(std::lround(r)), 0, 255);
    };
    return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
            mix(c00.a, c10.a, c01.a, c11.a)};
}

void Texture::setPixel(int x, int y, Color32 c) {
    keepPixels();
    // Unlike getPixel(), a position outside is ignored, not clamped, so drawing past the border
    // does not smear onto the edge.
    if (x < 0 || y < 0 || x >= m_w || y >= m_h) return;
    m_pixels[size_t(y) * size_t(m_w) + size_t(x)] = c;
    markDirty({x, y, 1, 1});
}

size_t Texture::pixelCount() const { return size_t(m_w) * size_t(m_h); }

void Texture::takeWholePicture() {
    // Every pixel is replaced: the old ones need not be decoded first.
    if (!m_resident) {
        // Released pixels leave an empty array; it needs its full size again before setPixelsRaw()
        // copies into it.
        m_pixels.assign(pixelCount(), Color32{});
        m_resident = true;
    }
    // The PNG's bytes no longer match the picture, so a release would bring the old one back.
    m_keep = true;
}

void Texture::setPixels(const std::vector<Color32>& px) {
    if (px.size() != pixelCount()) {
        Log::line("Texture \"" + name + "\": setPixels expects " + std::to_string(pixelCount()) + " pixels, got " +
                  std::to_string(px.size()) + ".");
        return;
    }
    takeWholePicture();
    m_pixels = px;
    markDirty({0, 0, m_w, m_h});
}

void Texture::setPixelsRaw(const uint8_t* rgba, size_t bytes) {
    if (bytes != pixelCount() * 4) {
        Log::line("Texture \"" + name + "\": setPixelsRaw expects " + std::to_string(pixelCount() * 4) +
                  " bytes, got " + std::to_string(bytes) + ".");
        return;
    }
    takeWholePicture();
    // An empty picture may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (bytes) std::memcpy(m_pixels.data(), rgba, bytes);
    markDirty({0, 0, m_w, m_h});
}

// Copies a block whose rows start strideBytes apart, clipped to the texture. The source start
// moves by the clipped part: r = {-2,0,4,1} on a texture at least 2 wide skips 8 bytes and writes
// 8 bytes to columns 0 and 1.
void Texture::setPixelsRaw(const IntRect& r, const uint8_t* rgba, size_t strideBytes) {
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(m_w, r.x + r.w), y1 = std::min(m_h, r.y + r.h);
    if (x1 <= x0 || y1 <= y0) return;
    // Pixels outside the block must survive, so takeWholePicture(), which blanks released pixels,
    // cannot be used here.
    keepPixels();
    const uint8_t* src = rgba + static_cast<size_t>(x0 - r.x) * 4 + static_cast<size_t>(y0 - r.y) * strideBytes;
    for (int y = y0; y < y1; ++y, src += strideBytes)
        std::memcpy(&m_pixels[size_t(y) * size_t(m_w) + size_t(x0)], src, size_t(x1 - x0) * 4);
    markDirty({x0, y0, x1 - x0, y1 - y0});
}

void Texture::fill(Color32 c) {
    keepPixels();
    std::fill(m_pixels.begin(), m_pixels.end(), c);
    markDirty({0, 0, m_w, m_h});
}

void Texture::markDirty(const IntRect& r) { m_changed = m_changed.unite(r); }

// Publishes the writes since the last call. The union with m_upload matters when several calls
// come before one takeUpload(); without it the earlier area would be lost. With no writes the
// version stays the same.
void Texture::apply() {
    if (m_changed.empty()) return;
    m_upload = m_upload.unite(m_changed);
    m_changed = {};
    ++m_version;
}

// Hands out the area once: the caller must upload it, since the next call returns an empty
// rectangle unless apply() added more. The first call returns the whole picture whatever was
// marked.
IntRect Texture::takeUpload() {
    if (m_neverUploaded) {
        m_neverUploaded = false;
        m_upload = {};
        return {0, 0, m_w, m_h};
    }
    IntRect r = m_upload;
    m_upload = {};
    return r;
}

bool Texture::releasePixels() {
    // Only what can be had again unchanged, and only once nothing waits for upload.
    if (!m_packed || m_keep || !m_resident || !m_changed.empty() || !m_upload.empty() || m_neverUploaded)
        return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<Color32>().swap(m_pixels);
    m_resident = false;
    return true;
}

// The answer is remembered per version, so it remains available after the pixels are released.
// Unknown is not remembered: a later call with resident pixels works it out. Writes not yet
// applied leave a remembered answer as it is.
Texture::Coverage Texture::coverage() const {
    if (m_coverageVersion == m_version) return m_coverage;
    if (!m_resident) return Coverage::Unknown;
    bool clear = true, opaque = true;
    for (const Color32& p : m_pixels) {
        clear = clear && p.a == 0;
        opaque = opaque && p.a == 255;
        if (!clear && !opaque) break;
    }
    // A picture without pixels counts as Clear; both flags are still true then, so it has to be
    // tested first.
    m_coverage = m_pixels.empty() ? Coverage::Clear : clear ? Coverage::Clear : opaque ? Coverage::Opaque : Coverage::Mixed;
    m_coverageVersion = m_version;
    return m_coverage;
}

// Brings released pixels back. m_packed is set here because releasePixels() refuses without it.
// Neither m_changed nor m_version moves, since the picture is the one already uploaded.
void Texture::ensureResident() const {
    if (m_resident) return;
    m_resident = true;
    // From the file's bytes as they were loaded: whatever happened to the file since, the picture
    // comes back as it was, and no file is read.
    auto again = decodePng(m_packed->data(), m_packed->size(), m_sourceFile);
    if (again && again->width() == m_w && again->height() == m_h) {
        m_pixels = std::move(again->m_pixels);
        return;
    }
    // These bytes decoded before; only a failed allocation gets here. Transparent, no second try.
    m_pixels.assign(pixelCount(), Color32{0, 0, 0, 0});
    // Stops releasePixels() from dropping the blank pixels, which would lead back to another
    // decode.
    m_keep = true;
}

// ---- loading by resource path -------------------------------------------------------------------

namespace {
struct TextureCache {
    // Keyed by the file found, not by the resource path, so two paths that lead to one file share
    // a texture.
    std::mutex mutex;
    // Weak: a picture nobody draws any more is freed; the next load reads the file again.
    std::map<std::string, std::weak_ptr<Texture>> textures;
    std::map<std::string, std::weak_ptr<Sprite>> sprites;
};
TextureCache& cache() {
    static TextureCache c;
    return c;
}
}  // namespace

namespace {
std::mutex g_beingMadeMutex;
// A multiset, because two BeingMade objects may name the same path; it counts as being made until
// both are gone.
std::multiset<std::string> g_beingMade;

bool beingMade(const std::string& resourcePath) {
    std::lock_guard lock(g_beingMadeMutex);
    return g_beingMade.count(resourcePath) > 0;
}
}  // namespace

// While this object lives, load() still returns null for a missing path in the list but does not
// log it. The loop reads m_paths because the parameter has been moved from.
Texture::BeingMade::BeingMade(std::vector<std::string> resourcePaths) : m_paths(std::move(resourcePaths)) {
    std::lock_guard lock(g_beingMadeMutex);
    for (const std::string& p : m_paths) g_beingMade.insert(p);
}

Texture::BeingMade::~BeingMade() {
    std::lock_guard lock(g_beingMadeMutex);
    // Erasing by iterator removes one entry; erasing by value would also drop those of other
    // BeingMade objects.
    for (const std::string& p : m_paths)
        if (auto it = g_beingMade.find(p); it != g_beingMade.end()) g_beingMade.erase(it);
}

std::shared_ptr<Texture> Texture::load(const std::string& resourcePath) {
    std::string file = Resources::findFile(resourcePath, {".png"});
    if (file.empty()) {
        if (!beingMade(resourcePath)) Log::line("Resource not found: \"" + resourcePath + "\".");
        return nullptr;
    }
    auto& c = cache();
    {
        // Held for the lookup only, so reading and decoding do not block other loads. Two threads
        // that both miss each decode their own copy, and the later one takes the cache entry.
        std::lock_guard lock(c.mutex);
        if (auto it = c.textures.find(file); it != c.textures.end())
            if (auto t = it->second.lock()) return t;
    }
    std::string bytes;
    if (!Resources::readFile(file, bytes)) {
        Log::line("Cannot read PNG " + file + ".");
        return nullptr;
    }
    auto t = decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file);
    if (!t) return nullptr;
    t->name = baseName(resourcePath);
    t->setSourceFile(file);
    // The file's bytes are kept: pixels let go are decoded again from them, never from the file.
    t->m_packed = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    t->m_keep = false;  // the decoder wrote the pixels, not the game
    t->m_changed = {};  // the first upload sends the whole picture anyway
    std::lock_guard lock(c.mutex);
    c.textures[file] = t;
    return t;
}

// Returns owning pointers to all cached textures and sprites still alive, so they stay loaded as
// long as the caller keeps the list. Entries whose object is gone are removed on the way.
std::vector<std::shared_ptr<void>> Texture::holdCached() {
    std::vector<std::shared_ptr<void>> out;
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    for (auto it = c.textures.begin(); it != c.textures.end();) {
        if (auto t = it->second.lock()) {
            out.push_back(std::move(t));
            ++it;
        } else {
            it = c.textures.erase(it);
        }
    }
    for (auto it = c.sprites.begin(); it != c.sprites.end();) {
        if (auto s = it->second.lock()) {
            out.push_back(std::move(s));
            ++it;
        } else {
            it = c.sprites.erase(it);
        }
    }
    return out;
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> t, IntRect rect, Vec2 pivot, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // An empty rectangle means the whole texture; without a texture it stays empty.
    if (rect.empty() && t) rect = {0, 0, t->width(), t->height()};
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    // Must come before the move below, which leaves t null.
    if (t) s->name = t->name;
    s->texture = std::move(t);
    return s;
}

std::shared_ptr<Sprite> Sprite::load(const std::string& resourcePath) {
    std::string file = Resources::findFile(resourcePath, {".png"});
    auto& c = cache();
    if (!file.empty()) {
        // This lock must end before Texture::load() is called, because that takes the same mutex
        // and a std::mutex cannot be locked twice by one thread.
        std::lock_guard lock(c.mutex);
        if (auto it = c.sprites.find(file); it != c.sprites.end())
            if (auto s = it->second.lock()) return s;
    }
    // Also reached when no file was found, so that a missing resource is logged in one place.
    auto t = Texture::load(resourcePath);
    if (!t) return nullptr;
    auto s = create(t);
    s->name = baseName(resourcePath);
    std::lock_guard lock(c.mutex);
    c.sprites[file] = s;
    return s;
}

}  // namespace zentle
