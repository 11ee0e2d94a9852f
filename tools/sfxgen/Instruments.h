#pragma once
// The synthesised voices every effect and music loop is made of. Each renders
// one mono note; the note starts and ends at silence (short raised-cosine
// edges), so it can be dropped anywhere into a mix without a click.
#include <vector>

namespace sfx {

class Rng;

class Instruments {
  public:
    struct Partial {
        double ratio; // of the fundamental
        double amp;
        double decay; // seconds to fall by 1/e
    };

    static double midiToFreq(double note);

    // Plucked string (a damped delay loop): brightness 0..1, decay = seconds to fall by 60 dB.
    static std::vector<float> pluck(Rng& rng, double freq, double seconds, double brightness, double decay);
    // Struck metal or glass: partials that ring and die away on their own.
    static std::vector<float> struck(double freq, double seconds, const std::vector<Partial>& partials,
                                     double attack = 0.002);
    static std::vector<float> coin(double freq, double seconds);
    static std::vector<float> glock(double freq, double seconds);
    // One small metal piece touching another: bright, short, slightly random.
    static std::vector<float> clink(Rng& rng, double freq, double seconds);
    // Two-operator FM electric piano; `hold` is how long the key is down.
    static std::vector<float> electricPiano(double freq, double hold, double velocity);
    // Detuned saws through a low-pass with slow edges.
    static std::vector<float> pad(Rng& rng, double freq, double hold, double attack, double release,
                                  double cutoff);
    static std::vector<float> bass(double freq, double hold, double velocity);
    // Breathy flute-like lead with vibrato that sets in on long notes.
    static std::vector<float> flute(Rng& rng, double freq, double hold, double velocity);
    static std::vector<float> marimba(Rng& rng, double freq, double velocity);
    // Soft horn for fanfares.
    static std::vector<float> horn(double freq, double hold, double velocity);
    static std::vector<float> kick(double velocity);
    static std::vector<float> shaker(Rng& rng, double velocity);
    static std::vector<float> snap(Rng& rng, double velocity);
    // Noise swept through a band-pass from f0 to f1; loudest at `peakAt` (0..1 of the length).
    static std::vector<float> whoosh(Rng& rng, double seconds, double f0, double f1, double q, double peakAt);
    // A short woody click.
    static std::vector<float> tick(Rng& rng, double freq, double seconds);
    // A sine whose pitch glides from f0 to f1 (soft blips and low "no" tones).
    static std::vector<float> glide(double f0, double f1, double seconds, double attack, double harmonics);

  private:
    // Raised-cosine edges: rises over `in`, falls to exactly zero over `out`.
    static void edges(std::vector<float>& v, double in, double out);
    // Exponential-ish envelope: attack, decay towards sustain while held, then release.
    static double adsr(double t, double hold, double attack, double decay, double sustain, double release);
    static void normalize(std::vector<float>& v, float peak = 1.0f);
};

} // namespace sfx
