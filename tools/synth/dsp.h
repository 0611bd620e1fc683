#pragma once
// The synthesiser's building blocks: a mono sample buffer, envelopes, a few voices and a tiny
// note-list sequencer. Everything is deterministic so that a build always writes the same files.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

/// Mono float samples. With `wrap` set, writes past the end fold back to the start, so a
/// background loop's tails continue seamlessly into its first bar.
struct Buffer {
    std::vector<float> s;
    bool wrap = false;
    explicit Buffer(double seconds, bool loop = false)
        : s(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f), wrap(loop) {}
    double seconds() const { return static_cast<double>(s.size()) / kRate; }
    void add(long i, double v) {
        long n = static_cast<long>(s.size());
        if (wrap) i = ((i % n) + n) % n;
        if (i >= 0 && i < n) s[static_cast<size_t>(i)] += static_cast<float>(v);
    }
};

double midiToHz(double midi);
/// "C4", "F#5", "Bb3" -> MIDI number; throws std::runtime_error on anything else.
int noteNumber(const std::string& name);

/// Attack, decay to sustain level, hold for `length`, release. Values in seconds.
struct Adsr {
    double a = 0.005, d = 0.1, s = 0.6, r = 0.15;
    double at(double t, double length) const;
    double total(double length) const { return length + r; }
};

enum class Timbre {
    Bell,    // FM bell: bright strike, long shimmer
    Pluck,   // marimba-like: sine with a decaying second partial
    Pad,     // soft detuned additive chord tone
    Bass,    // round sine bass
    Lead,    // gentle square-ish lead (odd harmonics, 1/n^2)
};

/// One note into the buffer at `start` seconds, `length` seconds held, with the timbre's envelope.
void note(Buffer& b, Timbre timbre, double midi, double start, double length, double amp);

/// A frequency sweep with an exponential decay: blips, pops, thuds.
void sweep(Buffer& b, double start, double length, double f0, double f1, double amp, double decay);
/// Short filtered noise burst (soft hi-hat, sparkle dust).
void noise(Buffer& b, double start, double length, double amp, double brightness, uint32_t seed);
void kick(Buffer& b, double start, double amp);

/// Scales to the given peak (linear) and fades the ends (skip for loops, which are continuous).
void normalise(Buffer& b, double peak);
void fadeEnds(Buffer& b, double fadeIn, double fadeOut);

/// Writes 16-bit PCM mono. False when the file cannot be written.
bool writeWav(const Buffer& b, const std::string& path);

/// A song: chords per bar, a melody as "E5:1 D5:0.5 r:0.5 ..." (note or r, length in beats).
struct Song {
    double bpm = 100;
    std::vector<std::string> chords;   // "C", "Am", "F", "G7"... one per bar of 4 beats
    std::string melody;
    Timbre lead = Timbre::Pluck;
    double leadAmp = 0.35, padAmp = 0.12, bassAmp = 0.3;
    bool drums = true;
    bool arpeggio = false;             // eighth-note broken chords on top of the pad
};

/// Renders a seamless loop of the whole song (bars = chords.size()).
Buffer renderSong(const Song& song);

}  // namespace synth
