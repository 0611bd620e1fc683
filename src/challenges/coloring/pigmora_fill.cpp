// The canvas's flood fills and the lock mask: a region of four-neighbour pixels grown one span of
// a row at a time. A span is found by walking left and right along its row; the rows above and
// below are then searched only where they touch it, so a pixel is tested about once and written
// once. The buffers the walk needs (its span stack, its visited marks) live as long as the canvas.
#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "challenges/coloring/pigmora.h"

namespace zentle {

static_assert(std::endian::native == std::endian::little, "pixels are read as one little-endian word");

namespace {

uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
uint32_t pack(Color32 c) {
    return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16 |
           static_cast<uint32_t>(c.a) << 24;
}

// Whether a fill or a lock mask may start on colour s.
bool mayStart(Color32 s, Color32 paint, bool canDrawOnBlack) {
    if (s == paint) return false;
    if (s.a != 0 && s.r == 0 && s.g == 0 && s.b == 0 && !canDrawOnBlack) return false;
    return true;
}

// The pixel tests of the fills. Each answers for one pixel and, four pixels at a time, as four
// bits (bit k: pixel k passes); `px` points at the first pixel's four bytes.
// Each channel within t of the same channel of s.
struct Near {
    int s0, s1, s2, s3, t;
#if defined(__SSE2__)
    __m128i sv, tv;
#endif
    Near(uint32_t s, int tolerance)
        : s0(static_cast<int>(s & 255)), s1(static_cast<int>(s >> 8 & 255)), s2(static_cast<int>(s >> 16 & 255)),
          s3(static_cast<int>(s >> 24)), t(tolerance) {
#if defined(__SSE2__)
        sv = _mm_set1_epi32(static_cast<int>(s));
        tv = _mm_set1_epi8(static_cast<char>(static_cast<uint8_t>(std::clamp(tolerance, 0, 255))));
#endif
    }
    bool operator()(uint32_t v) const {
        // 0 or 1, so the four answers combine without branches.
        const auto off = [this](int c, int sc) -> unsigned { return static_cast<unsigned>(c - sc + t) > static_cast<unsigned>(2 * t); };
        if (t < 0) return false;
        return !(off(static_cast<int>(v & 255), s0) | off(static_cast<int>(v >> 8 & 255), s1) |
                 off(static_cast<int>(v >> 16 & 255), s2) | off(static_cast<int>(v >> 24), s3));
    }
#if defined(__SSE2__)
    // Four pixels' answers as four lanes of all ones or all zeros.
    __m128i lanes(const uint8_t* px) const {
        if (t < 0) return _mm_setzero_si128();
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
        const __m128i d = _mm_or_si128(_mm_subs_epu8(v, sv), _mm_subs_epu8(sv, v));  // |v - s| per byte
        const __m128i ok = _mm_cmpeq_epi8(_mm_min_epu8(d, tv), d);                    // <= t
        return _mm_cmpeq_epi32(ok, _mm_set1_epi32(-1));
    }
#endif
    unsigned four(const uint8_t* px) const {
#if defined(__SSE2__)
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(lanes(px))));
#else
        unsigned bits = 0;
        for (int k = 0; k < 4; ++k) bits |= static_cast<unsigned>((*this)(load32(px + 4 * k))) << k;
        return bits;
#endif
    }
};

struct Equal {
    uint32_t s;
    bool operator()(uint32_t v) const { return v == s; }
#if defined(__SSE2__)
    __m128i lanes(const uint8_t* px) const {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
        return _mm_cmpeq_epi32(v, _mm_set1_epi32(static_cast<int>(s)));
    }
#endif
    unsigned four(const uint8_t* px) const {
#if defined(__SSE2__)
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(lanes(px))));
#else
        unsigned bits = 0;
        for (int k = 0; k < 4; ++k) bits |= static_cast<unsigned>(load32(px + 4 * k) == s) << k;
        return bits;
#endif
    }
};

// Four visited marks as four bits (bit k: mark k equals `mark`).
[[maybe_unused]] unsigned marked4(const uint8_t* marks, uint8_t mark) {
    uint32_t m;
    std::memcpy(&m, marks, 4);
    const uint32_t x = m ^ (0x01010101u * mark);  // a zero byte where marked
    return (x & 0xFFu ? 0u : 1u) | (x & 0xFF00u ? 0u : 2u) | (x & 0xFF0000u ? 0u : 4u) | (x & 0xFF000000u ? 0u : 8u);
}

// A pixel test over a source buffer, optionally skipping the pixels that carry this fill's mark.
template <class Same>
struct Tester {
    const uint8_t* source;
    Same same;
    const uint8_t* marks;  // null: no marks
    uint8_t mark;
    bool one(size_t i) const { return (!marks || marks[i] != mark) && same(load32(source + i * 4)); }
    unsigned sixteen(size_t i) const {
#if defined(__SSE2__)
        const uint8_t* px = source + i * 4;
        auto bits4 = [&](int k) {
            return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(same.lanes(px + 16 * k)))) << (4 * k);
        };
        unsigned bits = bits4(0) | bits4(1) | bits4(2) | bits4(3);
        if (marks) {
            const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(marks + i));
            bits &= ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_set1_epi8(static_cast<char>(mark)))));
        }
        return bits & 0xFFFFu;
#else
        return four(i) | four(i + 4) << 4 | four(i + 8) << 8 | four(i + 12) << 12;
#endif
    }
    unsigned four(size_t i) const {
#if defined(__SSE2__)
        __m128i v = same.lanes(source + i * 4);
        if (marks) {
            uint32_t m;
            std::memcpy(&m, marks + i, 4);
            __m128i e = _mm_cmpeq_epi8(_mm_cvtsi32_si128(static_cast<int>(m)), _mm_set1_epi8(static_cast<char>(mark)));
            e = _mm_unpacklo_epi8(e, e);
            e = _mm_unpacklo_epi16(e, e);  // one mark a lane
            v = _mm_andnot_si128(e, v);
        }
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(v)));
#else
        const unsigned bits = same.four(source + i * 4);
        return marks ? bits & ~marked4(marks + i, mark) & 0xFu : bits;
#endif
    }
};

// The outline's answers kept in a plane of bytes: 0 where the test fails; elsewhere the mark of
// the fill that took the pixel last (1: none yet).
struct PlaneTester {
    const uint8_t* plane;
    uint8_t mark;
    bool one(size_t i) const { return plane[i] != 0 && plane[i] != mark; }
    unsigned four(size_t i) const {
        unsigned bits = 0;
        for (int k = 0; k < 4; ++k) bits |= static_cast<unsigned>(one(i + k)) << k;
        return bits;
    }
    unsigned sixteen(size_t i) const {
#if defined(__SSE2__)
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + i));
        const __m128i no = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_setzero_si128()), _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(mark))));
        return ~static_cast<unsigned>(_mm_movemask_epi8(no)) & 0xFFFFu;
#else
        return four(i) | four(i + 4) << 4 | four(i + 8) << 8 | four(i + 12) << 12;
#endif
    }
};

// A lock mask's test: not yet marked 1, and the colour test.
template <class Same>
struct LockTester {
    const uint8_t* source;
    Same same;
    const uint8_t* lock;
    bool one(size_t i) const { return lock[i] == 0 && same(load32(source + i * 4)); }
    unsigned four(size_t i) const {
        unsigned bits = 0;
        for (int k = 0; k < 4; ++k) bits |= static_cast<unsigned>(one(i + k)) << k;
        return bits;
    }
    unsigned sixteen(size_t i) const { return four(i) | four(i + 4) << 4 | four(i + 8) << 8 | four(i + 12) << 12; }
};

// The first x in [x, end) whose pixel fails the test (end when none).
template <class T>
int runRight(const T& t, size_t base, int x, int end) {
    for (; x + 16 <= end; x += 16) {  // most of a region's row passes: sixteen at a time
        const unsigned bits = t.sixteen(base + x);
        if (bits != 0xFFFFu) return x + std::countr_zero(~bits);
    }
    for (; x + 4 <= end; x += 4) {
        const unsigned bits = t.four(base + x);
        if (bits != 0xFu) return x + std::countr_zero(~bits);
    }
    for (; x < end; ++x)
        if (!t.one(base + x)) return x;
    return end;
}
// The last x in [0, x] whose pixel fails the test (-1 when none).
template <class T>
int runLeft(const T& t, size_t base, int x) {
    for (; x >= 3; x -= 4) {
        const unsigned fails = ~t.four(base + x - 3) & 0xFu;
        if (fails) return x - 3 + (31 - std::countl_zero(fails));
    }
    for (; x >= 0; --x)
        if (!t.one(base + x)) return x;
    return -1;
}
// The first x in [x, last] whose pixel passes (last + 1 when none).
template <class T>
int nextPassing(const T& t, size_t base, int x, int last) {
    for (; x + 15 <= last; x += 16) {
        const unsigned bits = t.sixteen(base + x);
        if (bits) return x + std::countr_zero(bits);
    }
    for (; x + 3 <= last; x += 4) {
        const unsigned bits = t.four(base + x);
        if (bits) return x + std::countr_zero(bits);
    }
    for (; x <= last; ++x)
        if (t.one(base + x)) return x;
    return last + 1;
}

}  // namespace

// Grows the region of (x, y) through the pixels that pass the test (by pixel index) and hands
// every span of it to `take` (row, first x, last x) as soon as it is found; `take` must make
// the test fail for the span. A region of the start pixel alone is not taken: the start joins
// only when a neighbour of it does. Returns whether anything was taken, and its bounds.
template <class Test, class Take>
bool Pigmora::scanRegion(int x, int y, const Test& test, Take take, int bounds[4]) {
    const int w = texWidth, h = texHeight;
    auto inside = [&test](size_t i) { return test.one(i); };
    const size_t start = static_cast<size_t>(x) + static_cast<size_t>(w) * y;
    if (!inside(start)) return false;
    const bool neighbour = (y > 0 && inside(start - w)) || (x + 1 < w && inside(start + 1)) ||
                           (x > 0 && inside(start - 1)) || (y + 1 < h && inside(start + w));
    if (!neighbour) return false;
    bounds[0] = bounds[2] = x;
    bounds[1] = bounds[3] = y;
    auto& stack = m_spans;
    stack.clear();
    // A span (x0 .. x1 of row y) that is taken; row y + dy is to be searched along it.
    auto push = [&](int row, int x0, int x1, int dy) {
        if (row + dy >= 0 && row + dy < h) stack.push_back({row, x0, x1, dy});
    };
    auto takeSpan = [&](int row, int x0, int x1) {
        take(row, x0, x1);
        bounds[0] = std::min(bounds[0], x0), bounds[2] = std::max(bounds[2], x1);
        bounds[1] = std::min(bounds[1], row), bounds[3] = std::max(bounds[3], row);
    };
    push(y, x, x, 1);
    push(y + 1, x, x, -1);
    while (!stack.empty()) {
        const Span s = stack.back();
        stack.pop_back();
        const int row = s.y + s.dy, x1 = s.x0, x2 = s.x1, dy = s.dy;
        const size_t base = static_cast<size_t>(w) * row;
        int next = x1;  // the first x not yet searched is next + 1
        if (inside(base + x1)) {
            const int l = runLeft(test, base, x1 - 1) + 1, r = runRight(test, base, x1 + 1, w) - 1;
            takeSpan(row, l, r);
            if (l < x1) push(row, l, x1 - 1, -dy);  // it reaches back round the left
            push(row, l, r, dy);
            if (r > x2) push(row, x2 + 1, r, -dy);  // and round the right
            next = r + 1;
        }
        for (int cx = nextPassing(test, base, next + 1, x2); cx <= x2; cx = nextPassing(test, base, cx, x2)) {
            const int r = runRight(test, base, cx + 1, w) - 1;
            takeSpan(row, cx, r);
            push(row, cx, r, dy);
            if (r > x2) push(row, x2 + 1, r, -dy);
            cx = r + 2;
        }
    }
    return true;
}

uint8_t Pigmora::nextVisitMark() {
    const size_t n = static_cast<size_t>(texWidth) * texHeight;
    if (m_visit.size() != n) {
        m_visit.assign(n, 0);
        m_visitMark = 0;
    }
    if (++m_visitMark == 0) {  // every mark used: start the marks over
        std::fill(m_visit.begin(), m_visit.end(), 0);
        m_visitMark = 1;
    }
    return m_visitMark;
}

// Writes the fill's colour into x0 .. x1 of row y: the paint colour in one go, or through the
// crayon's or the glitter's texel at each pixel.
void Pigmora::fillSpan(int y, int x0, int x1) {
    uint8_t* out = &pixels[(static_cast<size_t>(x0) + static_cast<size_t>(texWidth) * y) * 4];
    const size_t len = static_cast<size_t>(x1 - x0 + 1);
    const uint32_t paint = pack(paintColor);
    const uint32_t rgb = paint & 0x00FFFFFFu;
    auto textured = [&](const std::vector<uint8_t>& tex, int tw, int th, auto colorOf, auto colorOf4) {
        const uint8_t* texRow = &tex[static_cast<size_t>(tw) * (y % th) * 4];
        size_t tx = static_cast<size_t>(x0 % tw);
        for (size_t left = len; left > 0;) {  // the texture row repeats: one run of it at a time
            const size_t run = std::min(left, static_cast<size_t>(tw) - tx);
            const uint8_t* t = texRow + tx * 4;
            size_t k = 0;
#if defined(__SSE2__)
            for (; k + 4 <= run; k += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 4),
                                 colorOf4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + k * 4))));
#else
            (void)colorOf4;
#endif
            for (; k < run; ++k) {
                const uint32_t v = colorOf(load32(t + k * 4));
                std::memcpy(out + k * 4, &v, 4);
            }
            out += run * 4, left -= run, tx = 0;
        }
    };
    if (useCrayonPattern && !crayonBrushBytes.empty() && crayonWidth > 0 && crayonHeight > 0) {
        textured(
            crayonBrushBytes, crayonWidth, crayonHeight, [rgb](uint32_t t) { return rgb | (t & 0xFF000000u); },
            [&](auto t4) {
#if defined(__SSE2__)
                return _mm_or_si128(_mm_and_si128(t4, _mm_set1_epi32(static_cast<int>(0xFF000000u))), _mm_set1_epi32(static_cast<int>(rgb)));
#else
                return t4;
#endif
            });
    } else if (useGlitterPattern && !glitterBrushBytes.empty() && glitterWidth > 0 && glitterHeight > 0) {
        textured(
            glitterBrushBytes, glitterWidth, glitterHeight,
            [rgb](uint32_t t) {
                const bool sparkle = (t & 0xFFu) == 0xFFu || (t & 0xFF00u) == 0xFF00u || (t & 0xFF0000u) == 0xFF0000u;
                return (sparkle ? 0x00FFFFFFu : rgb) | (t & 0xFF000000u);
            },
            [&](auto t4) {
#if defined(__SSE2__)
                // A texel with red, green or blue at 255 sparkles white.
                const __m128i full = _mm_and_si128(_mm_cmpeq_epi8(t4, _mm_set1_epi8(-1)), _mm_set1_epi32(0x00FFFFFF));
                const __m128i sparkle = _mm_xor_si128(_mm_cmpeq_epi32(full, _mm_setzero_si128()), _mm_set1_epi32(-1));
                const __m128i colour = _mm_or_si128(_mm_and_si128(sparkle, _mm_set1_epi32(0x00FFFFFF)),
                                                    _mm_andnot_si128(sparkle, _mm_set1_epi32(static_cast<int>(rgb))));
                return _mm_or_si128(colour, _mm_and_si128(t4, _mm_set1_epi32(static_cast<int>(0xFF000000u))));
#else
                return t4;
#endif
            });
    } else {
        size_t k = 0;
#if defined(__SSE2__)
        const __m128i four = _mm_set1_epi32(static_cast<int>(paint));
        for (; k + 4 <= len; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 4), four);
#endif
        for (; k < len; ++k) std::memcpy(out + k * 4, &paint, 4);
    }
}

bool Pigmora::solidFill() const {
    const bool crayon = useCrayonPattern && !crayonBrushBytes.empty() && crayonWidth > 0 && crayonHeight > 0;
    const bool glitter = useGlitterPattern && !glitterBrushBytes.empty() && glitterWidth > 0 && glitterHeight > 0;
    return !crayon && !glitter;
}

// The fill from (x, y) over the pixels of `source` that pass `same`. Where the source is the
// painting itself and the paint colour fails the test, painted pixels leave the region on their
// own; otherwise a mark per pixel keeps the walk from coming back.
template <class Same>
void Pigmora::fillFrom(int x, int y, const uint8_t* source, Same same) {
    settleRedo();
    if (source == pixels.data() && solidFill() && !same(pack(paintColor))) {
        int b[4];
        const bool painted =
            scanRegion(x, y, Tester<Same>{source, same, nullptr, 0}, [&](int row, int x0, int x1) { fillSpan(row, x0, x1); }, b);
        if (painted) markChanged(b[0], b[1], b[2], b[3]);
    } else {
        const uint8_t mark = nextVisitMark();
        fillMarking(x, y, Tester<Same>{source, same, m_visit.data(), mark}, m_visit.data(), mark);
    }
}

// The fill through a test whose pixels carry `mark` in `marks` once taken.
template <class Test>
void Pigmora::fillMarking(int x, int y, const Test& test, uint8_t* marks, uint8_t mark) {
    int b[4];
    const bool painted = scanRegion(
        x, y, test,
        [&](int row, int x0, int x1) {
            std::memset(marks + static_cast<size_t>(texWidth) * row + x0, mark, static_cast<size_t>(x1 - x0 + 1));
            fillSpan(row, x0, x1);
        },
        b);
    if (painted) markChanged(b[0], b[1], b[2], b[3]);
}

void Pigmora::FloodFill(int x, int y) {
    if (x < 0 || y < 0 || x >= texWidth || y >= texHeight) return;
    const Color32 s = pixelAt(x, y);
    if (!mayStart(s, paintColor, canDrawOnBlack)) return;
    fillFrom(x, y, pixels.data(), Equal{pack(s)});
}

void Pigmora::FloodFillWithTreshold(int x, int y) {
    if (x < 0 || y < 0 || x >= texWidth || y >= texHeight) return;
    const Color32 s = pixelAt(x, y);
    if (!mayStart(s, paintColor, canDrawOnBlack)) return;
    fillFrom(x, y, pixels.data(), Near(pack(s), paintThreshold));
}

// Notes which blocks of sixteen pixels of the outline are all one colour, that colour, and how
// many blocks from there on are all that same colour: most of an outline picture is plain paper
// or plain ink, so the outline fill's test is then worked out once for a whole run of blocks
// instead of for each of its pixels.
void Pigmora::summariseOutline() {
    const size_t blocks = static_cast<size_t>(texWidth) * texHeight / 16;
    m_blockColour.assign(blocks, 0);
    m_blockRun.assign(blocks, 0);
    if (maskPixels.size() < blocks * 64) return;
    const uint8_t* src = maskPixels.data();
    for (size_t b = 0; b < blocks; ++b) {
        const uint8_t* px = src + b * 64;
        const uint32_t first = load32(px);
        bool uniform = true;
#if defined(__SSE2__)
        const __m128i f = _mm_set1_epi32(static_cast<int>(first));
        __m128i eq = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px)), f);
        for (int k = 1; k < 4; ++k)
            eq = _mm_and_si128(eq, _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 16 * k)), f));
        uniform = _mm_movemask_epi8(eq) == 0xFFFF;
#else
        for (int k = 1; k < 16 && uniform; ++k) uniform = load32(px + 4 * k) == first;
#endif
        m_blockColour[b] = first;
        m_blockRun[b] = uniform ? 1 : 0;
    }
    for (size_t b = blocks; b-- > 1;)  // a run counts on through the plain blocks of its colour after it
        if (m_blockRun[b - 1] && m_blockRun[b] && m_blockColour[b] == m_blockColour[b - 1])
            m_blockRun[b - 1] = m_blockRun[b] + 1;
}

// A fill over the outline layer: the outline does not change between taps, so its test is worked
// out once for the whole picture (per start colour and tolerance) into a plane of bytes that the
// fills then also mark. Only for an outline given through setOutline; one written into
// maskPixels some other way is read as it is at every fill.
template <class Same>
void Pigmora::fillOverOutline(int x, int y, Same same, uint64_t key) {
    if (!m_outlineLoaded) {
        fillFrom(x, y, maskPixels.data(), same);
        return;
    }
    settleRedo();
    const size_t n = static_cast<size_t>(texWidth) * texHeight;
    if (m_plane.size() != n || m_planeKey != key || m_planeOutline != m_outlineVersion || m_planeMark == 255) {
        m_plane.resize(n);
        const uint8_t* src = maskPixels.data();
        const bool summarised = m_blockRun.size() == n / 16 && m_blockColour.size() == n / 16;
        size_t i = 0;
        while (i + 16 <= n) {
            uint8_t* out = &m_plane[i];
            if (summarised && m_blockRun[i / 16]) {  // one answer for a run of plain blocks
                const size_t run = m_blockRun[i / 16];
                std::memset(out, same(m_blockColour[i / 16]) ? 1 : 0, run * 16);
                i += run * 16;
                continue;
            }
            const uint8_t* px = src + i * 4;
#if defined(__SSE2__)
            // Sixteen answers packed into sixteen bytes of 0 or 1.
            const __m128i lo = _mm_packs_epi32(same.lanes(px), same.lanes(px + 16));
            const __m128i hi = _mm_packs_epi32(same.lanes(px + 32), same.lanes(px + 48));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_and_si128(_mm_packs_epi16(lo, hi), _mm_set1_epi8(1)));
#else
            for (int k = 0; k < 16; k += 4) {
                const unsigned bits = same.four(px + 4 * k);
                for (int j = 0; j < 4; ++j) out[k + j] = static_cast<uint8_t>(bits >> j & 1u);
            }
#endif
            i += 16;
        }
        for (; i < n; ++i) m_plane[i] = same(load32(src + i * 4)) ? 1 : 0;
        m_planeKey = key;
        m_planeOutline = m_outlineVersion;
        m_planeMark = 1;
    }
    const uint8_t mark = ++m_planeMark;
    fillMarking(x, y, PlaneTester{m_plane.data(), mark}, m_plane.data(), mark);
}

// The outline's colour under (x, y), when an outline fill may start there.
bool Pigmora::outlineStart(int x, int y, uint32_t& s) const {
    if (x < 0 || y < 0 || x >= texWidth || y >= texHeight || maskPixels.size() != pixels.size()) return false;
    s = load32(&maskPixels[(static_cast<size_t>(x) + static_cast<size_t>(texWidth) * y) * 4]);
    const Color32 c{static_cast<uint8_t>(s), static_cast<uint8_t>(s >> 8), static_cast<uint8_t>(s >> 16), static_cast<uint8_t>(s >> 24)};
    return mayStart(c, paintColor, canDrawOnBlack);
}

void Pigmora::FloodFillMaskOnly(int x, int y) {
    uint32_t s;
    if (outlineStart(x, y, s)) fillOverOutline(x, y, Equal{s}, s);
}

void Pigmora::FloodFillMaskOnlyWithThreshold(int x, int y) {
    uint32_t s;
    if (outlineStart(x, y, s))
        fillOverOutline(x, y, Near(s, paintThreshold), uint64_t{1} << 63 | static_cast<uint64_t>(static_cast<uint32_t>(paintThreshold)) << 32 | s);
}

void Pigmora::fillAt(int x, int y) {
    if (useMaskLayerOnly) {
        if (useThreshold) FloodFillMaskOnlyWithThreshold(x, y);
        else FloodFillMaskOnly(x, y);
    } else {
        if (useThreshold) FloodFillWithTreshold(x, y);
        else FloodFill(x, y);
    }
}

// The region a brush stroke stays in: marked 1, everything else 0.
void Pigmora::CreateAreaLockMask(int x, int y) {
    const size_t n = static_cast<size_t>(texWidth) * texHeight;
    lockMaskPixels.assign(n, 0);
    if (x < 0 || y < 0 || x >= texWidth || y >= texHeight) return;
    const std::vector<uint8_t>& source = useMaskLayerOnly && maskPixels.size() == pixels.size() ? maskPixels : pixels;
    if (source.size() < n * 4) return;
    const uint32_t s = load32(&source[(static_cast<size_t>(x) + static_cast<size_t>(texWidth) * y) * 4]);
    const Color32 sc{static_cast<uint8_t>(s), static_cast<uint8_t>(s >> 8), static_cast<uint8_t>(s >> 16), static_cast<uint8_t>(s >> 24)};
    if (!mayStart(sc, paintColor, canDrawOnBlack)) return;
    uint8_t* lock = lockMaskPixels.data();
    const uint8_t* src = source.data();
    int b[4];
    auto grow = [&](auto same) {
        scanRegion(
            x, y, LockTester<decltype(same)>{src, same, lock},
            [&](int row, int x0, int x1) {
                std::memset(lock + static_cast<size_t>(texWidth) * row + x0, 1, static_cast<size_t>(x1 - x0 + 1));
            },
            b);
    };
    if (useThreshold) {
        grow(Near(s, paintThreshold));
    } else if (useMaskLayerOnly) {
        grow(Equal{s});
    } else {
        // The start colour or the paint colour, channel by channel: a stroke goes on over its own paint.
        const uint32_t paint = pack(paintColor);
        grow([s, paint](uint32_t v) {
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t c = v >> shift & 255;
                if (c != (s >> shift & 255) && c != (paint >> shift & 255)) return false;
            }
            return true;
        });
    }
}

}  // namespace zentle
