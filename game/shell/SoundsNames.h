#pragma once
// The names every screen plays sounds by. The list is the sound tables'
// (content/sounds/music.json then sfx.json, in order): the build generates
// SoundNames.inc from them, so a sound is added by adding its table entry and
// the numeric values always match the tables' order.
#include <cstdint>
#include <optional>
#include <string_view>

struct SoundsNames {
    enum class Sound : int32_t {
#define WN_SOUND(n) n,
#include "game/shell/SoundNames.inc"
#undef WN_SOUND
    };
    static constexpr int count = 0
#define WN_SOUND(n) +1
#include "game/shell/SoundNames.inc"
#undef WN_SOUND
        ;
    static std::string_view name(Sound s);
    static std::optional<Sound> fromName(std::string_view name);
};
