// PNG decode through libpng, with the limits of png_image.h; encode through SDL_image. No window
// is needed: SDL_image only wants its PNG support initialised, which is done on first use.
#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <mutex>

#include "platform/log.h"
#include "platform/png_image.h"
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

// A position past the end is accepted, and the resize in vsWrite() fills the gap with zeros once
// something is written there. A negative one is refused and leaves pos unchanged.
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
    // Grows only when the write passes the end, so writing after a seek back overwrites in place:
    // with 100 bytes and pos 8, 4 bytes leave the size at 100.
    if (s->pos + n > s->out->size()) s->out->resize(s->pos + n);
    if (n) std::memcpy(s->out->data() + s->pos, ptr, n);
    s->pos += n;
    return num;
}

// Frees only the SDL_RWops; the VectorStream is a local of encodePng() and the byte vector belongs
// to its caller.
int vsClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// ---- Decoding

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos;
    std::string error;
};

// libpng does not allow its error handler to return, so this jumps to the setjmp in
// decodeWithLibpng(). The first message is copied into the Reader, which outlives the jump.
void onPngError(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reader*>(png_get_error_ptr(png));
    if (r && r->error.empty()) r->error = message ? message : "unknown error";
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap, as pos + n could. png_error() does
    // not return, so the copy runs only when enough bytes are left.
    if (n > r->size - r->pos) png_error(png, "the file ends early");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The size the header claims, read straight from the bytes before libpng sees them.
bool checkHeader(const uint8_t* data, size_t size, std::string* error) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        *error = "not a PNG file (no PNG signature)";
        return false;
    }
    // At least 29 bytes are needed: 8 of signature, 8 for the chunk's length and type, and 13 of
    // IHDR data. That puts the width at offset 16 and the height at 20.
    if (size < 8 + 8 + 13 || std::memcmp(data + 12, "IHDR", 4) != 0 || bigEndian32(data + 8) != 13) {
        *error = "the PNG header (IHDR) is missing or damaged";
        return false;
    }
    const uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide) {
        *error = "the picture claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels (at most " +
                 std::to_string(kMaxPngSide) + " x " + std::to_string(kMaxPngSide) + " are read)";
        return false;
    }
    // Every chunk must fit in the file, and only the picture data may be large: libpng would
    // take memory for (and read) whatever length a chunk claims.
    for (size_t pos = 8; pos + 8 <= size;) {
        const uint32_t length = bigEndian32(data + pos);
        const std::string type(reinterpret_cast<const char*>(data + pos + 4), 4);
        bool printable = true;
        // A damaged type can hold any bytes, so only one made of letters goes into the error text.
        for (char c : type) printable = printable && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
        const std::string name = printable ? type : std::string("unnamed");
        // Subtracting from size avoids a wrap when length is near 4 GB. The 4 bytes asked for
        // beyond the data are the CRC: with size 100 and pos 33, 59 bytes remain, so a length of
        // 55 fits and 56 does not.
        if (length > size - pos - 8 || size - pos - 8 - length < 4) {
            *error = "the " + name + " chunk claims " + std::to_string(length) + " bytes, more than the file holds";
            return false;
        }
        if (type != "IDAT" && length > kMaxPngChunk) {
            *error = "the " + name + " chunk holds " + std::to_string(length) + " bytes (at most " +
                     std::to_string(kMaxPngChunk) + " are read)";
            return false;
        }
        if (type == "IEND") break;
        // Length, type and CRC take 4 bytes each, hence 12: from IHDR at 8 with 13 bytes of data
        // the next chunk is at 33.
        pos += 12 + size_t(length);
    }
    return true;
}

// Everything libpng may jump out of lives here, with no C++ object made after setjmp.
bool decodeWithLibpng(Reader& reader, PngPixels& out, std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onPngError, onPngWarning);
    if (!png) {
        reader.error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        reader.error = "out of memory";
        return false;
    }
    // A libpng error comes back here with a non-zero value. The jump runs no destructors, so the
    // buffers belong to the caller and come in by reference; png and info are set before this
    // point and left alone while a jump can still happen, which keeps their values defined.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, readBytes);
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_set_chunk_malloc_max(png, kMaxPngChunk);
    png_set_chunk_cache_max(png, 256);
    png_read_info(png, info);

    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    png_set_expand(png);  // palette and small greys to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);  // no effect when there is alpha already
    png_set_interlace_handling(png);
    // The row size reflects the conversions above only after this call, so the check that follows
    // tests the final RGBA layout.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected pixel layout");

    out.width = int(w);
    out.height = int(h);
    out.rgba.resize(size_t(w) * size_t(h) * 4);
    rows.resize(h);
    // The pointers lead into one block, so out.rgba must not be resized from here on. Row 2 of a
    // picture 100 wide starts at byte 800.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.rgba.data() + size_t(y) * size_t(w) * 4;
    png_read_image(png, rows.data());
    // Chunks after the pixels carry nothing the game uses; they are not read.
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool decodePngRgba(const uint8_t* data, size_t size, PngPixels& out, std::string* error) {
    out = {};
    std::string why;
    if (!data || size == 0) {
        why = "the file is empty";
    } else if (checkHeader(data, size, &why)) {
        Reader reader{data, size, 0, {}};
        std::vector<png_bytep> rows;
        if (decodeWithLibpng(reader, out, rows)) return true;
        why = reader.error.empty() ? "cannot be decoded" : reader.error;
    }
    // A jump in the middle of the picture leaves out sized and partly filled, so it is emptied
    // again.
    out = {};
    if (error) *error = why;
    return false;
}

std::shared_ptr<Texture> Texture::decodePng(const uint8_t* data, size_t size, const std::string& nameForErrors) {
    PngPixels png;
    std::string why;
    if (!decodePngRgba(data, size, png, &why)) {
        Log::line("Cannot decode PNG " + nameForErrors + ": " + why + ".");
        return nullptr;
    }
    auto t = Texture::create(png.width, png.height);
    std::vector<Color32> px(size_t(png.width) * size_t(png.height));
    // Textures run bottom row first.
    for (int row = 0; row < png.height; ++row)
        std::memcpy(&px[size_t(png.height - 1 - row) * size_t(png.width)], &png.rgba[size_t(row) * size_t(png.width) * 4],
                    size_t(png.width) * 4);
    // This marks the pixels as kept and changed; Texture::load() resets both so that a cached
    // picture can be released after its upload.
    t->setPixels(px);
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
    // Not keepPixels(): encoding a picture does not stop its pixels from being let go later.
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
        // SDL may pad its rows, so the target is found through pitch rather than m_w * 4. Source
        // rows are taken from the last to the first, since PNG starts at the top.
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
        // The last argument makes SDL_image close the stream, which runs vsClose() and frees rw,
        // so rw must not be used afterwards.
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
    // The close stands first so that it also runs after a short write; buffered bytes can still
    // fail to reach the file at that point.
    ok = SDL_RWclose(rw) == 0 && ok;
    if (!ok) Log::line("Cannot write PNG " + file + ": " + SDL_GetError());
    return ok;
}

}  // namespace zentle
