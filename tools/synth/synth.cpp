// zentle_synth: writes the game's sounds as 16-bit mono 44.1 kHz WAV files.
//   zentle_synth <Name> <out.wav>     one sound
//   zentle_synth --list               the names
// Effects and jingles start and end in silence; the music tracks are seamless loops.
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <string>

#include "dsp.h"

using namespace synth;

namespace {

constexpr double kPeak = 0.891;   // -1 dBFS

// Shared last step of the one-shot effects. The amplitudes in a recipe matter only relative to
// each other, because normalise rescales the finished mix to kPeak. The fade-in is just 2 ms so
// that the attack stays sharp, while the 20 ms fade-out brings any leftover tail down to silence.
Buffer effect(Buffer b) {
    normalise(b, kPeak);
    fadeEnds(b, 0.002, 0.02);
    return b;
}

Buffer click() {
    Buffer b(0.12);
    // The second sweep runs an octave above the first, 3200 to 2300 over 1600 to 1150, and is
    // quieter and shorter, so it colours only the start.
    sweep(b, 0, 0.07, 1600, 1150, 0.6, 0.018);
    sweep(b, 0, 0.05, 3200, 2300, 0.15, 0.01);
    return effect(b);
}

Buffer pick() {
    Buffer b(0.32);
    sweep(b, 0, 0.14, 420, 900, 0.6, 0.07);
    note(b, Timbre::Bell, noteNumber("E6"), 0.05, 0.05, 0.12);
    return effect(b);
}

Buffer drop() {
    Buffer b(0.36);
    sweep(b, 0, 0.16, 620, 210, 0.7, 0.06);
    note(b, Timbre::Pluck, noteNumber("G4"), 0.01, 0.08, 0.3);
    return effect(b);
}

Buffer starPop() {
    Buffer b(0.8);
    sweep(b, 0, 0.08, 500, 1400, 0.4, 0.04);
    const char* notes[] = {"C6", "E6", "G6"};
    // The notes start at 0.04, 0.10 and 0.16 s, each 0.05 s long, so they climb one after another
    // instead of sounding as a chord.
    for (int i = 0; i < 3; ++i) note(b, Timbre::Bell, noteNumber(notes[i]), 0.04 + 0.06 * i, 0.05, 0.3);
    noise(b, 0.05, 0.4, 0.05, 1.0, 7);
    return effect(b);
}

Buffer panel() {
    Buffer b(0.4);
    noise(b, 0, 0.3, 0.5, 0.15, 3);
    sweep(b, 0, 0.25, 260, 520, 0.15, 0.12);
    return effect(b);
}

// The runner's hop: a quick rising boing with a soft sparkle on top.
Buffer jump() {
    Buffer b(0.3);
    sweep(b, 0, 0.18, 330, 880, 0.6, 0.09);
    // Exactly twice the frequencies of the sweep above, starting 20 ms later.
    sweep(b, 0.02, 0.12, 660, 1760, 0.12, 0.05);
    return effect(b);
}

// The runner's bump into an obstacle: a dull thud, then a falling wobble.
Buffer dead() {
    Buffer b(0.9);
    kick(b, 0, 0.8);
    noise(b, 0, 0.12, 0.35, 0.3, 5);
    sweep(b, 0.08, 0.7, 520, 140, 0.4, 0.35);
    note(b, Timbre::Lead, noteNumber("D4"), 0.1, 0.12, 0.2);
    note(b, Timbre::Lead, noteNumber("A3"), 0.28, 0.3, 0.2);
    return effect(b);
}

Buffer complete() {
    Buffer b(2.3);
    const char* run[] = {"C5", "E5", "G5", "C6"};
    // The run starts its notes at 0, 0.11, 0.22 and 0.33 s, so the last one has begun before the
    // closing chord enters at 0.45 s.
    for (int i = 0; i < 4; ++i) note(b, Timbre::Pluck, noteNumber(run[i]), 0.11 * i, 0.1, 0.35);
    // The bells hold until 1.7 s, the latest end of the pitched notes here; the 2.3 s buffer
    // leaves 0.6 s for them to ring out. Lengthen the buffer if this chord is made longer.
    for (const char* n : {"C5", "E5", "G5", "C6"}) note(b, Timbre::Bell, noteNumber(n), 0.5, 1.2, 0.2);
    for (const char* n : {"C4", "G4", "E5"}) note(b, Timbre::Pad, noteNumber(n), 0.45, 1.1, 0.12);
    note(b, Timbre::Bass, noteNumber("C3"), 0.45, 0.9, 0.3);
    noise(b, 0.5, 0.8, 0.04, 1.0, 11);
    return effect(b);
}

Buffer fail() {
    Buffer b(1.9);
    const char* notes[] = {"G4", "F#4", "F4"};
    // Steps down by semitones at 0, 0.32 and 0.64 s. The E4 below continues the same spacing at 3
    // * 0.32 = 0.96 s, but is held for 0.6 s and joined by bass and pad as the final chord.
    for (int i = 0; i < 3; ++i) note(b, Timbre::Lead, noteNumber(notes[i]), 0.32 * i, 0.24, 0.4);
    note(b, Timbre::Lead, noteNumber("E4"), 0.96, 0.6, 0.4);
    note(b, Timbre::Bass, noteNumber("C3"), 0.96, 0.6, 0.25);
    note(b, Timbre::Pad, noteNumber("G3"), 0.96, 0.55, 0.1);
    return effect(b);
}

// Shared last step of the music. Unlike effect and toolLoop it leaves the ends unfaded, since a
// fade would be heard as a dip each time the track repeats.
Buffer track(Song s) {
    Buffer b = renderSong(s);
    normalise(b, kPeak);
    return b;
}

Buffer bg() {
    Song s;
    s.bpm = 96;
    s.chords = {"C", "G", "Am", "F", "C", "G", "F", "C"};
    // The number after each colon is a length in beats. They add up to 32, four for each of the
    // eight chords; keep that balance when editing either list, here and in the other songs.
    // Double spaces mark the groups of four.
    s.melody =
        "E5:1 D5:0.5 E5:0.5 G5:1 E5:1  D5:1 B4:0.5 D5:0.5 G5:2  C5:1 E5:1 A5:1 G5:1  F5:1 E5:0.5 D5:0.5 C5:2 "
        "E5:0.5 F5:0.5 G5:1 C6:1 G5:1  B5:1 A5:0.5 G5:0.5 D5:2  A5:1 G5:1 F5:1 D5:1  E5:1 D5:1 C5:2";
    return track(s);
}

Buffer bg2() {
    Song s;
    s.bpm = 108;
    s.lead = Timbre::Bell;
    s.leadAmp = 0.3;
    s.arpeggio = true;
    s.chords = {"G", "Em", "C", "D", "G", "Em", "C", "D", "Em", "C", "D", "G"};
    // 48 beats against twelve chords. A rest, written r, counts like a note: A5:3 r:1 fills one
    // group of four.
    s.melody =
        "B4:1 D5:1 G5:1.5 F#5:0.5  E5:1 G5:1 B5:2  A5:1 G5:0.5 E5:0.5 C5:1 E5:1  D5:1 F#5:1 A5:2 "
        "B5:1 A5:0.5 G5:0.5 D5:1 G5:1  B5:1.5 A5:0.5 G5:1 E5:1  E5:1 G5:1 C6:1 B5:1  A5:3 r:1 "
        "G5:1 E5:1 B4:1 E5:1  G5:1 E5:1 C5:1 E5:1  F#5:1 A5:1 D6:1 C6:1  B5:1 A5:1 G5:2";
    return track(s);
}

Buffer spa() {
    Song s;
    s.bpm = 72;
    s.lead = Timbre::Bell;
    s.leadAmp = 0.28;
    s.padAmp = 0.16;
    s.bassAmp = 0.2;
    // The slowest of the songs and the only one that turns the drums off.
    s.drums = false;
    s.chords = {"Fmaj7", "C", "Dm7", "Bb", "F", "C", "Bb", "C"};
    s.melody = "A5:2 C6:2  G5:3 E5:1  F5:2 A5:2  D5:3 r:1  C6:2 A5:1 F5:1  G5:2 E5:2  F5:1 D5:1 Bb4:2  C5:3 r:1";
    return track(s);
}

Buffer dressUp() {
    Song s;
    s.bpm = 120;
    s.lead = Timbre::Lead;
    s.leadAmp = 0.3;
    s.arpeggio = true;
    s.chords = {"D", "Bm", "G", "A", "D", "Bm", "G", "A", "Em", "G", "A", "D"};
    // 48 beats for twelve chords; the closing D6:2 r:2 keeps the last group at four.
    s.melody =
        "F#5:0.5 A5:0.5 F#5:0.5 D5:0.5 E5:1 F#5:1  D5:0.5 F#5:0.5 B5:1 A5:2 "
        "B5:0.5 A5:0.5 G5:0.5 F#5:0.5 G5:1 B4:1  C#5:1 E5:1 A5:2 "
        "F#5:0.5 A5:0.5 D6:1 A5:1 F#5:1  F#5:1 D5:0.5 F#5:0.5 B5:2  G5:1 B5:1 D6:1 B5:1  A5:3 r:1 "
        "G5:1 F#5:0.5 E5:0.5 B4:1 E5:1  D5:1 G5:1 B5:1 G5:1  E5:1 A5:1 C#6:1 B5:0.5 A5:0.5  D6:2 r:2";
    return track(s);
}

Buffer makeUp() {
    Song s;
    s.bpm = 100;
    s.arpeggio = true;
    s.chords = {"A", "E", "F#m", "D", "A", "E", "D", "A"};
    s.melody =
        "C#5:1 E5:1 A5:1 E5:1  B4:1 E5:1 G#5:2  A5:1 F#5:1 C#5:1 F#5:1  F#5:1 E5:0.5 D5:0.5 A4:2 "
        "C#5:0.5 D5:0.5 E5:1 A5:1 C#6:1  B5:1 G#5:1 E5:2  F#5:1 A5:1 D6:1 C#6:1  A5:3 r:1";
    return track(s);
}
// The cleaning tools' sounds play over and over while a tool rubs its spot; their ends are
// faded to silence so that the repeat never clicks (the players turn them down).
Buffer toolLoop(Buffer b) {
    normalise(b, kPeak);
    // 6 ms at both ends, shorter than the fade-out in effect, keeps the dip between repeats brief.
    fadeEnds(b, 0.006, 0.006);
    return b;
}

// A brush or cloth at work: strokes back and forth.
Buffer scrub() {
    Buffer b(0.64, true);
    // Strokes start every 0.16 s, and four of them span the 0.64 s buffer, so the rhythm stays
    // even across the repeat. Each lasts 0.2 s and overlaps the next by 0.04 s; odd and even
    // strokes differ in tone to suggest the two directions.
    for (int i = 0; i < 4; ++i) noise(b, 0.16 * i, 0.2, 0.6, i % 2 ? 0.45 : 0.3, 11 + uint32_t(i));
    return toolLoop(b);
}

// A spray bottle held on its spot: a soft steady hiss with a little flutter.
Buffer spray() {
    Buffer b(0.9, true);
    // Bursts of 0.3 s start every 0.15 s, so each overlaps the next by half, which keeps the hiss
    // going without gaps. Six steps of 0.15 s fill the 0.9 s buffer.
    for (int i = 0; i < 6; ++i) noise(b, 0.15 * i, 0.3, 0.4, 0.85, 21 + uint32_t(i));
    return toolLoop(b);
}

Buffer coloring() {
    Song s;
    s.bpm = 110;
    s.lead = Timbre::Bell;
    s.leadAmp = 0.3;
    s.arpeggio = true;
    s.chords = {"F", "Dm", "Bb", "C", "F", "Dm", "Gm", "C", "Dm", "Bb", "C", "F"};
    s.melody =
        "C5:0.5 F5:0.5 A5:1 G5:1 F5:1  D5:1 F5:1 A5:2  Bb5:1 A5:0.5 G5:0.5 F5:1 D5:1  E5:1 G5:1 C6:2 "
        "A5:0.5 G5:0.5 F5:1 C5:1 F5:1  A5:1 F5:1 D5:2  G5:1 Bb5:1 D6:1 Bb5:1  C6:3 r:1 "
        "F5:1 E5:0.5 D5:0.5 A4:1 D5:1  F5:1 D5:1 Bb4:2  E5:1 G5:1 Bb5:1 G5:1  F5:2 r:2";
    return track(s);
}

// Maps the names accepted on the command line to their recipes. The map is built on the first call
// and the same one is returned afterwards, which lets main compare an iterator from one call with
// end() from another. A new sound must be added here to be listed or rendered.
const std::map<std::string, std::function<Buffer()>>& sounds() {
    static const std::map<std::string, std::function<Buffer()>> all = {
        {"Click", click},   {"Pick", pick},         {"Drop", drop},     {"StarPop", starPop},
        {"Panel", panel},   {"Complete", complete}, {"Fail", fail},     {"BG", bg},
        {"BG2", bg2},       {"Spa", spa},           {"DressUp", dressUp}, {"MakeUp", makeUp},
        {"Coloring", coloring}, {"Jump", jump},       {"Dead", dead},
        {"Scrub", scrub},   {"Spray", spray},
    };
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        // Prints in the map's sorted order, not the order of the table, and renders nothing.
        for (const auto& [name, make] : sounds()) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: zentle_synth <Name> <out.wav> | --list\n");
        // Exit code 2 means a bad command line or unknown name; 1 means that rendering or writing
        // failed.
        return 2;
    }
    const auto it = sounds().find(argv[1]);
    if (it == sounds().end()) {
        std::fprintf(stderr, "zentle_synth: unknown sound '%s' (try --list)\n", argv[1]);
        return 2;
    }
    try {
        // The recipe runs here, before writeWav is entered, so an exception from either is caught
        // below and reported with the sound's name.
        if (!writeWav(it->second(), argv[2])) {
            std::fprintf(stderr, "zentle_synth: cannot write '%s'\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zentle_synth: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
