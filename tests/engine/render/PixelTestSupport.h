#pragma once
// Shared helpers for the render tests: a small software renderer and tolerant
// colour checks (rasterisers differ by a unit or two in the last bit).
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace wn::test {

inline std::unique_ptr<Renderer> makeRenderer(int w = 64, int h = 64) {
    auto r = Renderer::createSoftware(w, h);
    EXPECT_NE(r, nullptr) << SDL_GetError();
    return r;
}

inline ::testing::AssertionResult near(Color actual, Color expected, float tol = 0.04f) {
    float d = std::max({std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g),
                        std::fabs(actual.b - expected.b), std::fabs(actual.a - expected.a)});
    if (d <= tol) return ::testing::AssertionSuccess();
    std::ostringstream s;
    s << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ") expected ("
      << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a << ")";
    return ::testing::AssertionFailure() << s.str();
}

inline const Color kBackground{0.1f, 0.2f, 0.3f, 1};
inline const Color kRed{1, 0, 0, 1};
inline const Color kGreen{0, 1, 0, 1};
inline const Color kBlue{0, 0, 1, 1};

} // namespace wn::test
