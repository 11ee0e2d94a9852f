/*
 * Converts between sound values and their names through one table, which the enum value can index
 * because both expand the same list.
 */
#include "game/shell/SoundsNames.h"

namespace {
constexpr std::string_view kNames[SoundsNames::count] = {
#define WN_SOUND(n) #n,
#include "game/shell/SoundNames.inc"
#undef WN_SOUND
};
} // namespace

std::string_view SoundsNames::name(Sound s) {
    int i = int(s);
    return i >= 0 && i < count ? kNames[i] : std::string_view{};
}

// Matches exactly, including case; an unknown name gives nullopt.
std::optional<SoundsNames::Sound> SoundsNames::fromName(std::string_view n) {
    for (int i = 0; i < count; ++i)
        if (kNames[i] == n) return Sound(i);
    return std::nullopt;
}
