#pragma once
// A stereo float signal at the game's rate, with the mixing operations the
// effects and the music loops are built from.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sfx {

class Rng;

constexpr int kSampleRate = 44100;
// Frames in a number of seconds.
inline long frames(double seconds) {
    return long(seconds * kSampleRate + 0.5);
}

class StereoBuffer {
  public:
    StereoBuffer() = default;
    explicit StereoBuffer(long frameCount);

    long frameCount() const { return long(left_.size()); }
    double seconds() const { return double(left_.size()) / kSampleRate; }
    void resize(long frameCount);
    std::vector<float>& left() { return left_; }
    std::vector<float>& right() { return right_; }
    const std::vector<float>& left() const { return left_; }
    const std::vector<float>& right() const { return right_; }

    // Adds a mono signal starting at `offset` with a constant-power pan
    // (-1 left .. 1 right). Samples past the end are dropped, or, for a loop,
    // wrapped round to the start so release tails flow into the next pass.
    void add(const std::vector<float>& mono, long offset, float gain, float pan = 0, bool wrap = false);
    void add(const StereoBuffer& other, long offset, float gain, bool wrap = false);

    float peak() const;
    void scale(float gain);
    // Scales so the loudest sample sits at `dbfs` (e.g. -3).
    void normalizeTo(float dbfs);
    // Raised-cosine fades, so nothing starts or stops with a click.
    void fadeIn(double seconds);
    void fadeOut(double seconds);
    // Drops the silent tail below `floorDb` relative to the peak, keeping a short margin.
    void trimTail(float floorDb);

    // Interleaved 16-bit samples with triangular dither, clamped to the range.
    std::vector<int16_t> toPcm16(Rng& rng) const;

  private:
    std::vector<float> left_, right_;
};

} // namespace sfx
