/*
 * Scores a decoded effect against the synthesiser's buffer and turns the figures into a pass or
 * fail and a printable row. measureFile decodes an Ogg file and hands both buffers to measure,
 * which takes peaks, power and residual directly from the samples, then sends each channel through
 * compareChannel. That calls bandPowers, a windowed Fourier transform summed into 1/3-octave
 * bands, once per signal with the same frame count, so both grids have the same shape. Nothing is
 * kept between calls except the table of band centres.
 */
#include "tools/sfxgen/Fidelity.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>

namespace sfx {

namespace {

constexpr int kWindow = 2048; // 46 ms at 44.1 kHz
// Half a window of overlap puts every frame under two windows, so a sound at the faded edge of one
// is near the middle of the other.
constexpr int kHop = kWindow / 2;
// Keeps log10 away from zero: silence reads as -200 dB instead of minus infinity, and differences
// stay finite.
constexpr double kTiny = 1e-20;

double dB(double power) {
    return 10.0 * std::log10(std::max(power, kTiny));
}

// In-place radix-2 transform; `a.size()` is a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the input in bit-reversed order, with j counting in step with i but carrying from the
    // top bit down. For n = 8, j runs 0, 4, 2, 6, 1, 5, 3, 7. Swapping only when i < j moves each
    // pair once; without that test the second visit would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Merges transforms of length len / 2 into length len, in place. u and v are copied first
    // because both outputs overwrite the slots they came from. The result is not scaled by n,
    // which cancels out when two signals are compared.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / double(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Power per band per window: [window][band].
std::vector<std::vector<double>> bandPowers(const std::vector<float>& x, long frames, int rate) {
    const std::vector<double>& centres = Fidelity::bandCentres();
    // Bins that fall in no band keep -1 and are left out of the sums; bin 0, the constant offset,
    // is never assigned. Band edges lie a sixth of an octave either side of the centre: at 44.1
    // kHz bin 46 is 990.5 Hz and lands in the 1 kHz band, which spans about 891 to 1122 Hz.
    std::vector<int> bandOfBin(kWindow / 2 + 1, -1);
    for (int bin = 1; bin <= kWindow / 2; ++bin) {
        const double f = double(bin) * rate / kWindow;
        for (size_t b = 0; b < centres.size(); ++b)
            if (f >= centres[b] * std::pow(2.0, -1.0 / 6) && f < centres[b] * std::pow(2.0, 1.0 / 6)) {
                bandOfBin[size_t(bin)] = int(b);
                break;
            }
    }
    // Dividing by kWindow, not kWindow - 1, makes the weights of two half-overlapping windows add
    // up to 1 at every frame.
    std::vector<double> hann(kWindow);
    for (int i = 0; i < kWindow; ++i)
        hann[size_t(i)] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kWindow);
    std::vector<std::vector<double>> out;
    std::vector<std::complex<double>> buf(kWindow);
    // Windows start half a window before the signal so its first attack is seen whole.
    for (long at = -kHop; at < frames; at += kHop) {
        for (int i = 0; i < kWindow; ++i) {
            const long s = at + i;
            // Positions before the start, past the end or beyond a shorter vector read as silence,
            // so the first and last windows need no special case.
            const double v = s >= 0 && s < frames && size_t(s) < x.size() ? double(x[size_t(s)]) : 0.0;
            buf[size_t(i)] = v * hann[size_t(i)];
        }
        fft(buf);
        std::vector<double> bands(centres.size(), 0.0);
        // Real input gives a mirrored spectrum, so the bins up to kWindow / 2 hold everything
        // needed.
        for (int bin = 1; bin <= kWindow / 2; ++bin)
            if (bandOfBin[size_t(bin)] >= 0) bands[size_t(bandOfBin[size_t(bin)])] += std::norm(buf[size_t(bin)]);
        out.push_back(std::move(bands));
    }
    return out;
}

struct ChannelFigures {
    double worstBand = 0, worstBandHz = 0, worstBandBelow = 0;
    std::vector<double> shortDiffs;
};

// Both signals must be analysed over the same frames, since the loops index b by a's windows.
ChannelFigures compareChannel(const std::vector<float>& ref, const std::vector<float>& dec, long frames, int rate) {
    ChannelFigures f;
    const auto a = bandPowers(ref, frames, rate), b = bandPowers(dec, frames, rate);
    const std::vector<double>& centres = Fidelity::bandCentres();
    std::vector<double> wholeA(centres.size(), 0.0), wholeB(centres.size(), 0.0);
    double loudestCell = kTiny;
    for (size_t w = 0; w < a.size(); ++w)
        for (size_t k = 0; k < centres.size(); ++k) {
            wholeA[k] += a[w][k];
            wholeB[k] += b[w][k];
            // The loudest cell is sought in both signals, so noise added by the coder can raise
            // the floor too; the whole-clip range below uses the reference alone.
            loudestCell = std::max({loudestCell, a[w][k], b[w][k]});
        }
    const double loudestBand = dB(*std::max_element(wholeA.begin(), wholeA.end()));
    for (size_t k = 0; k < centres.size(); ++k) {
        if (dB(wholeA[k]) < loudestBand - Fidelity::kWholeRange) continue;
        const double d = std::fabs(dB(wholeB[k]) - dB(wholeA[k]));
        if (d > f.worstBand) {
            f.worstBand = d;
            f.worstBandHz = centres[k];
            f.worstBandBelow = loudestBand - dB(wholeA[k]);
        }
    }
    // A cell below the range is as good as silent: differences there are clamped to its floor.
    const double floor = dB(loudestCell) - Fidelity::kShortRange;
    for (size_t w = 0; w < a.size(); ++w)
        for (size_t k = 0; k < centres.size(); ++k) {
            const double la = dB(a[w][k]), lb = dB(b[w][k]);
            // Skips a cell only when both sides are under the floor. With a floor of 20 dB, levels
            // of 25 and 5 count as a difference of 5, not 20.
            if (std::max(la, lb) < floor) continue;
            f.shortDiffs.push_back(std::fabs(std::max(la, floor) - std::max(lb, floor)));
        }
    return f;
}

} // namespace

// Built once on first use and shared, so the returned reference stays valid and band indices mean
// the same in every caller.
const std::vector<double>& Fidelity::bandCentres() {
    static const std::vector<double> centres = [] {
        std::vector<double> c;
        for (int k = -16; k <= 13; ++k) // 25 Hz .. 20 kHz around 1 kHz
            c.push_back(1000.0 * std::pow(2.0, k / 3.0));
        return c;
    }();
    return centres;
}

// Powers are summed over the windows, not averaged, so a longer steady sound reads higher; compare
// levels only between signals of equal length.
std::vector<double> Fidelity::bandLevels(const std::vector<float>& signal, int rate) {
    const auto cells = bandPowers(signal, long(signal.size()), rate);
    std::vector<double> levels(bandCentres().size(), 0.0);
    for (const auto& w : cells)
        for (size_t k = 0; k < levels.size(); ++k)
            levels[k] += w[k];
    for (double& l : levels)
        l = dB(l);
    return levels;
}

// The other figures cover just the frames both signals have, so the length must be tested on its
// own. shortWorst is not judged.
bool Fidelity::Result::passed() const {
    return lengthDiff == 0 && peakDbfs <= kMaxPeakDbfs && std::fabs(peakDiff) <= kMaxPeakDiff &&
           std::fabs(rmsDiff) <= kMaxRmsDiff && residual <= kMaxResidual && worstBand <= kMaxBandDiff &&
           shortP95 <= kMaxShortP95;
}

Fidelity::Result Fidelity::measure(const StereoBuffer& original, const StereoBuffer& decoded) {
    Result r;
    r.lengthDiff = decoded.frameCount() - original.frameCount();
    const long n = std::min(original.frameCount(), decoded.frameCount());
    double peakA = 0, peakB = 0, powA = 0, powB = 0, powErr = 0;
    for (int c = 0; c < 2; ++c) {
        const std::vector<float>& a = c ? original.right() : original.left();
        const std::vector<float>& b = c ? decoded.right() : decoded.left();
        for (long i = 0; i < n; ++i) {
            const double x = a[size_t(i)], y = b[size_t(i)];
            peakA = std::max(peakA, std::fabs(x));
            peakB = std::max(peakB, std::fabs(y));
            powA += x * x;
            powB += y * y;
            powErr += (y - x) * (y - x);
        }
    }
    r.peakDbfs = 20.0 * std::log10(std::max(peakB, 1e-10));
    r.peakDiff = r.peakDbfs - 20.0 * std::log10(std::max(peakA, 1e-10));
    // Both sums cover the same number of samples, so their ratio equals that of the mean squares.
    // A decoded copy at 0.9 times the original gives -0.92 dB here and a residual of -20 dB: the
    // residual passes, this limit does not.
    r.rmsDiff = dB(powB) - dB(powA);
    r.residual = dB(powErr) - dB(powA);
    std::vector<double> cells;
    for (int c = 0; c < 2; ++c) {
        ChannelFigures f = compareChannel(c ? original.right() : original.left(),
                                          c ? decoded.right() : decoded.left(), n, kSampleRate);
        // Reports the worse channel's band together with its own frequency and depth; on a tie the
        // left channel stays.
        if (f.worstBand > r.worstBand) {
            r.worstBand = f.worstBand;
            r.worstBandHz = f.worstBandHz;
            r.worstBandBelow = f.worstBandBelow;
        }
        cells.insert(cells.end(), f.shortDiffs.begin(), f.shortDiffs.end());
    }
    if (!cells.empty()) {
        r.shortWorst = *std::max_element(cells.begin(), cells.end());
        // With 101 cells from both channels together this is index 95 in ascending order.
        // nth_element places just that value and reorders the rest, which is enough here.
        auto p95 = cells.begin() + long(double(cells.size() - 1) * 0.95);
        std::nth_element(cells.begin(), p95, cells.end());
        r.shortP95 = *p95;
    }
    return r;
}

// On failure error is set and out is left as it was, because samples gather in local vectors until
// the stream ends.
bool Fidelity::decodeOgg(const std::string& path, StereoBuffer& out, std::string& error) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        error = "does not open as Ogg Vorbis";
        return false;
    }
    const vorbis_info* vi = ov_info(&vf, -1);
    if (!vi || vi->rate != kSampleRate || vi->channels < 1 || vi->channels > 2) {
        ov_clear(&vf);
        error = "is not mono or stereo at 44.1 kHz";
        return false;
    }
    // Copied out because vi points into vf's own data, which ov_clear releases.
    const int channels = vi->channels;
    std::vector<float> left, right;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        // Negative results include gaps in the stream, so a damaged file fails instead of being
        // measured with frames missing.
        if (n < 0) {
            ov_clear(&vf);
            error = "decode error " + std::to_string(n);
            return false;
        }
        left.insert(left.end(), pcm[0], pcm[0] + n);
        // For mono, channels - 1 is 0, so the same samples go to both sides.
        right.insert(right.end(), pcm[channels - 1], pcm[channels - 1] + n);
    }
    ov_clear(&vf);
    out.resize(long(left.size()));
    out.left() = std::move(left);
    out.right() = std::move(right);
    return true;
}

bool Fidelity::measureFile(const std::string& path, const StereoBuffer& original, Result& out, std::string& error) {
    StereoBuffer decoded;
    if (!decodeOgg(path, decoded, error)) return false;
    out = measure(original, decoded);
    return true;
}

std::string Fidelity::header() {
    return "file                          frames  peak dBFS  d-peak  d-rms  residual  band dB (Hz, below)  "
           "short p95/max  verdict";
}

// A name longer than 28 characters shifts the columns out of line with header(), and snprintf cuts
// the row at 255 characters.
std::string Fidelity::row(const std::string& file, const Result& r) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%-28s %+7ld  %8.2f  %+6.2f  %+5.2f  %7.1f  %4.2f (%5.0f, %4.1f)  %5.2f / %5.2f  %s", file.c_str(),
                  r.lengthDiff, r.peakDbfs, r.peakDiff, r.rmsDiff, r.residual, r.worstBand, r.worstBandHz,
                  r.worstBandBelow,
                  r.shortP95, r.shortWorst, r.passed() ? "ok" : "FAIL");
    return line;
}

// Filled from the constants passed() tests, so the printed limits follow a change there, rounded
// to the decimals given in the format.
std::string Fidelity::limits() {
    char line[256];
    std::snprintf(line, sizeof line,
                  "same length, peak <= %.1f dBFS and within %.1f dB, rms within %.2f dB, residual <= %.0f dB, "
                  "bands within %.1f dB, window-bands p95 <= %.1f dB",
                  kMaxPeakDbfs, kMaxPeakDiff, kMaxRmsDiff, kMaxResidual, kMaxBandDiff, kMaxShortP95);
    return line;
}

} // namespace sfx
