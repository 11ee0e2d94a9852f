#pragma once
// Small value types shared by the widgets and layouts.
#include "engine/math/Math.h"

namespace wn {

// Where content sits in a box: row (upper, middle, lower) and column (left, centre, right).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 (left) .. 1 (right).
inline float horizontalFraction(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
// 0 (top) .. 1 (bottom): layouts count from the top edge down.
inline float verticalFractionFromTop(TextAnchor a) {
    return float(int(a) / 3) * 0.5f;
}

// Inner margins of a layout group, in canvas units.
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr float horizontal() const { return left + right; }
    constexpr float vertical() const { return top + bottom; }
    static constexpr Padding all(float v) { return {v, v, v, v}; }
};

} // namespace wn
