#pragma once
// A float's bit pattern and back, for checks that a stored float comes back
// bit for bit (NaN payloads and the sign of zero included).
#include <cstdint>
#include <cstring>

inline float floatOfBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline std::uint32_t bitsOf(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
