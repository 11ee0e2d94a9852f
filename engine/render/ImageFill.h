#pragma once
// A picture drawn only in part, as progress bars, timers and radial cooldowns do.
namespace wn {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Horizontal uses Left/Right, Vertical uses Bottom/Top; Radial360 starts its sweep
// from the centre towards the named edge.
enum class FillOrigin { Left, Right, Bottom, Top };

struct ImageFill {
    FillMethod method = FillMethod::Horizontal;
    FillOrigin origin = FillOrigin::Left;
    float amount = 1;      // 0..1
    bool clockwise = true; // Radial360 only; clockwise as seen on screen
};

} // namespace wn
