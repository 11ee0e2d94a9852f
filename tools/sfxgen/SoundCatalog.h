#pragma once
// The game's 27 sound names in the order of the sound enumeration, which of
// them are music, their base volumes and the two sound tables built from them.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace sfx {

struct SoundEntry {
    int id;
    std::string name;
    bool music;
    double volume; // the table entry's base volume, 0..1
};

class SoundCatalog {
  public:
    static const std::vector<SoundEntry>& all();
    static const SoundEntry* find(std::string_view name);
    // "letterSelected.wav", "MainMenu.ogg".
    static std::string clipFile(const SoundEntry& e);
    // {"AllSounds":[{"sName":...,"clip":...,"loop":...,"voulme":...},...]} for music or effects.
    static nlohmann::json table(bool music);
    // Writes sfx.json and music.json into `dir`; false with `error` set on failure.
    static bool writeTables(const std::string& dir, std::string& error);
};

} // namespace sfx
