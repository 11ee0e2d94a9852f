#pragma once
// How close a coded effect stays to the synthesiser's own output: the stand-in
// for listening to every file after a change of recipe or encoder setting.
//
// Both signals are cut into 1/3-octave bands (25 Hz to 20 kHz, the ear's range
// in the steps acoustics uses), and compared
// - over the whole clip: each band's level, where the band carries sound
//   (within kWholeRange dB of the clip's loudest band); a change of level
//   below about 1 dB in one band is at the threshold of what a listener can
//   tell even in a direct A/B comparison;
// - moment by moment (46 ms windows): each band's level in each window where
//   either signal is within kShortRange dB of the loudest window-band of the
//   clip. Coding noise that shows up in a quiet moment (pre-echo before an
//   attack, a smeared decay) raises these cells although the whole-clip
//   levels hardly move. The 95th percentile of the differences is judged, the
//   worst cell only shown: a single window-band a few dB off under a loud
//   neighbour is masked, a clip where one cell in twenty is off is not;
// - sample by sample: peak and RMS level, and the residual (decoded minus
//   original) relative to the signal. A perceptual coder does not keep the
//   waveform, so the residual is judged only loosely: far above -10 dB the
//   file is not the sound its recipe makes (a stale file, a wrong channel).
// The length must match to the frame.
#include "tools/sfxgen/StereoBuffer.h"

#include <string>
#include <vector>

namespace sfx {

class Fidelity {
  public:
    static constexpr double kWholeRange = 40;    // dB below the loudest band still checked
    static constexpr double kShortRange = 30;    // dB below the loudest window-band still checked
    static constexpr double kMaxBandDiff = 1.0;  // dB, whole clip, any checked band
    static constexpr double kMaxShortP95 = 3.0;  // dB, 95th percentile of checked window-bands
    static constexpr double kMaxPeakDiff = 0.5;  // dB
    static constexpr double kMaxPeakDbfs = -0.1; // the decoded file must not clip
    static constexpr double kMaxRmsDiff = 0.25;  // dB
    static constexpr double kMaxResidual = -10;  // dB relative to the original's power

    struct Result {
        long lengthDiff = 0;          // decoded frames minus original frames
        double peakDbfs = 0;          // decoded peak
        double peakDiff = 0;          // decoded minus original peak, dB
        double rmsDiff = 0;           // dB
        double residual = 0;          // dB
        double worstBand = 0;         // largest |difference| of a checked band, whole clip, dB
        double worstBandHz = 0;       // its centre
        double worstBandBelow = 0;    // how far it lies below the loudest band, dB
        double shortP95 = 0;          // 95th percentile |difference| of checked window-bands, dB
        double shortWorst = 0;        // the largest, dB
        bool passed() const;
    };

    // The 1/3-octave band centres analysed (Hz).
    static const std::vector<double>& bandCentres();
    // Band levels (dB, power) of one channel over the whole signal.
    static std::vector<double> bandLevels(const std::vector<float>& signal, int rate);

    // Compares a decoded signal (any length) with the original.
    static Result measure(const StereoBuffer& original, const StereoBuffer& decoded);
    // Decodes an Ogg Vorbis file into a stereo buffer (mono is copied to both sides).
    static bool decodeOgg(const std::string& path, StereoBuffer& out, std::string& error);
    static bool measureFile(const std::string& path, const StereoBuffer& original, Result& out, std::string& error);

    // The table the compare run prints.
    static std::string header();
    static std::string row(const std::string& file, const Result& r);
    static std::string limits();
};

} // namespace sfx
