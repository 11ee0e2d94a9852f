#pragma once
// Easing curves for tweens. Every curve maps 0 to 0 and 1 to 1 exactly, so a
// tween always lands on its target value.
namespace wn {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    OutBounce,
};

// The eased progress for linear progress t (clamped to 0..1).
float evaluateEase(Ease ease, float t);

} // namespace wn
