// Checks the synthesised sounds (the synthesiser's WAVs, before the build encodes the long ones): the format the game's audio expects,
// levels, lengths, silent ends for effects and jingles, and seamless loop points for music.
// usage: sound_check <folder holding Sounds/*.wav>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Reads n bytes, up to 4, as a little-endian number by starting from the last one. The bytes 44 AC
// 00 00 (hexadecimal) give 0xAC44, which is 44100.
uint32_t le(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

bool readWav(const std::string& file, Wav& w, std::string& err) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" || std::string(d.begin() + 8, d.begin() + 12) != "WAVE")
        return err = "not a RIFF/WAVE file", false;
    bool haveFmt = false;
    // Walks the chunks after the 12-byte RIFF header, passing over kinds it does not know. Each
    // has a 4-byte name and a 4-byte size before its body, so a 16-byte "fmt " chunk at 12 puts
    // the next one at 36.
    for (size_t at = 12; at + 8 <= d.size();) {
        const std::string id(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at) + 4);
        const uint32_t size = le(&d[at + 4], 4);
        if (at + 8 + size > d.size()) return err = "chunk '" + id + "' runs past the end", false;
        const unsigned char* body = &d[at + 8];
        if (id == "fmt ") {
            if (le(body, 2) != 1) return err = "not PCM", false;
            w.channels = static_cast<int>(le(body + 2, 2));
            w.rate = static_cast<int>(le(body + 4, 4));
            w.bits = static_cast<int>(le(body + 14, 2));
            haveFmt = true;
        } else if (id == "data") {
            w.samples.resize(size / 2);
            for (size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = static_cast<int16_t>(le(body + 2 * i, 2));
        }
        // RIFF pads a chunk of odd size with one byte that its size does not count: a size of 5
        // advances by 14. Without this the next name would be read one byte early.
        at += 8 + size + (size & 1);
    }
    if (!haveFmt || w.samples.empty()) return err = "no fmt or data chunk", false;
    return true;
}

// The kind sets the permitted length, and a Track also has its loop seam checked.
enum class Kind { Effect, Jingle, Track };

}  // namespace

// Exits with 0 when every sound passes, 1 when any check failed and 2 for wrong usage.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_check <folder holding Sounds/*.wav>\n");
        return 2;
    }
    const std::vector<std::pair<std::string, Kind>> sounds = {
        {"Click", Kind::Effect}, {"Pick", Kind::Effect},     {"Drop", Kind::Effect},    {"StarPop", Kind::Effect},
        {"Panel", Kind::Effect}, {"Complete", Kind::Jingle}, {"Fail", Kind::Jingle},    {"BG", Kind::Track},
        {"BG2", Kind::Track},    {"Spa", Kind::Track},       {"DressUp", Kind::Track},  {"MakeUp", Kind::Track},
        {"Coloring", Kind::Track}, {"Jump", Kind::Effect},   {"Dead", Kind::Effect},
        {"Scrub", Kind::Effect}, {"Spray", Kind::Effect},  // looped by the cleaning tools
    };
    int failures = 0;
    auto fail = [&](const std::string& name, const std::string& what) {
        std::fprintf(stderr, "FAIL Sounds/%s.wav: %s\n", name.c_str(), what.c_str());
        ++failures;
    };
    for (const auto& [name, kind] : sounds) {
        Wav w;
        std::string err;
        if (!readWav(std::string(argv[1]) + "/Sounds/" + name + ".wav", w, err)) {
            fail(name, err);
            continue;
        }
        // The measurements below assume this format, so a mismatch skips the rest for this sound.
        // Later failures do not, and one sound may report several.
        if (w.channels != 1 || w.rate != 44100 || w.bits != 16) {
            fail(name, "expected 16-bit mono 44100 Hz, found " + std::to_string(w.bits) + "-bit, " +
                           std::to_string(w.channels) + " channels, " + std::to_string(w.rate) + " Hz");
            continue;
        }
        int peak = 0;
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        const double peakDb = 20 * std::log10(peak / 32768.0);
        // On this scale -1 dBFS is a peak of about 29205, and the limits are roughly 27570 and
        // 30935. A silent file gives minus infinity and so fails as well.
        if (peakDb < -1.5 || peakDb > -0.5) fail(name, "peak " + std::to_string(peakDb) + " dBFS, expected about -1");

        // With a single channel, samples divided by rate is the duration: 66150 samples last 1.5
        // s.
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        const double lo = kind == Kind::Effect ? 0.03 : kind == Kind::Jingle ? 1.5 : 15.0;
        const double hi = kind == Kind::Effect ? 1.0 : kind == Kind::Jingle ? 2.5 : 35.0;
        if (seconds < lo || seconds > hi)
            fail(name, "lasts " + std::to_string(seconds) + " s, expected " + std::to_string(lo) + " to " + std::to_string(hi));

        // A jump from silence at the start or into silence at the end is an audible click; for a
        // loop the end runs straight into the start, so those two must meet.
        const int first = std::abs(static_cast<int>(w.samples.front()));
        const int last = std::abs(static_cast<int>(w.samples.back()));
        // 64 is 1/512 of full scale, about -54 dBFS.
        if (first > 64 || last > 64)
            fail(name, "ends are not silent (first " + std::to_string(first) + ", last " + std::to_string(last) + ")");
        if (kind == Kind::Track) {
            // Two ends that each pass the check above can still be too far apart: a last sample of
            // 50 and a first of -50 make a jump of 100.
            const int seam = std::abs(static_cast<int>(w.samples.back()) - static_cast<int>(w.samples.front()));
            if (seam > 64) fail(name, "loop seam jumps by " + std::to_string(seam));
        }
    }
    if (failures == 0) std::printf("PASS: %zu sounds\n", sounds.size());
    return failures == 0 ? 0 : 1;
}
