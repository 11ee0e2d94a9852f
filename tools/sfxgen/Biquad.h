#pragma once
// A second-order filter section (the usual audio-cookbook shapes). Cheap enough
// to retune every few samples for sweeps.
namespace sfx {

class Biquad {
  public:
    enum class Type { LowPass, HighPass, BandPass, Peak };

    Biquad() = default;
    Biquad(Type type, double freq, double q, double gainDb = 0) { set(type, freq, q, gainDb); }

    void set(Type type, double freq, double q, double gainDb = 0);
    float process(float x);
    void reset() { x1_ = x2_ = y1_ = y2_ = 0; }

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

} // namespace sfx
