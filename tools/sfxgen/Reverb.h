#pragma once
// A small room reverb (parallel damped combs into series all-passes per
// channel) that gives the dry synthesised voices some air.
#include <cstddef>
#include <vector>

namespace sfx {

class StereoBuffer;

class Reverb {
  public:
    // roomSize and damping in 0..1; predelay in seconds.
    Reverb(double roomSize, double damping, double predelay = 0.01);

    // Adds `wet` times the reverberated signal to the buffer. The caller leaves
    // room at the end for the tail.
    void apply(StereoBuffer& buffer, float wet);
    // For a loop: the signal runs through twice and the second pass is kept,
    // so the tail of the last bars rings on under the first ones.
    void applyLoop(StereoBuffer& buffer, float wet);

  private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        size_t pos = 0;
    };
    struct Channel {
        std::vector<Comb> combs;
        std::vector<AllPass> allPasses;
    };

    void reset();
    float processChannel(Channel& ch, float in);

    double feedback_, damping_;
    std::vector<float> predelayL_, predelayR_;
    size_t predelayPos_ = 0;
    Channel left_, right_;
};

} // namespace sfx
