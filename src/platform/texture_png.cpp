// PNG decode and encode through SDL_image. No window is needed: SDL_image only wants its PNG
// support initialised, which is done on first use.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/texture.h"

namespace zentle {

namespace {

void initPng() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG); });
}

// A write-only SDL stream that grows a byte vector (SDL has no growable memory stream).
struct VectorStream {
    std::vector<uint8_t>* out;
    size_t pos = 0;
};

Sint64 vsSize(SDL_RWops* rw) { return Sint64(static_cast<VectorStream*>(rw->hidden.unknown.data1)->out->size()); }

Sint64 vsSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* s = static_cast<VectorStream*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s->pos) : Sint64(s->out->size());
    Sint64 p = base + offset;
    if (p < 0) return -1;
    s->pos = size_t(p);
    return p;
}

size_t vsRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t vsWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t num) {
    auto* s = static_cast<VectorStream*>(rw->hidden.unknown.data1);
    size_t n = size * num;
    if (s->pos + n > s->out->size()) s->out->resize(s->pos + n);
    if (n) std::memcpy(s->out->data() + s->pos, ptr, n);
    s->pos += n;
    return num;
}

int vsClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// Copies an RGBA32 surface into a texture, bottom row first.
std::shared_ptr<Texture> fromSurface(SDL_Surface* rgba) {
    auto t = Texture::create(rgba->w, rgba->h);
    std::vector<Color32> px(size_t(rgba->w) * size_t(rgba->h));
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + size_t(row) * size_t(rgba->pitch);
        std::memcpy(&px[size_t(rgba->h - 1 - row) * size_t(rgba->w)], src, size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    t->setPixels(px);
    return t;
}

}  // namespace

std::shared_ptr<Texture> Texture::decodePng(const uint8_t* data, size_t size, const std::string& nameForErrors) {
    initPng();
    if (!data || size == 0) {
        Log::line("Cannot decode PNG " + nameForErrors + ": the file is empty.");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    SDL_Surface* surf = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surf) {
        Log::line("Cannot decode PNG " + nameForErrors + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surf);
    if (!rgba) {
        Log::line("Cannot decode PNG " + nameForErrors + ": " + SDL_GetError());
        return nullptr;
    }
    auto t = fromSurface(rgba);
    SDL_FreeSurface(rgba);
    t->name = nameForErrors;
    return t;
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& file) {
    std::string bytes;
    if (!Resources::readFile(file, bytes)) {
        Log::line("Cannot read PNG " + file + ".");
        return nullptr;
    }
    return decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file);
}

bool Texture::encodePng(std::vector<uint8_t>& out) const {
    ensureResident();
    initPng();
    out.clear();
    if (m_w == 0 || m_h == 0) {
        Log::line("Cannot encode PNG \"" + name + "\": the texture is empty.");
        return false;
    }
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, m_w, m_h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) {
        Log::line("Cannot encode PNG \"" + name + "\": " + SDL_GetError());
        return false;
    }
    SDL_LockSurface(surf);
    for (int row = 0; row < m_h; ++row) {
        auto* dst = static_cast<uint8_t*>(surf->pixels) + size_t(row) * size_t(surf->pitch);
        std::memcpy(dst, &m_pixels[size_t(m_h - 1 - row) * size_t(m_w)], size_t(m_w) * 4);
    }
    SDL_UnlockSurface(surf);

    VectorStream stream{&out};
    SDL_RWops* rw = SDL_AllocRW();
    bool ok = false;
    if (rw) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->size = vsSize;
        rw->seek = vsSeek;
        rw->read = vsRead;
        rw->write = vsWrite;
        rw->close = vsClose;
        rw->hidden.unknown.data1 = &stream;
        ok = IMG_SavePNG_RW(surf, rw, 1) == 0;
    }
    SDL_FreeSurface(surf);
    if (!ok) {
        Log::line("Cannot encode PNG \"" + name + "\": " + IMG_GetError());
        out.clear();
    }
    return ok;
}

bool Texture::savePng(const std::string& file) const {
    std::vector<uint8_t> bytes;
    if (!encodePng(bytes)) return false;
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "wb");
    if (!rw) {
        Log::line("Cannot write PNG " + file + ": " + SDL_GetError());
        return false;
    }
    bool ok = SDL_RWwrite(rw, bytes.data(), 1, bytes.size()) == bytes.size();
    ok = SDL_RWclose(rw) == 0 && ok;
    if (!ok) Log::line("Cannot write PNG " + file + ": " + SDL_GetError());
    return ok;
}

}  // namespace zentle
