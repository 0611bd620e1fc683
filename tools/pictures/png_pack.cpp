/*
 * Packs an RGBA picture into a complete PNG in memory by trying the alternatives and measuring
 * them. packPng has layouts() rewrite the pixels as raw rows in the forms they permit, passes each
 * through filtered() with six filter choices, and ranks the results by their size after a quick
 * compression. The front runner is compressed again at the strongest level, and assemble() wraps
 * it in the signature and chunks. A form the pixels do not permit yields no layout, so the result
 * then stays empty.
 */
#include "png_pack.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace zentle::pictures {

namespace {

// Candidates are ranked at a quick level; the best is compressed again at the strongest (a second
// finalist would win 12 KB over all the pictures for 60 % more time).
constexpr int kQuickLevel = 6;
constexpr int kBestLevel = 12;
constexpr size_t kFinalists = 1;
constexpr size_t kIdatChunk = 1u << 18;  // the picture data is written in chunks of 256 KB

// The running CRC goes in first: 0 starts a new one, an earlier result continues it.
uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) { return libdeflate_crc32(crc, data, n); }

// Big-endian, as PNG stores its integers: 258 becomes 0, 0, 1, 2.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// `type` must hold four characters. The length counts the data alone, while the CRC covers type
// and data but not the length.
void chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t n) {
    put32(out, uint32_t(n));
    // An index rather than a pointer, because the inserts below may move the vector's storage.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (n) out.insert(out.end(), data, data + n);
    put32(out, crc32(out.data() + start, n + 4));
}

// Owns one libdeflate compressor, reused for many buffers. Copying is deleted because two owners
// would free the same compressor.
struct Deflater {
    libdeflate_compressor* c;
    explicit Deflater(int level) : c(libdeflate_alloc_compressor(level)) {
        if (!c) std::abort();
    }
    ~Deflater() { libdeflate_free_compressor(c); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    std::vector<uint8_t> zlib(const std::vector<uint8_t>& in) const {
        // With room for the worst case, compression cannot fail for lack of space, so n is the
        // real length.
        std::vector<uint8_t> out(libdeflate_zlib_compress_bound(c, in.size()));
        const size_t n = libdeflate_zlib_compress(c, in.data(), in.size(), out.data(), out.size());
        out.resize(n);
        return out;
    }
};

// Picks whichever of left (a), above (b) and upper left (c) lies nearest to a + b - c. With 10, 20
// and 12 the estimate is 18, the distances are 8, 2 and 6, and 20 is chosen. Ties must go to a,
// then b, since the decoder repeats this choice.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row filtered by `type` (1 to 4) into out (without the filter byte).
void filterRow(int type, const uint8_t* row, const uint8_t* prev, size_t n, size_t bpp, uint8_t* out) {
    for (size_t i = 0; i < n; ++i) {
        // Neighbours outside the picture count as 0. Stepping back bpp bytes compares a channel
        // with the same channel of the previous pixel.
        const int a = i >= bpp ? row[i - bpp] : 0, b = prev ? prev[i] : 0, c = i >= bpp && prev ? prev[i - bpp] : 0;
        int pred = 0;
        switch (type) {
            case 1: pred = a; break;
            case 2: pred = b; break;
            case 3: pred = (a + b) / 2; break;
            case 4: pred = paeth(a, b, c); break;
            default: break;
        }
        // Wraps modulo 256, which the decoder's addition undoes: 3 - 5 is stored as 254, and 254 +
        // 5 gives 3 again.
        out[i] = uint8_t(row[i] - pred);
    }
}

// The filtered picture data: every row with `type` (0 to 4), or with -1 the type whose bytes,
// read as signed, sum the least (the usual choice of PNG encoders).
std::vector<uint8_t> filtered(const std::vector<uint8_t>& raw, size_t rowBytes, size_t rows, size_t bpp, int type) {
    std::vector<uint8_t> out;
    out.reserve(rows * (rowBytes + 1));
    std::vector<uint8_t> tmp(rowBytes), best(rowBytes);
    for (size_t y = 0; y < rows; ++y) {
        const uint8_t* row = &raw[y * rowBytes];
        // Prediction works from the unfiltered row above, which is what a decoder has restored by
        // then.
        const uint8_t* prev = y ? &raw[(y - 1) * rowBytes] : nullptr;
        int chosen = type;
        if (type == 0) {
            best.assign(row, row + rowBytes);
        } else if (type > 0) {
            filterRow(type, row, prev, rowBytes, bpp, best.data());
        } else {
            uint64_t bestSum = UINT64_MAX;
            for (int t = 0; t <= 4; ++t) {
                if (t == 0) tmp.assign(row, row + rowBytes);
                else filterRow(t, row, prev, rowBytes, bpp, tmp.data());
                uint64_t sum = 0;
                // 254 stands for -2 and so adds 2.
                for (uint8_t v : tmp) sum += uint64_t(v < 128 ? v : 256 - v);
                // Type 0 always beats the initial maximum, so `best` is filled for every row; on a
                // tie the lower type stays.
                if (sum < bestSum) {
                    bestSum = sum;
                    chosen = t;
                    // The swap leaves stale bytes in tmp, which the next type overwrites
                    // completely.
                    best.swap(tmp);
                }
            }
        }
        out.push_back(uint8_t(chosen));
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

struct Layout {
    PngForm form;
    int bits;
    uint8_t colourType;
    std::vector<uint8_t> raw;  // unfiltered rows
    // bpp is the filters' distance in whole bytes, so it stays 1 even when several palette pixels
    // share a byte.
    size_t rowBytes = 0, bpp = 1;
    std::vector<uint8_t> plte, trns;
};

std::vector<uint8_t> assemble(const Rgba& p, const Layout& l, const std::vector<uint8_t>& zdata) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(p.w));
    put32(ihdr, uint32_t(p.h));
    ihdr.push_back(uint8_t(l.bits));
    ihdr.push_back(l.colourType);
    ihdr.push_back(0);  // deflate
    ihdr.push_back(0);  // adaptive filtering
    ihdr.push_back(0);  // not interlaced
    chunk(out, "IHDR", ihdr.data(), ihdr.size());
    if (!l.plte.empty()) chunk(out, "PLTE", l.plte.data(), l.plte.size());
    if (!l.trns.empty()) chunk(out, "tRNS", l.trns.data(), l.trns.size());
    // Readers join the IDAT chunks into one zlib stream, so the cuts may fall anywhere: 600000
    // bytes become 262144, 262144 and 75712.
    for (size_t pos = 0; pos < zdata.size() || pos == 0; pos += kIdatChunk) {
        chunk(out, "IDAT", zdata.data() + pos, std::min(kIdatChunk, zdata.size() - pos));
        if (zdata.empty()) break;
    }
    chunk(out, "IEND", nullptr, 0);
    return out;
}

std::vector<Layout> layouts(const Rgba& p, PngForm only) {
    const size_t n = size_t(p.w) * size_t(p.h);
    bool grey = true, opaque = true;
    std::map<uint32_t, size_t> counts;  // RGBA as a big-endian number -> pixels
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* c = &p.px[i * 4];
        grey = grey && c[0] == c[1] && c[1] == c[2];
        opaque = opaque && c[3] == 255;
        // Counting stops once a 257th colour is in the map, which bounds its size and already
        // rules the palette out. With 256 or fewer, every pixel has been counted.
        if (counts.size() <= 256)
            ++counts[(uint32_t(c[0]) << 24) | (uint32_t(c[1]) << 16) | (uint32_t(c[2]) << 8) | c[3]];
    }
    const size_t w = size_t(p.w), h = size_t(p.h);
    std::vector<Layout> out;
    auto wanted = [&](PngForm f) { return only == PngForm::Any || only == f; };

    if (counts.size() <= 256 && wanted(PngForm::Palette)) {
        // Translucent entries first, so tRNS stops at the last of them; the commonest first within.
        std::vector<std::pair<uint32_t, size_t>> order(counts.begin(), counts.end());
        // Equal counts keep the map's ascending colour order, so the same pixels give the same
        // palette.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            const bool at = (a.first & 0xFF) != 0xFF, bt = (b.first & 0xFF) != 0xFF;
            if (at != bt) return at;
            return a.second > b.second;
        });
        std::map<uint32_t, uint8_t> index;
        Layout l{PngForm::Palette, 8, 3, {}, 0, 1, {}, {}};
        for (size_t k = 0; k < order.size(); ++k) {
            const uint32_t v = order[k].first;
            index[v] = uint8_t(k);
            l.plte.push_back(uint8_t(v >> 24));
            l.plte.push_back(uint8_t(v >> 16));
            l.plte.push_back(uint8_t(v >> 8));
            // tRNS has no indices: its nth byte belongs to the nth palette entry. This works only
            // because the translucent entries come first.
            if ((v & 0xFF) != 0xFF) l.trns.push_back(uint8_t(v & 0xFF));
        }
        const int bits = order.size() <= 2 ? 1 : order.size() <= 4 ? 2 : order.size() <= 16 ? 4 : 8;
        l.bits = bits;
        // Rows start on a byte boundary: 5 pixels of 2 bits take 10 bits, so 2 bytes.
        l.rowBytes = (w * size_t(bits) + 7) / 8;
        // Must start zeroed, since the indices are ORed in.
        l.raw.assign(l.rowBytes * h, 0);
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x) {
                const uint8_t* c = &p.px[(y * w + x) * 4];
                const uint8_t k =
                    index[(uint32_t(c[0]) << 24) | (uint32_t(c[1]) << 16) | (uint32_t(c[2]) << 8) | c[3]];
                const size_t bit = x * size_t(bits);
                // The leftmost pixel takes the highest bits: at 2 bits, pixel 1 is shifted left by
                // 4. Since the depth divides 8, no index straddles two bytes.
                l.raw[y * l.rowBytes + bit / 8] |= uint8_t(k << (8 - bits - int(bit % 8)));
            }
        out.push_back(std::move(l));
    }
    // Copies the listed channels of each pixel in order. At one byte per channel, their number is
    // also bpp.
    auto channels = [&](PngForm f, uint8_t type, std::initializer_list<int> take) {
        Layout l{f, 8, type, {}, 0, take.size(), {}, {}};
        l.rowBytes = w * take.size();
        l.raw.reserve(l.rowBytes * h);
        for (size_t i = 0; i < n; ++i)
            for (int c : take) l.raw.push_back(p.px[i * 4 + size_t(c)]);
        out.push_back(std::move(l));
    };
    if (grey && opaque && wanted(PngForm::Grey)) channels(PngForm::Grey, 0, {0});
    if (grey && wanted(PngForm::GreyAlpha)) channels(PngForm::GreyAlpha, 4, {0, 3});
    if (opaque && wanted(PngForm::Rgb)) channels(PngForm::Rgb, 2, {0, 1, 2});
    if (wanted(PngForm::RgbaForm)) channels(PngForm::RgbaForm, 6, {0, 1, 2, 3});
    return out;
}

}  // namespace

std::string formName(PngForm form, int bits) {
    switch (form) {
        case PngForm::Palette: return "palette " + std::to_string(bits) + "-bit";
        case PngForm::Grey: return "grey";
        case PngForm::GreyAlpha: return "grey+alpha";
        case PngForm::Rgb: return "rgb";
        case PngForm::RgbaForm: return "rgba";
        case PngForm::Any: break;
    }
    return "png";
}

Packed packPng(const Rgba& picture, PngForm only) {
    Packed best;
    // The signs are tested before the casts, as a negative size would turn into a huge one. The
    // length check lets layouts() index the pixels without further tests.
    if (picture.w <= 0 || picture.h <= 0 || picture.px.size() != size_t(picture.w) * size_t(picture.h) * 4)
        return best;
    struct Candidate {
        // Points into `forms`, which must outlive the candidates and not be resized.
        const Layout* layout;
        std::vector<uint8_t> data;  // filtered rows
        // Counts the compressed rows alone, without PLTE, tRNS or chunk headers.
        size_t quick;
    };
    const Deflater quick(kQuickLevel);
    const std::vector<Layout> forms = layouts(picture, only);
    std::vector<Candidate> candidates;
    for (const Layout& l : forms)
        for (int type = -1; type <= 4; ++type) {
            // Up to 30 candidates: an opaque grey picture has all five layouts, each with six
            // filter choices.
            Candidate c{&l, filtered(l.raw, l.rowBytes, size_t(picture.h), l.bpp, type), 0};
            c.quick = quick.zlib(c.data).size();
            candidates.push_back(std::move(c));
        }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.quick < b.quick; });
    const Deflater strong(kBestLevel);
    for (size_t k = 0; k < candidates.size() && k < kFinalists; ++k) {
        const Candidate& c = candidates[k];
        std::vector<uint8_t> bytes = assemble(picture, *c.layout, strong.zlib(c.data));
        // Finalists are compared by whole file size, palette included.
        if (best.bytes.empty() || bytes.size() < best.bytes.size()) {
            best.bytes = std::move(bytes);
            best.form = c.layout->form;
            best.bits = c.layout->bits;
        }
    }
    return best;
}

}  // namespace zentle::pictures
