/*
 * Synthesises short sounds and looping songs into a float sample buffer and writes it out as a WAV
 * file. The voices mix by adding to the buffer, so notes may overlap in any order, and nothing
 * limits the sum until writeWav clamps it. renderSong turns chord names and melody text into calls
 * of those voices, with pitched notes going through loopNote to fit the loop. normalise and
 * fadeEnds rework the samples already present, so they belong after the last voice and before
 * writeWav.
 */
#include "dsp.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace synth {

// Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 Hz. Fractional numbers work too
// and land between the semitones.
double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

int noteNumber(const std::string& name) {
    // Semitones above C in the same octave, indexed from A, since octave numbers change at C and
    // not at A.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::runtime_error("bad note name '" + name + "' (expected e.g. C4, F#5, Bb3)");
    int n = base[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') { ++n; ++i; }
    else if (name[i] == 'b') { --n; ++i; }
    // Exactly one digit must remain. The length test comes first, so "C#" without an octave throws
    // before the missing character is looked at.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8')
        throw std::runtime_error("bad octave in note '" + name + "'");
    // C4 gives 0 + 12 * 5 = 60 and A4 gives 9 + 60 = 69. Accidentals may cross the octave: Cb4 is
    // 59, the same as B3.
    return n + 12 * (name[i] - '0' + 1);
}

double Adsr::at(double t, double length) const {
    if (t < 0) return 0;
    // Both halves meet at 1 when t equals a, so there is no jump. d is a time constant, not a
    // duration: after d seconds about 37% of the way down to s is still left.
    double v = t < a ? t / a : s + (1.0 - s) * std::exp(-(t - a) / d);
    // The release scales whatever level the curve has at that moment, so a note let go during its
    // attack fades from there without a click.
    if (t > length) {
        double x = (t - length) / r;
        if (x >= 1) return 0;
        v *= 0.5 * (1.0 + std::cos(kPi * x));   // smooth release, no corner at the end
    }
    return v;
}

Adsr envelopeFor(Timbre t) {
    switch (t) {
        // With a sustain of 0, as here and for Pluck, the sound dies away by itself however long
        // the note is held.
        case Timbre::Bell: return {0.002, 0.35, 0.0, 0.3};
        case Timbre::Pluck: return {0.003, 0.18, 0.0, 0.12};
        case Timbre::Pad: return {0.25, 0.6, 0.7, 0.45};
        case Timbre::Bass: return {0.006, 0.25, 0.45, 0.1};
        case Timbre::Lead: return {0.02, 0.3, 0.6, 0.15};
    }
    return {};
}

void note(Buffer& b, Timbre timbre, double midi, double start, double length, double amp) {
    const Adsr env = envelopeFor(timbre);
    const double f = midiToHz(midi);
    const long first = std::lround(start * kRate);
    // Counts the release as well, so the note sounds past its nominal length by the envelope's r.
    const long count = std::lround(env.total(length) * kRate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double e = env.at(t, length);
        double v = 0;
        switch (timbre) {
            case Timbre::Bell: {
                const double index = 2.2 * std::exp(-t / 0.12);
                const double w = 2 * kPi * f * t;
                v = std::sin(w + index * std::sin(2 * w)) * 0.8 + 0.2 * std::sin(2 * w) * std::exp(-t / 0.3);
                break;
            }
            case Timbre::Pluck: {
                const double w = 2 * kPi * f * t;
                v = std::sin(w) + 0.15 * std::sin(2 * w) + 0.3 * std::sin(4 * w) * std::exp(-t / 0.04);
                break;
            }
            case Timbre::Pad: {
                // Two copies slightly apart in pitch beat slowly against each other: at 440 Hz
                // they are 2.2 Hz apart. Adding h to the phase keeps the partials from all
                // starting at zero together.
                for (double detune : {-0.0025, 0.0025}) {
                    const double w = 2 * kPi * f * (1 + detune) * t;
                    for (int h = 1; h <= 5; ++h) v += std::sin(h * w + h) / std::pow(h, 1.6);
                }
                v *= 0.4;
                break;
            }
            case Timbre::Bass: {
                const double w = 2 * kPi * f * t;
                v = std::sin(w) + 0.25 * std::sin(2 * w) + 0.08 * std::sin(3 * w);
                break;
            }
            case Timbre::Lead: {
                const double vib = t > 0.15 ? 0.003 * std::sin(2 * kPi * 5.0 * t) : 0.0;
                // The vibrato changes the frequency over time, so the phase is summed sample by
                // sample. Computing it as frequency times t would make the pitch error grow with
                // t.
                phase += 2 * kPi * f * (1 + vib) / kRate;
                for (int h = 1; h <= 7; h += 2) v += std::sin(h * phase) / (h * h);
                break;
            }
        }
        b.add(first + i, amp * e * v);
    }
}

void sweep(Buffer& b, double start, double length, double f0, double f1, double amp, double decay) {
    const long first = std::lround(start * kRate);
    const long count = std::lround(length * kRate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) / count;
        const double t = static_cast<double>(i) / kRate;
        // Moves by equal ratios, not equal steps in Hz: halfway from 120 to 42 the pitch is about
        // 71 Hz. Both ends must be above zero.
        const double f = f0 * std::pow(f1 / f0, x);
        phase += 2 * kPi * f / kRate;
        const double attack = std::min(1.0, t / 0.002);
        const double tail = 0.5 * (1 + std::cos(kPi * x));   // reaches zero at the end
        b.add(first + i, amp * attack * std::exp(-t / decay) * tail * std::sin(phase));
    }
}

void noise(Buffer& b, double start, double length, double amp, double brightness, uint32_t seed) {
    const long first = std::lround(start * kRate);
    const long count = std::lround(length * kRate);
    uint32_t state = seed * 2654435761u + 1;
    double prev = 0, low = 0;
    for (long i = 0; i < count; ++i) {
        // Unsigned overflow is the generator's modulus, so a seed gives the same noise on every
        // run. The next line drops the low 8 bits, the least random ones of such a generator, and
        // maps the rest to -1 up to just under 1.
        state = state * 1664525u + 1013904223u;
        const double r = static_cast<double>(state >> 8) / (1u << 24) * 2 - 1;
        // brightness 1: high-passed hiss; 0: low-passed rustle.
        low += (r - low) * 0.08;
        const double high = r - prev;
        prev = r;
        const double v = brightness * high * 0.5 + (1 - brightness) * low * 3;
        const double x = static_cast<double>(i) / count;
        // Rises over the first 5% of the burst, then falls off to nearly zero at the end.
        const double env = std::min(1.0, x * 20) * std::pow(1 - x, 2);
        b.add(first + i, amp * env * v);
    }
}

void kick(Buffer& b, double start, double amp) { sweep(b, start, 0.22, 120, 42, amp, 0.09); }

void normalise(Buffer& b, double peak) {
    float m = 0;
    for (float v : b.s) m = std::max(m, std::fabs(v));
    // A silent or empty buffer is left alone, as the gain would otherwise divide by zero.
    if (m <= 0) return;
    const float k = static_cast<float>(peak / m);
    for (float& v : b.s) v *= k;
}

void fadeEnds(Buffer& b, double fadeIn, double fadeOut) {
    const size_t n = b.s.size();
    // Capped at the buffer size so short sounds stay in bounds. If the two fades overlap, the
    // shared samples get both gains.
    const size_t in = std::min(n, static_cast<size_t>(fadeIn * kRate));
    const size_t out = std::min(n, static_cast<size_t>(fadeOut * kRate));
    for (size_t i = 0; i < in; ++i) b.s[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i) b.s[n - 1 - i] *= static_cast<float>(i) / out;
}

namespace {
// Writes the low byte first, as WAV requires, whatever the byte order of the host.
void put16(std::ostream& o, uint16_t v) { o.put(char(v & 0xff)).put(char(v >> 8)); }
void put32(std::ostream& o, uint32_t v) { put16(o, uint16_t(v & 0xffff)); put16(o, uint16_t(v >> 16)); }
}  // namespace

bool writeWav(const Buffer& b, const std::string& path) {
    std::ofstream o(path, std::ios::binary);
    if (!o) return false;
    const uint32_t bytes = static_cast<uint32_t>(b.s.size() * 2);
    // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44 on top of the data. One
    // second of sound has 88200 data bytes and stores 88236.
    o.write("RIFF", 4); put32(o, 36 + bytes); o.write("WAVE", 4);
    o.write("fmt ", 4); put32(o, 16); put16(o, 1); put16(o, 1);
    put32(o, kRate); put32(o, kRate * 2); put16(o, 2); put16(o, 16);
    o.write("data", 4); put32(o, bytes);
    for (float v : b.s) {
        // Converting an out-of-range value to 16 bits would wrap a loud peak to the opposite sign;
        // clamping flattens it instead.
        const double c = std::clamp(static_cast<double>(v), -1.0, 1.0);
        put16(o, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767))));
    }
    // Flushing first lets a failed write of still buffered data show in the result.
    return static_cast<bool>(o.flush());
}

namespace {

struct Chord {
    int root = 0;                  // pitch class
    std::vector<int> intervals;    // above the root
};

Chord parseChord(const std::string& name) {
    std::string root = name.substr(0, name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1);
    std::string kind = name.substr(root.size());
    Chord c;
    // The octave is only there to satisfy noteNumber; the remainder drops it again, so Cb becomes
    // 11, the same as B.
    c.root = noteNumber(root + "4") % 12;
    if (kind.empty()) c.intervals = {0, 4, 7};
    else if (kind == "m") c.intervals = {0, 3, 7};
    else if (kind == "7") c.intervals = {0, 4, 7, 10};
    else if (kind == "maj7") c.intervals = {0, 4, 7, 11};
    else if (kind == "m7") c.intervals = {0, 3, 7, 10};
    else if (kind == "sus4") c.intervals = {0, 5, 7};
    else throw std::runtime_error("bad chord '" + name + "' (expected C, Am, G7, Fmaj7, Dm7, Csus4)");
    return c;
}

// The lowest MIDI number >= low with the chord's root pitch class.
int rootFrom(const Chord& c, int low) { return low + ((c.root - low) % 12 + 12) % 12; }

// Holds a note short enough that its release ends inside the loop: then nothing wraps, the file
// starts and ends in silence, and looping it is seamless.
void loopNote(Buffer& b, Timbre t, double midi, double start, double length, double amp) {
    // In a 2.4 s loop a Pad note with its 0.45 s release must be let go by 1.947 s, so one asked
    // to last 2.35 s from the start is cut to that. The 0.03 s floor keeps the length positive for
    // notes that start later.
    const double end = b.seconds() - 0.003 - envelopeFor(t).r;
    if (start + length > end) length = std::max(0.03, end - start);
    note(b, t, midi, start, length, amp);
}

}  // namespace

Buffer renderSong(const Song& song) {
    const double beat = 60.0 / song.bpm;
    const double bar = 4 * beat;
    Buffer b(bar * static_cast<double>(song.chords.size()), true);

    for (size_t i = 0; i < song.chords.size(); ++i) {
        const Chord c = parseChord(song.chords[i]);
        const double t0 = bar * static_cast<double>(i);
        // Picks the root within 53 to 64, so chords stay in one register whatever their name: C
        // gives 60, F gives 53. The bass below does the same from 40.
        const int padRoot = rootFrom(c, 53);
        for (int iv : c.intervals) loopNote(b, Timbre::Pad, padRoot + iv, t0, bar - 0.05, song.padAmp);

        const int bass = rootFrom(c, 40);
        const int fifth = bass + 7;
        loopNote(b, Timbre::Bass, bass, t0, beat * 0.9, song.bassAmp);
        loopNote(b, Timbre::Bass, fifth, t0 + 2 * beat, beat * 0.8, song.bassAmp * 0.8);
        loopNote(b, Timbre::Bass, bass, t0 + 3.5 * beat, beat * 0.4, song.bassAmp * 0.7);

        if (song.arpeggio) {
            for (int k = 0; k < 8; ++k) {
                // Triads restart after three tones and run 0 1 2 0 1 2 0 1 over the bar; four-note
                // chords go round exactly twice.
                const int tone = c.intervals[static_cast<size_t>(k) % c.intervals.size()];
                loopNote(b, Timbre::Pluck, padRoot + 12 + tone, t0 + k * beat / 2, beat * 0.3, song.leadAmp * 0.3);
            }
        }
        if (song.drums) {
            kick(b, t0, 0.5);
            kick(b, t0 + 2 * beat, 0.4);
            // Hats fall between the beats. The seed differs for each hit, so they don't sound
            // identical, yet each render repeats them exactly.
            for (int k = 0; k < 4; ++k)
                noise(b, t0 + (k + 0.5) * beat, 0.05, 0.08, 1.0, static_cast<uint32_t>(i * 4 + k));
        }
    }

    std::istringstream in(song.melody);
    std::string token;
    double at = 0, beats = 0;
    while (in >> token) {
        const size_t colon = token.find(':');
        if (colon == std::string::npos) throw std::runtime_error("melody token '" + token + "' needs ':beats'");
        const std::string pitch = token.substr(0, colon);
        const double length = std::stod(token.substr(colon + 1));
        // The note is held for 85% of its slot, which separates repeated pitches, while the
        // position below advances by the full slot. A rest only advances it.
        if (pitch != "r") loopNote(b, song.lead, noteNumber(pitch), at, length * beat * 0.85, song.leadAmp);
        at += length * beat;
        beats += length;
    }
    // A shorter melody is fine and leaves the rest of the loop to the backing. The small tolerance
    // absorbs rounding from adding up fractional beats.
    if (beats > 4.0 * static_cast<double>(song.chords.size()) + 1e-9)
        throw std::runtime_error("melody is " + std::to_string(beats) + " beats, longer than the chords");
    return b;
}

}  // namespace synth
