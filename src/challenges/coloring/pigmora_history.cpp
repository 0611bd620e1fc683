// The canvas's undo history, clearing, the finished picture and saved works.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "challenges/coloring/pigmora.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/device.h"

namespace zentle {

namespace {
// The encoded picture is a list of blocks, each led by one header word. The top bit marks a run,
// and the low 31 bits hold the pixel count. A run has a single pixel word after its header, a
// literal block has as many pixel words as its count.
constexpr uint32_t kRun = 0x80000000u;
// The longest count that fits below the run bit. A longer block would set that bit and be read
// back as the other kind.
constexpr size_t kMaxBlock = 0x7FFFFFFFu;
}  // namespace

// Packs the RGBA bytes into runs and literal blocks that restoreInto reads back. The pixels A A A
// A B C C become the six words 0x80000004, A, 3, B, C, C: a run of four, then a literal block of
// three, since two equal pixels are too few for a run.
PixelSnapshot::PixelSnapshot(const std::vector<uint8_t>& rgba) : m_pixels(rgba.size() / 4) {
    // Encoded into a buffer kept between snapshots, then stored at its exact size.
    static thread_local std::vector<uint32_t> words;
    // Clearing keeps the capacity, so later snapshots on the same thread seldom allocate here.
    words.clear();
    const uint8_t* bytes = rgba.data();
    const size_t n = m_pixels;
    auto at = [bytes](size_t i) {
        uint32_t v;
        std::memcpy(&v, bytes + i * 4, 4);
        return v;
    };
    // The end of the run of pixels equal to pixel i, two at a time where it can.
    auto runEnd = [&](size_t i) {
        const uint32_t v = at(i);
        const uint64_t vv = static_cast<uint64_t>(v) << 32 | v;
        // The scan stops at the end of the picture or at the largest count a header can hold,
        // whichever comes first.
        const size_t limit = std::min(n, i + kMaxBlock);
        size_t j = i + 1;
#if defined(__SSE2__)
        const __m128i four = _mm_set1_epi32(static_cast<int>(v));
        while (j + 8 <= limit) {  // flat paint and paper: eight pixels a step
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + j * 4));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + j * 4 + 16));
            // The mask has 16 bits, one per byte, and all are set only if all eight pixels match.
            // On a mismatch the slower loops below find the exact end within those eight.
            if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi32(a, four), _mm_cmpeq_epi32(b, four))) != 0xFFFF) break;
            j += 8;
        }
#endif
        while (j + 2 <= limit) {
            uint64_t two;
            std::memcpy(&two, bytes + j * 4, 8);
            if (two != vv) break;
            j += 2;
        }
        while (j < limit && at(j) == v) ++j;
        return j;
    };
    // Three or more equal pixels make a run; shorter ones stay in a literal block.
    size_t i = 0;
    while (i < n) {
        const size_t end = runEnd(i);
        if (end - i >= 3) {
            words.push_back(kRun | static_cast<uint32_t>(end - i));
            words.push_back(at(i));
            i = end;
            continue;
        }
        // The block's length is not known yet, so a placeholder is pushed and filled in
        // afterwards. It is kept as an index because push_back may move the storage.
        const size_t header = words.size();
        words.push_back(0);
        size_t count = 0;
        while (i < n && count < kMaxBlock) {
            const uint32_t v = at(i);
            // Three equal pixels ahead end the literal block so that the outer loop can store them
            // as a run. This cannot happen on the block's first pixel, as runEnd has just found
            // fewer than three there, so each pass makes progress.
            if (i + 2 < n && v == at(i + 1) && v == at(i + 2)) break;
            words.push_back(v);
            ++i, ++count;
        }
        words[header] = static_cast<uint32_t>(count);
    }
    m_words = std::make_shared<const std::vector<uint32_t>>(words.begin(), words.end());
}

// Reads the blocks in the order they were written. A snapshot without words only sets the size of
// the buffer.
void PixelSnapshot::restoreInto(std::vector<uint8_t>& rgba) const {
    rgba.resize(m_pixels * 4);
    if (!m_words) return;
    uint8_t* out = rgba.data();
    const std::vector<uint32_t>& words = *m_words;
    for (size_t w = 0; w < words.size();) {
        const uint32_t head = words[w++];
        const size_t count = head & ~kRun;
        if (head & kRun) {
            std::fill_n(reinterpret_cast<uint32_t*>(out), count, words[w++]);
        } else {
            std::memcpy(out, &words[w], count * 4);
            w += count;
        }
        out += count * 4;
    }
}

void Pigmora::showSnapshot(const PixelSnapshot& snapshot) {
    if (snapshot.pixelCount() * 4 != pixels.size()) return;
    // This must come before the restore: redo may still be relying on the live pixels as its only
    // copy of the last stroke's result.
    settleRedo();
    snapshot.restoreInto(pixels);
    markAllChanged();
}

// Appends a snapshot and drops the oldest beyond `limit`. With adjustIndex the current index
// follows the entries it points at, so that an undo right after a trim still steps back.
void Pigmora::pushHistory(PixelSnapshot snapshot, bool adjustIndex) {
    pixelList.push_back(std::move(snapshot));
    // At least one entry is kept, so the snapshot just added is not dropped even with a limit of
    // zero or less.
    const size_t cap = static_cast<size_t>(std::max(1, limit));
    while (pixelList.size() > cap) {
        pixelList.erase(pixelList.begin());
        if (adjustIndex && currentIndex > 0) --currentIndex;
    }
}

// Runs before a stroke changes the canvas. Entries from currentIndex on are dropped, which
// discards what could still be redone, and the present picture is added. The index then stands one
// past the last entry, because the live canvas is not in the list yet.
void Pigmora::savePixelsForRedoUndo() {
    canRedoLastPixels = false;
    isClearImage = false;
    while (static_cast<int>(pixelList.size()) > currentIndex) pixelList.pop_back();
    PixelSnapshot snapshot(pixels);
    if (m_redo == Redo::Painting) {  // the same picture: redo can take it from here
        m_redoSnapshot = snapshot;
        m_redo = Redo::Snapshot;
    }
    pushHistory(std::move(snapshot), false);
    currentIndex = static_cast<int>(pixelList.size());
    // Tells the next undo to store the live canvas first, so that redo can return to it.
    saveLastState = true;
}

// After two strokes the list holds the pictures before each, and currentIndex is 2. The first undo
// appends the live canvas as entry 2, steps to 1 and shows the picture before the second stroke.
// If a limit of 3 trims the list on that push, the index must drop too, or the step would land on
// the live picture itself.
void Pigmora::DoUndo() {
    if (isClearImage || !undoEnabled) return;
    if (saveLastState) {
        pushHistory(PixelSnapshot(pixels), true);
        saveLastState = false;
    }
    canRedoLastPixels = true;
    if (currentIndex > 0) {
        --currentIndex;
        showSnapshot(pixelList[static_cast<size_t>(currentIndex)]);
    }
}

void Pigmora::DoReDO() {
    if (isClearImage) return;
    const int s = static_cast<int>(pixelList.size());
    // The last entry is the canvas as it was at the first undo. Once that is reached, redo falls
    // back on the picture kept from the end of the last stroke.
    if (currentIndex < s - 1) {
        ++currentIndex;
        showSnapshot(pixelList[static_cast<size_t>(currentIndex)]);
    } else if (canRedoLastPixels && !redoPicture().empty()) {
        showBuffer(redoPixels);
    }
}

void Pigmora::strokeStarts(int x, int y) {
    if (undoEnabled) savePixelsForRedoUndo();
    if (useLockArea && drawMode != 2) CreateAreaLockMask(x, y);
}

// Copies nothing: it only notes that the live pixels are the redo picture. The copy is put off
// until something is about to change them. After an undo, the redo picture already held is left
// alone.
void Pigmora::strokeEnds() {
    if (canRedoLastPixels) return;
    m_redo = Redo::Painting;
    m_redoSnapshot = {};
}

// Code that writes into the canvas calls this first. Only in the Painting state do the live pixels
// hold the redo picture, so in the other states it costs nothing.
void Pigmora::settleRedo() {
    if (m_redo != Redo::Painting) return;
    redoPixels = pixels;
    m_redo = Redo::Buffer;
}

// Brings the redo picture into redoPixels from wherever it is held, the live canvas or a snapshot,
// and leaves the state at Buffer so that a second call does no work.
const std::vector<uint8_t>& Pigmora::redoPicture() {
    if (m_redo == Redo::Painting) redoPixels = pixels;
    else if (m_redo == Redo::Snapshot) m_redoSnapshot.restoreInto(redoPixels);
    m_redo = Redo::Buffer;
    m_redoSnapshot = {};
    return redoPixels;
}

void Pigmora::ClearImage() {
    settleRedo();
    pixelList.clear();
    currentIndex = 0;
    saveLastState = true;
    // Undo and redo both return at once while this is set. The next savePixelsForRedoUndo lifts
    // it.
    isClearImage = true;
    if (undoEnabled && !undoPixels.empty()) undoPixels = pixels;
    const size_t n = static_cast<size_t>(texWidth) * texHeight * 4;
    // A prepared blank picture is used only if its size fits the canvas; otherwise each pixel is
    // set to clearColor.
    if (clearPixels.size() == n) {
        pixels = clearPixels;
    } else {
        pixels.resize(n);
        for (size_t i = 0; i < n; i += 4) {
            pixels[i] = clearColor.r;
            pixels[i + 1] = clearColor.g;
            pixels[i + 2] = clearColor.b;
            pixels[i + 3] = clearColor.a;
        }
    }
    markAllChanged();
    applyChanges();
}

// The outline over the colours with its own alpha, so that the soft edges of its lines blend
// into the colour under them instead of leaving see-through pixels.
std::shared_ptr<Texture> Pigmora::getResultantTexture() {
    std::shared_ptr<Texture> outline = material ? material->getTexture("_MaskTex") : m_outline;
    if (!outline) outline = m_outline;
    // Both pictures are read with the same index below, so their sizes must agree.
    if (!outline || outline->width() != texWidth || outline->height() != texHeight) {
        Log::line("AlphaBlend only works with two equal sized images");
        return nullptr;
    }
    auto out = Texture::create(texWidth, texHeight);
    out->name = "Coloring result";
    std::vector<Color32> px(static_cast<size_t>(texWidth) * texHeight);
    const auto& ol = outline->pixels();
    for (size_t i = 0; i < px.size(); ++i) {
        const uint8_t* p = &pixels[i * 4];
        // Unpainted pixels count as opaque white paper.
        Color32 under = p[3] == 0 ? Color32{255, 255, 255, 255} : Color32{p[0], p[1], p[2], p[3]};
        const Color32 o = ol[i];
        if (o.a == 0) {
            px[i] = under;
            continue;
        }
        if (under.a != 255) {  // a faint colour lies on white paper
            const float a = under.a / 255.f;
            under = {static_cast<uint8_t>(255 + (under.r - 255) * a), static_cast<uint8_t>(255 + (under.g - 255) * a),
                     static_cast<uint8_t>(255 + (under.b - 255) * a), 255};
        }
        const float a = o.a / 255.f;
        // The 0.5 rounds, since the cast drops the fraction. A black line of alpha 128 over a red
        // value of 200 gives 99.6, stored as 100.
        px[i] = {static_cast<uint8_t>(under.r + (o.r - under.r) * a + 0.5f),
                 static_cast<uint8_t>(under.g + (o.g - under.g) * a + 0.5f),
                 static_cast<uint8_t>(under.b + (o.b - under.b) * a + 0.5f), 255};
    }
    out->setPixels(px);
    out->apply();
    return out;
}

namespace {
std::string stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d-%m-%Y %I-%M-%S", &tm);
    return buf;
}

// A picture is written next to its place, flushed to the disk and renamed over it, and the
// folder flushed too: a kill or a power cut at any moment leaves the old file or the new one,
// never half a picture.
bool writeSafely(const std::filesystem::path& file, const Texture& picture) {
    std::vector<uint8_t> bytes;
    if (!picture.encodePng(bytes)) {
        Log::line("Could not encode the picture for " + file.string());
        return false;
    }
    const std::string tmp = file.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::line("Could not create " + tmp + ": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        Log::line("Could not write " + file.string() + ": " + std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::shared_ptr<Texture> shrink(const Texture& src, int size) {
    auto out = Texture::create(size, size);
    // Each target pixel takes one sample at its centre: with size 128 the first lies at 0.5/128
    // and the last at 127.5/128. A source that is not square is stretched to fit.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out->setPixel(x, y, src.getPixelBilinear((x + 0.5f) / size, (y + 0.5f) / size));
    out->apply();
    return out;
}
}  // namespace

// Works go only under the player's data folder, in folders of fixed names; the file names are
// built from the picture number and the time, never from outside input.
std::string Pigmora::SaveWork() {
    const std::string dataDir = Device::get().dataDir();
    if (dataDir.empty()) {
        Log::line("No data folder: the picture is not saved.");
        return "";
    }
    auto result = getResultantTexture();
    if (!result) return "";
    namespace fs = std::filesystem;
    const fs::path root = fs::path(dataDir) / "Coloring";
    const std::string when = stamp();
    const std::string number = std::to_string(m_picture);
    std::error_code ec;
    for (const char* dir : {"Works", "WorkOutlines", "WorkIcons"}) fs::create_directories(root / dir, ec);
    if (ec) {
        Log::line("Could not make the folder for saved pictures under " + root.string() + ": " + ec.message());
        return "";
    }
    const fs::path back = root / "Works" / ("back" + number + "_" + when + ".png");
    const fs::path outline = root / "WorkOutlines" / ("outline" + number + "_" + when + ".png");
    const fs::path icon = root / "WorkIcons" / ("back" + number + "_" + when + ".png");
    bool ok = writeSafely(back, *result);
    if (m_outline) ok = writeSafely(outline, *m_outline) && ok;
    ok = writeSafely(icon, *shrink(*result, 128)) && ok;
    if (!ok) {
        Log::line("Could not save the picture to " + back.string());
        return "";
    }
    return back.string();
}

}  // namespace zentle
