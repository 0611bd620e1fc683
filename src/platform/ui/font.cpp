/*
 * Renders text into white textures with SDL_ttf. render gets its font from openFont, which starts
 * the library when needed, looks in the cache and otherwise tries the candidate files in turn
 * until one is usable. The finished surface is copied into a texture with its rows flipped. All of
 * this shares one cache, which also remembers the font names already reported, so a bad font
 * doesn't fill the log on every call.
 */
#include "platform/ui/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "platform/log.h"
#include "platform/resources.h"

namespace zentle {
namespace {

constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/comfortaa/";

struct FontCache {
    // Keyed by name and size, because each font is opened at one size. Failures are not stored, so
    // a missing font is looked for again on the next call.
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    std::set<std::string> reported;
    bool ready = false;
    // Fonts stay open for the whole run; they are closed when the program ends.
    ~FontCache() {
        // Fonts have to be closed while the library is still running, so this comes before
        // TTF_Quit.
        for (auto& [key, f] : open) TTF_CloseFont(f);
        if (ready) TTF_Quit();
    }
};

FontCache& cache() {
    static FontCache c;
    return c;
}

bool ensureInit() {
    FontCache& c = cache();
    if (c.ready) return true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        static bool said = false;
        if (!said) Log::line(std::string("Fonts: cannot start the font library: ") + TTF_GetError());
        said = true;
        return false;
    }
    c.ready = true;
    return true;
}

// The bundled font first, then the system's copy of the game font.
std::vector<std::string> candidates(const std::string& name) {
    std::vector<std::string> out;
    std::string bundled = Resources::findFile("Fonts/" + name, {".ttf"});
    if (!bundled.empty()) out.push_back(bundled);
    std::error_code ec;
    const std::string system = kSystemFontDir + name + ".ttf";
    // The error_code form returns false instead of throwing when the path can't be checked. The
    // comparison keeps the same file from being tried twice.
    if (std::filesystem::exists(system, ec) && system != bundled) out.push_back(system);
    return out;
}

// A font file can open and still be useless (a damaged or foreign file): it must draw letters.
TTF_Font* openUsable(const std::string& file, int size, std::string* why) {
    TTF_Font* f = TTF_OpenFont(file.c_str(), size);
    if (!f) {
        *why = TTF_GetError();
        return nullptr;
    }
    if (!TTF_GlyphIsProvided32(f, 'A') || !TTF_GlyphIsProvided32(f, 'a')) {
        // The font never reaches the cache on this path, so it is closed here.
        TTF_CloseFont(f);
        *why = "it has no letters";
        return nullptr;
    }
    return f;
}

TTF_Font* openFont(const std::string& name, int size) {
    if (!ensureInit()) return nullptr;
    FontCache& c = cache();
    auto key = std::make_pair(name, size);
    if (auto it = c.open.find(key); it != c.open.end()) return it->second;
    TTF_Font* f = nullptr;
    std::string failures;
    for (const std::string& file : candidates(name)) {
        std::string why;
        f = openUsable(file, size, &why);
        if (f) {
            // Reached with failures only when an earlier candidate was rejected. The insert
            // succeeds once per name, so other sizes of the same font add no further message.
            if (!failures.empty() && c.reported.insert(name).second)
                Log::line("Fonts: cannot use font \"" + name + "\" (" + failures + "); drawing with " + file);
            break;
        }
        failures += (failures.empty() ? "" : "; ") + file + ": " + why;
    }
    if (!f) {
        if (c.reported.insert(name).second)
            Log::line("Fonts: cannot open font \"" + name + "\"" +
                      (failures.empty() ? " (no file Fonts/" + name + ".ttf)" : " (" + failures + ")"));
        return nullptr;
    }
    c.open[key] = f;
    return f;
}

}  // namespace

// Gives the first file that exists without opening it, so drawing may end up using a later
// candidate if this one turns out to be unusable.
std::string Font::fileFor(const std::string& fontName) {
    auto all = candidates(fontName);
    return all.empty() ? std::string() : all.front();
}

void Font::closeAll() {
    FontCache& c = cache();
    for (auto& [key, f] : c.open) TTF_CloseFont(f);
    // Emptying the map makes later calls open the fonts again and keeps the destructor from
    // closing them twice. The library itself stays started.
    c.open.clear();
    c.reported.clear();
}

// The test really opens the font, and on success size 12 stays in the cache.
bool Font::available(const std::string& fontName) { return openFont(fontName, 12) != nullptr; }

std::shared_ptr<Texture> Font::render(const std::string& fontName, int size, const std::string& text, int wrapWidth,
                                      TextAlign align) {
    if (text.empty() || size <= 0) return nullptr;
    TTF_Font* f = openFont(fontName, size);
    if (!f) return nullptr;
    // The alignment is stored in the font, which the cache shares between callers, so it is set
    // again before each rendering.
    TTF_SetFontWrappedAlign(f, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
    // A negative wrap width is raised to 0, which breaks lines only at newlines in the text.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!s) return nullptr;  // nothing drawable (only spaces, say)
    // RGBA32 puts the bytes in the order red, green, blue, alpha on every platform, which the copy
    // loop relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    auto tex = Texture::create(rgba->w, rgba->h);
    tex->name = "text:" + text.substr(0, 24);
    auto& px = tex->mutablePixels();
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Surfaces run top row first; textures bottom row first.
        const uint8_t* row = src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        // In a surface 3 rows high, source row 0 goes to texture row 2 and row 2 to row 0. The
        // source steps by pitch, in bytes and possibly padded; the texture steps by width, in
        // pixels.
        Color32* dst = px.data() + static_cast<size_t>(rgba->h - 1 - y) * static_cast<size_t>(rgba->w);
        for (int x = 0; x < rgba->w; ++x) dst[x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    tex->apply();
    return tex;
}

}  // namespace zentle
