#pragma once
// Game and real time, read once per frame from the app's clock.
#include <cstdint>

namespace wn {

struct Time {
    double time = 0;         // game seconds since start (follows timeScale)
    double unscaledTime = 0; // real seconds since start
    float deltaTime = 0;     // game seconds of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
};

} // namespace wn
