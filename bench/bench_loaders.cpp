// Loaders against hostile files, and saving: each measured beside an ordinary peer in the same run.
//   bench_loaders --benchmark_filter=Prefs   one frame's changes written once vs once per value
//   bench_loaders --benchmark_filter=Png     a normal picture vs the size and chunk bombs
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/texture.h"
#include "platform/value.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

// Bitwise CRC-32 over d from index `from` to the end. The term 0u - (c & 1u) is all ones when the
// low bit is set and zero otherwise, so the polynomial is mixed in without a branch. An empty
// range gives 0.
uint32_t crc(const std::vector<uint8_t>& d, size_t from) {
    uint32_t c = 0xffffffffu;
    for (size_t i = from; i < d.size(); ++i) {
        c ^= d[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// Most significant byte first, as PNG stores its integers: 0x7ffffff0 goes out as 7f ff ff f0.
void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
}

// The length counts the data alone, while the CRC covers type and data. That is why start is taken
// after the length is written. The type must have at least four characters.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    std::vector<uint8_t> body(out.begin() + long(start), out.end());
    put32(out, crc(body, 0));
}

// Gives the signature and a well-formed IHDR for 8-bit RGBA, whatever size is claimed; the callers
// append the chunks that follow.
std::vector<uint8_t> header(uint32_t w, uint32_t h) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    return png;
}

void decode(benchmark::State& state, const std::vector<uint8_t>& png) {
    Engine engine;
    Log::setEcho(false);  // every refusal is a log line
    for (auto _ : state) {
        auto t = Texture::decodePng(png.data(), png.size(), "bench.png");
        benchmark::DoNotOptimize(t);
        // Emptied on each pass so that lines don't pile up over the run; its cost is part of the
        // measured time.
        Log::clear();
    }
}

void BM_PngNormal64(benchmark::State& state) {
    auto t = Texture::create(64, 64, {10, 20, 30, 255});
    std::vector<uint8_t> png;
    t->encodePng(png);
    decode(state, png);
}
BENCHMARK(BM_PngNormal64);

void BM_PngClaims60000Square(benchmark::State& state) {
    // At four bytes a pixel the claimed size comes to 14.4 billion bytes, more than 32 bits can
    // count, against eight bytes of IDAT data.
    auto png = header(60000, 60000);
    chunk(png, "IDAT", {0x78, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    chunk(png, "IEND", {});
    decode(state, png);
}
BENCHMARK(BM_PngClaims60000Square);

void BM_PngHugeBkgd(benchmark::State& state) {
    auto png = header(1, 1);
    // Written by hand because chunk() would store the true length. This one claims 2,147,483,632
    // bytes, yet only six follow the type, and no CRC.
    put32(png, 0x7ffffff0u);
    png.insert(png.end(), {'b', 'K', 'G', 'D', 0, 1, 0, 2, 0, 3});
    decode(state, png);
}
BENCHMARK(BM_PngHugeBkgd);

void BM_JsonOrdinaryTemplate(benchmark::State& state) {
    std::string text = "[";
    for (int i = 0; i < 200; ++i) text += std::string(i ? "," : "") + "{\"name\": \"Item\", \"pos\": [1, 2]}";
    text += "]";
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(Value::parseJson(text, &error));
    }
}
BENCHMARK(BM_JsonOrdinaryTemplate);

void BM_JsonNested60000(benchmark::State& state) {
    // Every bracket is closed, so depth is the only unusual thing about this text.
    const std::string text = std::string(60000, '[') + std::string(60000, ']');
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(Value::parseJson(text, &error));
    }
}
BENCHMARK(BM_JsonNested60000);

// A frame that changes state.range(0) values, on a store of 300 keys (a long-played profile).
void prefsFrame(benchmark::State& state, bool batched) {
    // mkdtemp replaces the Xs in place, so this must be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/zentle-bench-prefs-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    Prefs::open(dir);
    for (int k = 0; k < 300; ++k) Prefs::setInt("Unlock Level" + std::to_string(k), 1);
    // Read after the 300 keys are stored, so that the counter leaves their writes out.
    const uint64_t before = Prefs::diskWrites();
    int32_t n = 0;
    for (auto _ : state) {
        // A new number each frame, so every set changes the value stored by the frame before.
        ++n;
        if (batched) Prefs::beginBatch();
        for (int k = 0; k < state.range(0); ++k) Prefs::setInt("value" + std::to_string(k), n);
        if (batched) Prefs::endBatch();
    }
    state.counters["writes/frame"] = benchmark::Counter(double(Prefs::diskWrites() - before), benchmark::Counter::kAvgIterations);
    Prefs::close();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void BM_PrefsFrameWrittenOnce(benchmark::State& state) { prefsFrame(state, true); }
void BM_PrefsFrameWrittenPerValue(benchmark::State& state) { prefsFrame(state, false); }
BENCHMARK(BM_PrefsFrameWrittenOnce)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefsFrameWrittenPerValue)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
