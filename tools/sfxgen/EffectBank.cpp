/*
 * Renders named sound effects by laying instrument notes on a Canvas at chosen times, gains and
 * pans, then passing the mix through finish for reverb, filtering, trimming, fades and level. The
 * recipes table maps a name to the function that builds it; names, has and render read that one
 * table, while letterStep can also be called directly with a step. Many recipes draw their
 * variation from the caller's Rng, so what was rendered earlier with the same Rng affects the
 * result.
 */
#include "tools/sfxgen/EffectBank.h"

#include "tools/sfxgen/Biquad.h"
#include "tools/sfxgen/Instruments.h"
#include "tools/sfxgen/Reverb.h"
#include "tools/sfxgen/Rng.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace sfx {

namespace {

using I = Instruments;
double note(double midi) {
    return I::midiToFreq(midi);
}

// A blank canvas that grows to hold every note laid on it, so no ringing tail is cut off.
struct Canvas {
    StereoBuffer buf;
    // The length is a starting size, not a limit, because put extends it.
    explicit Canvas(double seconds) : buf(frames(seconds)) {}
    void put(const std::vector<float>& v, double at, float gain, float pan = 0) {
        const long start = frames(at);
        // For example the opening popup starts with 0.5 s, and its 0.4 s bell laid at 0.2 s
        // extends the buffer to 0.6 s. Notes that end sooner leave the length as it is.
        if (start + long(v.size()) > buf.frameCount()) buf.resize(start + long(v.size()));
        buf.add(v, start, gain, pan);
    }
};

// Recipes fill this by position, so the field order matters: {-6.0f, -1, 0, 9000} is a -6 dB peak,
// dry, with a 9000 Hz low-pass. Fields left off at the end keep the defaults below.
struct Finish {
    float peakDb = -3;
    double room = -1; // < 0: dry
    float wet = 0;
    double lowPass = 16000;
};

// Common last steps: a little room, no rumble, a gentle top, edges at silence, a set peak.
StereoBuffer finish(Canvas&& c, Finish f) {
    StereoBuffer& b = c.buf;
    if (f.room >= 0) {
        // The buffer is lengthened before the reverb runs, so that the echoes have 1.8 s to ring
        // out past the last note.
        b.resize(b.frameCount() + frames(1.8));
        Reverb(f.room, 0.5, 0.008).apply(b, f.wet);
    }
    for (auto* ch : {&b.left(), &b.right()}) {
        // Built afresh for left and right, since a filter's history from one channel would leak
        // into the other.
        Biquad hp(Biquad::Type::HighPass, 35.0, 0.7), lp(Biquad::Type::LowPass, f.lowPass, 0.7);
        for (float& s : *ch)
            s = lp.process(hp.process(s));
    }
    // Trimming goes first so that the fade-out falls on the end that is kept; the level goes last
    // because filtering and fading both change the peak.
    b.trimTail(-60.0f);
    b.fadeIn(0.001);
    b.fadeOut(0.015);
    b.normalizeTo(f.peakDb);
    // b is a reference into c, so a plain return would copy the samples.
    return std::move(b);
}

StereoBuffer buttonClick(Rng& rng) {
    Canvas c(0.09);
    c.put(I::tick(rng, 1500, 0.06), 0.0, 0.8);
    c.put(I::glide(900, 760, 0.05, 0.001, 0.1), 0.0, 0.35);
    return finish(std::move(c), {-6.0f, -1, 0, 9000});
}

StereoBuffer playButton(Rng& rng) {
    Canvas c(0.9);
    c.put(I::pluck(rng, note(79), 0.6, 0.5, 0.7), 0.0, 0.7, -0.15f);
    c.put(I::pluck(rng, note(86), 0.7, 0.5, 0.8), 0.07, 0.7, 0.15f);
    c.put(I::glock(note(86), 0.7), 0.07, 0.2);
    return finish(std::move(c), {-4.0f, 0.4, 0.25f});
}

StereoBuffer paintButton(Rng& rng) {
    Canvas c(1.4);
    c.put(I::glide(140, 70, 0.2, 0.003, 0.2), 0.0, 0.6);
    c.put(I::whoosh(rng, 0.5, 1500, 7000, 1.2, 0.7), 0.0, 0.12, -0.3f);
    const double arp[] = {84, 88, 91, 96};
    // Pans run -0.3, -0.1, 0.1, 0.3 while the notes climb a C major chord 50 ms apart.
    for (int i = 0; i < 4; ++i)
        c.put(I::glock(note(arp[i]), 0.9), 0.05 + 0.05 * i, 0.35f, -0.3f + 0.2f * i);
    return finish(std::move(c), {-3.0f, 0.55, 0.35f});
}

StereoBuffer taskCompletion(Rng& rng) {
    Canvas c(1.9);
    for (double n : {60.0, 64.0, 67.0, 72.0})
        c.put(I::electricPiano(note(n), 0.9, 0.7), 0.0, 0.22);
    const double arp[] = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i)
        c.put(I::glock(note(arp[i]), 1.0), 0.09 * i, 0.3f, -0.3f + 0.2f * i);
    c.put(I::pluck(rng, note(84), 1.0, 0.55, 1.2), 0.36, 0.3, 0.2f);
    return finish(std::move(c), {-3.0f, 0.6, 0.35f});
}

StereoBuffer storyContinue(Rng& rng) {
    Canvas c(0.8);
    c.put(I::whoosh(rng, 0.25, 700, 3200, 0.8, 0.3), 0.0, 0.3, 0.3f);
    c.put(I::pluck(rng, note(76), 0.5, 0.4, 0.6), 0.08, 0.6, -0.1f);
    c.put(I::pluck(rng, note(81), 0.6, 0.4, 0.7), 0.16, 0.6, 0.1f);
    return finish(std::move(c), {-5.0f, 0.4, 0.25f});
}

StereoBuffer enterButton(Rng& rng) {
    Canvas c(1.3);
    c.put(I::whoosh(rng, 0.5, 300, 2500, 1.0, 0.7), 0.0, 0.35, -0.25f);
    c.put(I::whoosh(rng, 0.5, 320, 2600, 1.0, 0.7), 0.012, 0.35, 0.25f);
    // The whooshes peak at 0.7 of 0.5 s, so the two bells at 0.3 and 0.42 s fall on either side of
    // that 0.35 s crest.
    c.put(I::glock(note(72), 1.0), 0.3, 0.45, -0.1f);
    c.put(I::glock(note(79), 1.0), 0.42, 0.45, 0.1f);
    c.put(I::pad(rng, note(60), 0.4, 0.15, 0.5, 1400), 0.25, 0.12);
    c.put(I::pad(rng, note(67), 0.4, 0.15, 0.5, 1400), 0.25, 0.12);
    return finish(std::move(c), {-3.0f, 0.55, 0.3f});
}

StereoBuffer dialogueNext(Rng& rng) {
    Canvas c(0.16);
    c.put(I::glide(520, 820, 0.11, 0.004, 0.2), 0.0, 0.8);
    c.put(I::tick(rng, 2000, 0.03), 0.0, 0.15);
    return finish(std::move(c), {-6.0f, -1, 0, 8000});
}

// A bunch of keys: a quick shake of small metal pieces, the first hits close together.
StereoBuffer keys(Rng& rng, int hits, double lowFreq, double highFreq, double spread) {
    Canvas c(0.4 + spread);
    double t = 0;
    for (int i = 0; i < hits; ++i) {
        const double f = rng.range(lowFreq, highFreq);
        c.put(I::clink(rng, f, 0.35), t, float(rng.range(0.45, 1.0)), float(rng.range(-0.5, 0.5)));
        // Gaps are 0.5 to 1.6 times an even share of spread. With 5 hits over 0.3 s the share is
        // 0.06 s, so hits come 0.03 to 0.096 s apart.
        t += spread / hits * rng.range(0.5, 1.6);
    }
    // The ring itself: one lower, longer note under the jingle.
    c.put(I::struck(highFreq * 0.42, 0.5, {{1.0, 0.6, 0.18}, {2.7, 0.3, 0.07}, {5.1, 0.15, 0.03}}), 0.01,
          0.3);
    return finish(std::move(c), {-4.0f, 0.3, 0.2f, 13000});
}

StereoBuffer popupWhoosh(Rng& rng, bool opening) {
    Canvas c(0.5);
    const double f0 = opening ? 500 : 3000, f1 = opening ? 3500 : 450;
    const double peakAt = opening ? 0.65 : 0.35, len = opening ? 0.3 : 0.28;
    c.put(I::whoosh(rng, len, f0, f1, 0.9, peakAt), 0.0, 0.5, -0.4f);
    // A second whoosh, 5% higher, 8 ms later and on the other side, with its own noise, makes the
    // sound wide instead of central.
    c.put(I::whoosh(rng, len, f0 * 1.05, f1 * 1.05, 0.9, peakAt), 0.008, 0.5, 0.4f);
    if (opening) c.put(I::glock(note(93), 0.4), 0.2, 0.08);
    return finish(std::move(c), {opening ? -6.0f : -7.0f, 0.3, 0.15f, 11000});
}

StereoBuffer shopItemBought(Rng& rng) {
    Canvas c(1.3);
    c.put(I::tick(rng, 1200, 0.05), 0.0, 0.35);
    c.put(I::coin(note(95), 0.8), 0.02, 0.5, -0.2f);
    c.put(I::coin(note(100), 0.9), 0.1, 0.6, 0.2f);
    for (double n : {76.0, 80.0, 83.0})
        c.put(I::electricPiano(note(n), 0.5, 0.6), 0.1, 0.15);
    return finish(std::move(c), {-3.0f, 0.45, 0.25f});
}

StereoBuffer loadingWhoosh(Rng& rng, bool arriving) {
    Canvas c(1.0);
    const double f0 = arriving ? 200 : 1800, f1 = arriving ? 1800 : 220;
    // An arriving whoosh crests at 0.8 of 0.75 s, which is 0.6 s in, just before the kick at 0.62
    // s.
    const double peakAt = arriving ? 0.8 : 0.25;
    c.put(I::whoosh(rng, 0.75, f0, f1, 0.7, peakAt), 0.0, 0.55, -0.3f);
    c.put(I::whoosh(rng, 0.75, f0 * 1.1, f1 * 1.1, 0.7, peakAt), 0.015, 0.55, 0.3f);
    // The cover settles with a soft thud when it arrives.
    if (arriving) c.put(I::kick(0.5), 0.62, 0.5);
    return finish(std::move(c), {-5.0f, 0.4, 0.2f, 10000});
}

StereoBuffer wordSolved(Rng& rng) {
    Canvas c(1.5);
    const double chord[] = {72, 76, 79, 84};
    // A 25 ms gap between plucks makes the chord a strum; the last string sounds at 0.075 s,
    // before the bells at 0.11 and 0.17 s.
    for (int i = 0; i < 4; ++i)
        c.put(I::pluck(rng, note(chord[i]), 1.2, 0.6, 1.4), 0.025 * i, 0.45f, -0.3f + 0.2f * i);
    for (double n : {72.0, 76.0, 79.0})
        c.put(I::electricPiano(note(n), 0.55, 0.65), 0.0, 0.16);
    c.put(I::glock(note(88), 0.8), 0.11, 0.25, -0.2f);
    c.put(I::glock(note(91), 0.8), 0.17, 0.25, 0.2f);
    return finish(std::move(c), {-2.0f, 0.5, 0.3f});
}

StereoBuffer wrongWord(Rng& rng) {
    Canvas c(0.7);
    c.put(I::glide(note(58), note(53), 0.45, 0.012, 0.35), 0.0, 0.7);
    // Halving a frequency drops it an octave, so this layer starts an octave below the note where
    // the first one ends.
    c.put(I::glide(note(53) / 2, note(50) / 2, 0.45, 0.02, 0.2), 0.0, 0.3);
    return finish(std::move(c), {-6.0f, 0.3, 0.15f, 1500});
}

StereoBuffer bonusCoin(Rng& rng) {
    Canvas c(0.8);
    c.put(I::coin(note(95), 0.4), 0.0, 0.5, -0.15f);
    c.put(I::coin(note(100), 0.6), 0.07, 0.8, 0.15f);
    return finish(std::move(c), {-4.0f, 0.3, 0.15f});
}

StereoBuffer hint(Rng& rng) {
    Canvas c(1.5);
    const double notes[] = {84, 86, 88, 91, 93, 96, 98, 100, 103};
    double t = 0;
    // The bells climb a pentatonic scale and drop from 0.5 to 0.26 in gain, with uneven gaps so
    // the run does not sound mechanical.
    for (int i = 0; i < 9; ++i) {
        c.put(I::glock(note(notes[i]), 0.8), t, float(0.5 - 0.03 * i), float(rng.range(-0.6, 0.6)));
        t += rng.range(0.045, 0.06);
    }
    c.put(I::whoosh(rng, 0.6, 4000, 9000, 2.0, 0.6), 0.0, 0.1);
    return finish(std::move(c), {-4.0f, 0.7, 0.45f});
}

StereoBuffer shuffle(Rng& rng) {
    Canvas c(0.7);
    const float pans[] = {-0.5f, 0.5f, 0.0f};
    // Whooshes go up, down, up. Being 0.14 s long and 0.1 s apart, neighbours overlap by 0.04 s,
    // and the last ends at 0.34 s, about where the ticks below stop.
    for (int i = 0; i < 3; ++i) {
        const bool up = i % 2 == 0;
        c.put(I::whoosh(rng, 0.14, up ? 1200 : 4000, up ? 4000 : 1200, 1.1, 0.5), 0.1 * i, 0.5, pans[i]);
    }
    for (int i = 0; i < 6; ++i)
        c.put(I::tick(rng, rng.range(1500, 2300), 0.04), rng.range(0.0, 0.35), 0.18f,
              float(rng.range(-0.6, 0.6)));
    return finish(std::move(c), {-5.0f, 0.3, 0.15f, 11000});
}

StereoBuffer claimExtraCoins(Rng& rng) {
    Canvas c(1.8);
    const double scale[] = {95, 97, 100, 102, 104}; // E major pentatonic, high
    double t = 0;
    for (int i = 0; i < 12; ++i) {
        c.put(I::coin(note(scale[rng.below(5)]), 0.5), t, float(rng.range(0.45, 0.85)),
              float(rng.range(-0.6, 0.6)));
        t += rng.range(0.05, 0.085);
    }
    // t now stands one gap past the last coin, between 0.6 and 1.02 s, so the closing E major
    // chord follows the run however its gaps fell.
    for (double n : {88.0, 92.0, 95.0})
        c.put(I::glock(note(n), 0.9), t, 0.25);
    return finish(std::move(c), {-3.0f, 0.5, 0.25f});
}

StereoBuffer levelFinished(Rng& rng) {
    Canvas c(2.6);
    // "ta-da-da-daaa": three quick steps up to a held top note over a full chord.
    const double lead[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        c.put(I::horn(note(lead[i]), 0.1, 0.8), 0.13 * i, 0.4);
    // The held note enters at 0.42 s, 0.16 s after the third step, a slightly longer wait than the
    // 0.13 s between steps; chord, bass and second kick share that moment.
    c.put(I::horn(note(84), 0.85, 0.9), 0.42, 0.45);
    for (double n : {64.0, 67.0, 72.0})
        c.put(I::horn(note(n), 0.8, 0.7), 0.42, 0.22f, float((n - 67.0) / 10.0));
    c.put(I::bass(note(48), 0.8, 0.8), 0.42, 0.35);
    c.put(I::kick(0.6), 0.0, 0.3);
    c.put(I::kick(0.8), 0.42, 0.4);
    const double sparkle[] = {91, 96, 100, 103};
    for (int i = 0; i < 4; ++i)
        c.put(I::glock(note(sparkle[i]), 0.9), 0.45 + 0.05 * i, 0.2f, -0.4f + 0.25f * i);
    c.put(I::pluck(rng, note(60), 1.3, 0.5, 1.6), 0.42, 0.25, -0.3f);
    return finish(std::move(c), {-2.0f, 0.6, 0.35f});
}

StereoBuffer coinsCollect(Rng& rng) {
    Canvas c(0.45);
    c.put(I::coin(note(100), 0.4), 0.0, 0.8);
    return finish(std::move(c), {-5.0f, 0.2, 0.1f});
}

// std::less<> lets find take a string_view without building a std::string. Recipes that need more
// than an Rng are wrapped in lambdas that fix the extra arguments.
const std::map<std::string, std::function<StereoBuffer(Rng&)>, std::less<>>& recipes() {
    static const std::map<std::string, std::function<StereoBuffer(Rng&)>, std::less<>> table = {
        {"ButtonClick", buttonClick},
        {"PlaySoundbtnGame1", playButton},
        {"PaintButtonSound", paintButton},
        {"TaskCompletion", taskCompletion},
        {"storyContinue", storyContinue},
        {"EnterBtnSound", enterButton},
        {"DialogueNext", dialogueNext},
        {"key1", [](Rng& r) { return keys(r, 5, 2600, 4200, 0.3); }},
        {"key2", [](Rng& r) { return keys(r, 7, 2300, 3800, 0.4); }},
        {"key3", [](Rng& r) { return keys(r, 4, 2900, 4600, 0.25); }},
        {"showPopup", [](Rng& r) { return popupWhoosh(r, true); }},
        {"hidePopup", [](Rng& r) { return popupWhoosh(r, false); }},
        {"shopItemBought", shopItemBought},
        {"loadingArrive", [](Rng& r) { return loadingWhoosh(r, true); }},
        {"loadingDepart", [](Rng& r) { return loadingWhoosh(r, false); }},
        {"letterSelected", [](Rng& r) { return EffectBank::letterStep(r, 0); }},
        {"wordSolved", wordSolved},
        {"wrongWord", wrongWord},
        {"bonuscoin", bonusCoin},
        {"hint", hint},
        {"shuffle", shuffle},
        {"claimExtraCoins", claimExtraCoins},
        {"levelFinished", levelFinished},
        {"CoinsCollectLevelComplete", coinsCollect},
    };
    return table;
}

} // namespace

// Names come out in the map's byte order, capitals before small letters: "ButtonClick" ahead of
// "bonuscoin".
std::vector<std::string> EffectBank::names() {
    std::vector<std::string> out;
    for (const auto& [name, fn] : recipes())
        out.push_back(name);
    return out;
}

bool EffectBank::has(std::string_view name) {
    return recipes().find(name) != recipes().end();
}

StereoBuffer EffectBank::render(std::string_view name, Rng& rng) {
    auto it = recipes().find(name);
    return it == recipes().end() ? StereoBuffer() : it->second(rng);
}

StereoBuffer EffectBank::letterStep(Rng& rng, int step) {
    // C major pentatonic from C5 upwards, an octave further every five steps.
    const int degrees[] = {0, 2, 4, 7, 9};
    // Step 7 gives 72 + 12 + 4 = 88: one octave up, third degree. step must not be negative, as it
    // indexes degrees.
    const double midi = 72 + 12 * (step / 5) + degrees[step % 5];
    Canvas c(0.5);
    c.put(I::pluck(rng, note(midi), 0.45, 0.45, 0.5), 0.0, 0.75);
    c.put(I::glock(note(midi + 12), 0.35), 0.0, 0.1);
    return finish(std::move(c), {-4.0f, 0.3, 0.15f});
}

} // namespace sfx
