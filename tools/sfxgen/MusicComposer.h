#pragma once
// The three music loops. Each piece is written as a chord chart and a melody
// in note names; an arrangement per piece turns them into pad, chords, bass,
// melody and (for the lively one) light percussion. Everything is rendered on
// a circular canvas: notes that ring past the end continue at the start, and
// the reverb and filters run the loop twice and keep the second pass, so the
// last frame flows into the first without a click.
#include "tools/sfxgen/StereoBuffer.h"

#include <string>
#include <string_view>
#include <vector>

namespace sfx {

class Rng;

class MusicComposer {
  public:
    static std::vector<std::string> names();
    static bool has(std::string_view name);
    // Renders one whole loop; an empty buffer for an unknown name.
    static StereoBuffer render(std::string_view name, Rng& rng);

    struct Chord {
        double beat = 0, length = 0; // in beats
        int root = 0;                // pitch class
        int bass = 0;                // pitch class of the bass note (the slash note if any)
        std::vector<int> intervals;  // semitones above the root
    };
    struct Note {
        double beat = 0, length = 0;
        int midi = 0;
    };
    // "F | Am7 | Csus4 C | G/B": bars split by '|', a bar's chords share it evenly.
    static std::vector<Chord> parseChords(std::string_view chart, int beatsPerBar, std::string& error);
    // "C5:1.5 A4:.5 r:1 | ...": note name (or r for a rest) and length in beats
    // (default 1); each bar between '|' must add up to beatsPerBar.
    static std::vector<Note> parseMelody(std::string_view text, int beatsPerBar, std::string& error);
    // Note name such as "C5", "F#4", "Bb3" to a MIDI number; -1 when malformed.
    static int parseNoteName(std::string_view name);
};

} // namespace sfx
