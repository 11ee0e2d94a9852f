#pragma once
// For tests of the renderer's kept layer: how the frame on screen differs from
// the same moment drawn whole, without the kept layer (drawn again into the
// off-screen surface, written to `shot`). Caching is on again afterwards, so the
// next frame draws its kept layer anew.
#include "engine/app/Engine.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace wn::test {

struct FrameDifference {
    size_t bytes = 0; // channel values that differ
    int largest = 0;  // the largest difference of one channel, of 255
};

inline FrameDifference differenceFromWholeFrame(Engine& engine, const std::filesystem::path& shot) {
    Renderer& r = engine.renderer();
    const std::vector<uint8_t> shown = r.readPixels();
    r.setLayerCaching(false);
    EXPECT_TRUE(engine.screenshot(shot));
    const std::vector<uint8_t> whole = r.readPixels();
    r.setLayerCaching(true);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown.size(), whole.size());
    FrameDifference d;
    for (size_t i = 0; i < shown.size() && i < whole.size(); ++i)
        if (shown[i] != whole[i]) {
            d.bytes++;
            d.largest = std::max(d.largest, std::abs(int(shown[i]) - int(whole[i])));
        }
    return d;
}

} // namespace wn::test
