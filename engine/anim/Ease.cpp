/*
 * Turns linear progress into eased progress through one switch of closed-form curves. Input is
 * clamped and both ends return early, so the formulas work on values strictly between 0 and 1. The
 * back and elastic curves leave that range on the way, which carries a tween past its start or
 * target.
 */
#include "engine/anim/Ease.h"

#include "engine/math/Math.h"

#include <cmath>

namespace wn {

namespace {

float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

float evaluateEase(Ease ease, float t) {
    t = clamp01(t);
    // The ends are pinned so that rounding in a curve never leaves a tween short of its target.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float back = 1.70158f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1 - t;
        return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4 * t * t * t;
        float u = 1 - t;
        return 1 - 4 * u * u * u;
    }
    case Ease::InSine:
        return 1 - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
        return 0.5f * (1 - std::cos(t * kPi));
    case Ease::InBack:
        // Dips below 0 first: t = 0.5 gives about -0.088.
        return t * t * ((back + 1) * t - back);
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + u * u * ((back + 1) * u + back);
    }
    case Ease::InOutBack: {
        // Both halves give 0.5 at the middle whatever s is, so changing it opens no jump there.
        constexpr float s = back * 1.525f;
        if (t < 0.5f) {
            float u = 2 * t;
            return 0.5f * u * u * ((s + 1) * u - s);
        }
        float u = 2 * t - 2;
        return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::OutElastic: {
        constexpr float period = 0.3f;
        // At t = 1 this formula gives about 1.0005, so its exact end relies on the early return
        // above.
        return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * (2 * kPi) / period) + 1;
    }
    case Ease::OutBounce:
        return outBounce(t);
    }
    return t;
}

} // namespace wn
