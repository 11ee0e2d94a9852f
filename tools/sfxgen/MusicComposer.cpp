/*
 * Turns short chord and melody strings into finished stereo loops. render looks a piece up in a
 * table, parses both strings into a Score timed in beats, lets that piece's arrangement function
 * lay synthesised notes on a Loop, then filters, reverberates and normalises the buffer in that
 * order. Notes and their timing draw from the one Rng the caller passes in, so adding, dropping or
 * reordering notes shifts the random draws of everything after them. Text that fails to parse is
 * reported on stderr and gives an empty buffer.
 */
#include "tools/sfxgen/MusicComposer.h"

#include "tools/sfxgen/Biquad.h"
#include "tools/sfxgen/Instruments.h"
#include "tools/sfxgen/Reverb.h"
#include "tools/sfxgen/Rng.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

namespace sfx {

namespace {

using I = Instruments;

// Keeps empty pieces, so "a||b" gives three and a trailing separator gives an empty last one; the
// parsers rely on this to reject empty bars. The pieces are views into the caller's text, which
// must outlive them.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    // The test is <= so that a separator at the very end still yields its empty piece; after the
    // last piece start is size + 1, which ends the loop.
    while (start <= s.size()) {
        size_t end = s.find(sep, start);
        if (end == std::string_view::npos) end = s.size();
        out.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    for (std::string_view w : split(s, ' '))
        if (!w.empty()) out.push_back(w);
    return out;
}

// Reads a letter A to G and an optional accidental, and sets used to the characters consumed so
// the caller can go on from there. Returns -1 and leaves used untouched when there is no valid
// letter.
int pitchClass(std::string_view s, size_t& used) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (s.empty() || s[0] < 'A' || s[0] > 'G') return -1;
    int pc = base[s[0] - 'A'];
    used = 1;
    if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) {
        pc += s[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Adding 12 first keeps Cb from going negative: 0 - 1 becomes 11. B# wraps the other way, from
    // 12 to 0, and parseNoteName has to correct the octave for both.
    return (pc + 12) % 12;
}

// Semitones above the root for each chord suffix. A suffix missing here makes parseChords fail.
// The 14 is a ninth; voice folds it into the same octave as the other tones.
const std::map<std::string_view, std::vector<int>>& qualities() {
    static const std::map<std::string_view, std::vector<int>> q = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}},      {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},   {"sus2", {0, 2, 7}}, {"sus4", {0, 5, 7}},       {"7sus4", {0, 5, 7, 10}},
        {"add9", {0, 4, 7, 14}}, {"6", {0, 4, 7, 9}}, {"m9", {0, 3, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}},
    };
    return q;
}

// A piece's canvas: beats to frames, and notes laid on it with a little human looseness.
struct Loop {
    StereoBuffer buf;
    double bpm;
    // Held by reference, so the generator must outlive the Loop.
    Rng& rng;
    // The buffer is exactly as long as the score, for example 48 beats at 84 bpm make 48 * 60 /
    // 84, about 34.3 seconds. Ringing tails get no extra room, because put wraps them to the
    // start.
    Loop(double beats, double bpm_, Rng& r) : buf(frames(beats * 60.0 / bpm_)), bpm(bpm_), rng(r) {}
    double sec(double beats) const { return beats * 60.0 / bpm; }
    void put(const std::vector<float>& v, double beat, float gain, float pan, double looseness = 0.004) {
        // looseness is in seconds and is added after the conversion from beats, so the spread does
        // not change with tempo. Even at looseness 0 a random number is drawn.
        const double t = sec(beat) + looseness * rng.bipolar();
        buf.add(v, frames(t), gain * float(1.0 + 0.06 * rng.bipolar()), pan, true);
    }
};

double freq(int midi) {
    return I::midiToFreq(midi);
}

// Chord tones as pitches in the octave from `low` up: close voicings that move little.
std::vector<int> voice(const MusicComposer::Chord& c, int low) {
    std::vector<int> out;
    for (int iv : c.intervals) {
        const int pc = (c.root + iv) % 12;
        // Moves the pitch class to the first match at or above low. The second + 12 and % 12 are
        // needed because % keeps the sign in C++: for pitch class 0 and low 53, -53 % 12 is -5,
        // which becomes 7 and gives 60. An F major triad from 53 thus comes out as 53, 57, 60.
        out.push_back(low + ((pc - low) % 12 + 12) % 12);
    }
    // Sorted by pitch, so index 0 is the lowest tone and not necessarily the root; the arpeggio
    // patterns and strums below count on this rising order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Uses the slash note rather than the root and lands in low to low + 11: with the default 36, C is
// 36 and the B of G/B is 47.
int bassNote(const MusicComposer::Chord& c, int low = 36) {
    return low + ((c.bass - low) % 12 + 12) % 12;
}

// One piece as text. The chord chart alone sets the loop's length and nothing compares it with the
// melody, so both strings must have the same number of bars.
struct Piece {
    double bpm;
    int beatsPerBar;
    const char* chords;
    const char* melody;
};

// Warm and homely: F major, an easy walk with a flute over electric piano.
const Piece kMainMenu = {
    84, 4, "F | Am7 | Bbmaj7 | C | Dm7 | Am7 | Bbmaj7 | Csus4 C | Gm7 | Am7 | Bbmaj7 | C7",
    "C5:1.5 A4:.5 F4:1 A4:1 | G4:1.5 E4:.5 C5:2 | D5:1.5 C5:.5 A4:1 F4:1 | G4:3 r:1 |"
    "F4:1 A4:1 D5:1.5 C5:.5 | C5:1 E5:1 C5:1 A4:1 | Bb4:1.5 A4:.5 G4:1 F4:1 | G4:2 E4:2 |"
    "D5:1.5 Bb4:.5 G4:1 F4:1 | E4:1 G4:1 C5:1.5 A4:.5 | F4:1 D5:1 C5:1 Bb4:1 | A4:1 G4:1 E4:1 G4:1"};

// Light and lively: C major, bouncing marimba, strummed plucks and a bright lead.
const Piece kGame1 = {
    116, 4, "C | G/B | Am | F | C | G | F | G | Am | F | C | G | F | G | Em7 Am | Dm7 G7",
    "E5:.5 G5:.5 C6:1 B5:.5 G5:.5 E5:1 | D5:.5 G5:.5 B5:1 A5:.5 G5:.5 D5:1 |"
    "C5:.5 E5:.5 A5:1 G5:.5 E5:.5 C5:.5 E5:.5 | F5:1.5 E5:.5 D5:1 C5:1 |"
    "E5:.5 G5:.5 C6:1 D6:.5 C6:.5 G5:1 | B5:.5 A5:.5 G5:1 D5:1 G5:1 |"
    "A5:.5 G5:.5 F5:.5 E5:.5 D5:1 F5:1 | E5:1 D5:1 B4:1 r:1 |"
    "A5:1 E5:.5 A5:.5 C6:1 B5:1 | A5:1.5 G5:.5 F5:1 C5:1 | G5:1 E5:.5 G5:.5 C6:1.5 G5:.5 |"
    "B5:1 A5:.5 G5:.5 D5:2 | F5:.5 A5:.5 C6:1 A5:.5 F5:.5 C5:1 | D5:.5 G5:.5 B5:1 A5:.5 B5:.5 D6:1 |"
    "E5:1 G5:1 A5:1 C6:1 | D6:1 C6:.5 A5:.5 B5:1 G5:1"};

// Calm and focused: A minor, slow pad and a quiet arpeggio, a few long melody notes.
const Piece kRodozirer = {72, 4, "Am9 | Fmaj7 | Cmaj7 | Gadd9 | Am9 | Fmaj7 | Dm9 | Esus4 E | Fmaj7 | G6",
                          "E5:2 B4:1 C5:1 | A4:3 r:1 | G4:1 B4:1 E5:2 | D5:3 r:1 | C5:1.5 B4:.5 A4:1 E5:1 |"
                          "E5:2 C5:2 | F5:1.5 E5:.5 D5:1 A4:1 | B4:2 G#4:2 | A4:1 C5:1 E5:2 | D5:2 B4:1 r:1"};

struct Score {
    std::vector<MusicComposer::Chord> chords;
    std::vector<MusicComposer::Note> melody;
    double beats = 0;
};

// Parses the melody only if the chart was good. On any error the returned Score has zero beats,
// which render takes as failure.
Score parse(const Piece& p) {
    Score s;
    std::string error;
    s.chords = MusicComposer::parseChords(p.chords, p.beatsPerBar, error);
    if (error.empty()) s.melody = MusicComposer::parseMelody(p.melody, p.beatsPerBar, error);
    if (!error.empty()) {
        std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
        return {};
    }
    // The end of the last chord is the length of the loop: twelve bars of four beats give 44 + 4 =
    // 48.
    if (!s.chords.empty()) s.beats = s.chords.back().beat + s.chords.back().length;
    return s;
}

void homely(Loop& L, const Score& s) {
    for (const auto& c : s.chords) {
        int side = 0;
        for (int n : voice(c, 53))
            L.put(I::pad(L.rng, freq(n), L.sec(c.length), 0.5, 1.4, 1100), c.beat, 0.05f,
                  (side++ % 2) ? 0.5f : -0.5f, 0);
        for (double o : {0.0, 2.0}) {
            // A chord that fills half a bar has only 2 beats, so its second strike is skipped; it
            // would fall on the next chord.
            if (o >= c.length) continue;
            const auto v = voice(c, 57);
            for (size_t i = 0; i < v.size(); ++i)
                L.put(I::electricPiano(freq(v[i]), L.sec(std::min(1.8, c.length - o)), o == 0 ? 0.55 : 0.42),
                      c.beat + o + 0.018 * double(i), 0.12f, -0.2f);
        }
        const auto arp = voice(c, 62);
        const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int k = 0; k < int(c.length * 2); ++k) {
            // The modulo lets one pattern serve chords of different sizes: with a triad, index 3
            // wraps to the lowest tone, so the figure becomes 0 1 2 0 2 1 2 0.
            const int n = arp[size_t(pattern[k % 8]) % arp.size()];
            L.put(I::pluck(L.rng, freq(n), 0.9, 0.35, 1.0), c.beat + 0.5 * k, k % 2 ? 0.08f : 0.11f, 0.35f);
        }
        const int root = bassNote(c);
        // A full-bar chord gets the bass note twice and then the fifth above it, leading into the
        // next bar. Shorter chords get a single note held for 90% of their length.
        if (c.length >= 4) {
            L.put(I::bass(freq(root), L.sec(1.4), 0.8), c.beat, 0.3f, 0);
            L.put(I::bass(freq(root), L.sec(0.9), 0.7), c.beat + 2, 0.28f, 0);
            L.put(I::bass(freq(root + 7), L.sec(0.9), 0.7), c.beat + 3, 0.26f, 0);
        } else {
            L.put(I::bass(freq(root), L.sec(c.length * 0.9), 0.8), c.beat, 0.3f, 0);
        }
    }
    for (double b = 0; b < s.beats; b += 1.0) {
        if (int(b) % 2 == 0) L.put(I::kick(0.5), b, 0.16f, 0, 0.002);
        L.put(I::shaker(L.rng, 0.8), b + 0.5, 0.05f, 0.25f, 0.003);
    }
    for (const auto& n : s.melody) {
        L.put(I::flute(L.rng, freq(n.midi), L.sec(n.length) * 0.95, 0.8), n.beat, 0.2f, 0.05f);
        // The last third is doubled an octave up for a lift before the loop turns round.
        if (n.beat >= s.beats * 2.0 / 3.0) L.put(I::glock(freq(n.midi + 12), 1.0), n.beat, 0.05f, -0.1f);
    }
}

void lively(Loop& L, const Score& s) {
    for (const auto& c : s.chords) {
        for (int n : voice(c, 55))
            L.put(I::pad(L.rng, freq(n), L.sec(c.length), 0.2, 0.6, 1800), c.beat, 0.025f, 0, 0);
        const auto arp = voice(c, 67);
        // No index goes above 2, so a seventh chord sounds only its three lowest tones here.
        const int pattern[] = {0, 1, 2, 1, 2, 0, 1, 2};
        for (int k = 0; k < int(c.length * 2); ++k) {
            const int n = arp[size_t(pattern[k % 8]) % arp.size()];
            L.put(I::marimba(L.rng, freq(n), k % 2 ? 0.6 : 0.85), c.beat + 0.5 * k, 0.15f, -0.35f);
        }
        const auto strum = voice(c, 62);
        // Strums fall on the off-beats 0.5, 1.5 and so on. Each string starts 0.03 beats after the
        // one below it, about 16 ms at 116 bpm.
        for (double o = 0.5; o < c.length; o += 1.0)
            for (size_t i = 0; i < strum.size(); ++i)
                L.put(I::pluck(L.rng, freq(strum[i]), 0.3, 0.55, 0.35), c.beat + o + 0.03 * double(i), 0.07f,
                      0.35f);
        const int root = bassNote(c);
        // A bar of bass as beat offsets and semitones above the bass note. Entries at or past the
        // chord's end are dropped, so a two-beat chord plays only those at 0 and 1.5.
        const struct {
            double at;
            int step;
        } bassLine[] = {{0, 0}, {1.5, 0}, {2, 7}, {3, 12}, {3.5, 7}};
        for (const auto& b : bassLine)
            if (b.at < c.length)
                L.put(I::bass(freq(root + b.step), L.sec(0.42), 0.85), c.beat + b.at, 0.3f, 0);
    }
    // Percussion follows bars, not chords, and assumes four beats to a bar; a piece in another
    // metre would need its own loop here.
    for (int bar = 0; bar < int(s.beats / 4); ++bar) {
        const double b = bar * 4.0;
        for (double k : {0.0, 2.0})
            L.put(I::kick(0.9), b + k, 0.28f, 0, 0.002);
        // An extra kick closes every fourth bar, since bar counts from 0.
        if (bar % 4 == 3) L.put(I::kick(0.6), b + 2.5, 0.2f, 0, 0.002);
        for (double k : {1.0, 3.0})
            L.put(I::snap(L.rng, 0.8), b + k, 0.1f, 0.1f, 0.003);
        for (int e = 0; e < 8; ++e)
            L.put(I::shaker(L.rng, e % 2 ? 1.0 : 0.6), b + 0.5 * e, 0.06f, 0.3f, 0.003);
    }
    for (const auto& n : s.melody) {
        L.put(I::pluck(L.rng, freq(n.midi), L.sec(n.length) + 0.35, 0.65, 0.9), n.beat, 0.24f, 0.0f);
        L.put(I::glock(freq(n.midi + 12), 0.6), n.beat, 0.06f, -0.1f);
    }
}

void calm(Loop& L, const Score& s) {
    for (const auto& c : s.chords) {
        for (int n : voice(c, 57))
            for (float pan : {-0.6f, 0.6f})
                L.put(I::pad(L.rng, freq(n), L.sec(c.length), 1.0, 2.2, 1300), c.beat, 0.045f, pan, 0);
        auto up = voice(c, 64);
        // Adds the lowest tone an octave up as the top of the arpeggio. A four-note chord then has
        // five tones and the pattern peaks on that octave; a five-note chord peaks on its own
        // highest tone and never reaches it.
        up.push_back(up.front() + 12);
        const int pattern[] = {0, 1, 2, 3, 4, 3, 2, 1};
        for (int k = 0; k < int(c.length * 2); ++k) {
            // Step 0 is exempt, so the first arpeggio note of a chord always sounds and marks the
            // change.
            if (k != 0 && L.rng.uniform() < 0.2) continue; // breathing room in the arpeggio
            const int n = up[size_t(pattern[k % 8]) % up.size()];
            L.put(I::electricPiano(freq(n), 0.8, 0.32), c.beat + 0.5 * k, 0.13f, k % 2 ? 0.3f : -0.3f, 0.006);
        }
        L.put(I::bass(freq(bassNote(c)), L.sec(c.length * 0.95), 0.5), c.beat, 0.26f, 0);
    }
    for (const auto& n : s.melody)
        L.put(I::flute(L.rng, freq(n.midi), L.sec(n.length) * 0.97, 0.55), n.beat, 0.17f, 0.0f);
}

// Runs a per-channel filter over the loop twice and keeps the second pass, so
// the filter's memory at the end carries over into the start.
void loopFilter(StereoBuffer& b, double highPass, double lowPass) {
    const long n = b.frameCount();
    for (auto* ch : {&b.left(), &b.right()}) {
        // Created afresh for each channel, so no filter state leaks from left to right.
        Biquad hp(Biquad::Type::HighPass, highPass, 0.7), lp(Biquad::Type::LowPass, lowPass, 0.7);
        for (int pass = 0; pass < 2; ++pass)
            for (long i = 0; i < n; ++i) {
                const float y = lp.process(hp.process((*ch)[size_t(i)]));
                // The first pass must leave the samples alone: it only warms up the filters, and
                // the second pass has to read the same unfiltered input.
                if (pass == 1) (*ch)[size_t(i)] = y;
            }
    }
}

struct Arrangement {
    const Piece* piece;
    // Lays all notes of the score on the loop; it must not resize the buffer, since wrapping
    // depends on its length.
    void (*arrange)(Loop&, const Score&);
    double room, damping;
    float wet;
};

// Adding a piece means adding an entry here. std::less<> allows lookup by string_view without
// building a std::string, and the map's ordering makes names() come out sorted.
const std::map<std::string, Arrangement, std::less<>>& pieces() {
    static const std::map<std::string, Arrangement, std::less<>> p = {
        {"MainMenu", {&kMainMenu, homely, 0.6, 0.5, 0.32f}},
        {"Game1", {&kGame1, lively, 0.45, 0.5, 0.2f}},
        {"Rodozirer", {&kRodozirer, calm, 0.82, 0.45, 0.45f}},
    };
    return p;
}

} // namespace

std::vector<std::string> MusicComposer::names() {
    std::vector<std::string> out;
    for (const auto& [name, a] : pieces())
        out.push_back(name);
    return out;
}

bool MusicComposer::has(std::string_view name) {
    return pieces().find(name) != pieces().end();
}

StereoBuffer MusicComposer::render(std::string_view name, Rng& rng) {
    auto it = pieces().find(name);
    if (it == pieces().end()) return {};
    const Arrangement& a = it->second;
    const Score score = parse(*a.piece);
    // Catches a score that failed to parse before a zero-length canvas is built from it.
    if (score.beats <= 0) return {};
    Loop loop(score.beats, a.piece->bpm, rng);
    a.arrange(loop, score);
    loopFilter(loop.buf, 30.0, 15000.0);
    Reverb(a.room, a.damping, 0.02).applyLoop(loop.buf, a.wet);
    // Headroom for the lossy encoder, which can raise peaks a little.
    loop.buf.normalizeTo(-3.0f);
    // A member of a local is not moved implicitly on return, so without std::move the whole buffer
    // would be copied.
    return std::move(loop.buf);
}

// C4 is 12 * (4 + 1) + 0 = 60. The lowest accepted name, Cb0, gives 11, so no valid note can be
// mistaken for the -1 of a failure.
int MusicComposer::parseNoteName(std::string_view name) {
    size_t used = 0;
    const int pc = pitchClass(name, used);
    if (pc < 0 || used >= name.size()) return -1;
    int octave = 0;
    const auto rest = name.substr(used);
    auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), octave);
    // The octave must use up the rest of the name, so "C5x" is rejected as well as a bare "C".
    if (ec != std::errc() || ptr != rest.data() + rest.size() || octave < 0 || octave > 9) return -1;
    // Spelled notes keep their octave: "Cb5" is B4 and "B#4" is C5.
    int midi = 12 * (octave + 1) + pc;
    // pitchClass has already wrapped these two: Cb5 arrives as 72 + 11 = 83 and needs 12 less to
    // be B4 at 71, while B#4 arrives as 60 and needs 12 more to be C5 at 72.
    if (name[0] == 'C' && used == 2 && name[1] == 'b') midi -= 12;
    if (name[0] == 'B' && used == 2 && name[1] == '#') midi += 12;
    return midi;
}

// Writes error only on failure and never clears it, so the caller must pass an empty string to
// tell the outcomes apart.
std::vector<MusicComposer::Chord> MusicComposer::parseChords(std::string_view chart, int beatsPerBar,
                                                             std::string& error) {
    std::vector<Chord> out;
    double bar = 0;
    for (std::string_view barText : split(chart, '|')) {
        const auto names = words(barText);
        if (names.empty()) {
            error = "empty bar in chord chart";
            return {};
        }
        // With four beats to a bar, "Csus4 C" as the eighth bar gives two chords of 2 beats,
        // starting at 28 and 30.
        const double len = double(beatsPerBar) / double(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            std::string_view sym = names[i];
            Chord c;
            size_t used = 0;
            c.root = pitchClass(sym, used);
            std::string_view q = sym.substr(c.root < 0 ? 0 : used);
            c.bass = c.root;
            if (auto slash = q.find('/'); slash != std::string_view::npos) {
                size_t bassUsed = 0;
                c.bass = pitchClass(q.substr(slash + 1), bassUsed);
                // The slash note must reach the end of the symbol. A bad one is signalled by
                // setting root to -1, so it meets the same error below as a bad root or suffix.
                if (c.bass < 0 || slash + 1 + bassUsed != q.size()) c.root = -1;
                q = q.substr(0, slash);
            }
            auto found = qualities().find(q);
            if (c.root < 0 || found == qualities().end()) {
                error = "unknown chord \"" + std::string(sym) + "\"";
                return {};
            }
            c.intervals = found->second;
            c.beat = bar * beatsPerBar + len * double(i);
            c.length = len;
            out.push_back(c);
        }
        bar += 1;
    }
    return out;
}

// Follows the same error convention as parseChords. Start times are counted from the start of the
// loop: in a second bar "G4:1.5 E4:.5 C5:2" the notes begin at 4, 5.5 and 6.
std::vector<MusicComposer::Note> MusicComposer::parseMelody(std::string_view text, int beatsPerBar,
                                                            std::string& error) {
    std::vector<Note> out;
    double beat = 0;
    int barIndex = 0;
    for (std::string_view barText : split(text, '|')) {
        double inBar = 0;
        for (std::string_view tok : words(barText)) {
            std::string_view name = tok, lenText = "1";
            if (auto colon = tok.find(':'); colon != std::string_view::npos) {
                name = tok.substr(0, colon);
                lenText = tok.substr(colon + 1);
            }
            double len = 0;
            std::istringstream ls{std::string(lenText)};
            // The eof test rejects trailing characters such as "1.5x"; an empty length, as in
            // "C5:", already fails the read.
            if (!(ls >> len) || len <= 0 || !ls.eof()) {
                error = "bad length in melody token \"" + std::string(tok) + "\"";
                return {};
            }
            // A rest stores no note but still moves inBar forward, so later notes and the bar
            // total stay right.
            if (name != "r") {
                const int midi = parseNoteName(name);
                if (midi < 0) {
                    error = "bad note in melody token \"" + std::string(tok) + "\"";
                    return {};
                }
                out.push_back({beat + inBar, len, midi});
            }
            inBar += len;
        }
        ++barIndex;
        // The tolerance absorbs rounding when lengths such as 0.1 are summed. An empty bar,
        // including one after a trailing '|', totals 0 and fails here.
        if (std::abs(inBar - beatsPerBar) > 1e-9) {
            error = "melody bar " + std::to_string(barIndex) + " has " + std::to_string(inBar) + " beats";
            return {};
        }
        beat += beatsPerBar;
    }
    return out;
}

} // namespace sfx
