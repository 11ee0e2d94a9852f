#pragma once
// The game's sounds as the sound tables list them: content/sounds/music.json
// then sfx.json, in that order, are the one list of sound names (the game's
// sound enumeration is generated from the same files). sfxgen renders the clip
// each entry names; the tables themselves are edited by hand.
#include <string>
#include <string_view>
#include <vector>

namespace sfx {

struct SoundEntry {
    int id; // the position across both tables: the game's enumeration value
    std::string name;
    std::string clip; // "letterSelected.wav", "MainMenu.ogg"
    bool music;
    double volume; // the table entry's base volume, 0..1
};

class SoundCatalog {
  public:
    // Reads the two tables from `dir`; false with `error` naming the file and
    // entry at fault.
    static bool load(const std::string& dir, std::string& error);
    static const std::vector<SoundEntry>& all();
    static const SoundEntry* find(std::string_view name);
    static std::string clipFile(const SoundEntry& e) { return e.clip; }
};

} // namespace sfx
