#pragma once
// A sound table: entries of name, clip, looping and base volume, read from a
// JSON file under content/sounds (written by the sound tool).
#include "game/shell/SoundsNames.h"

#include <memory>
#include <string>
#include <vector>

namespace wn {
class AudioClip;
class AudioSystem;
class Resources;
} // namespace wn

struct SoundsInfo {
    SoundsNames::Sound sName = SoundsNames::Sound::MainMenu;
    std::shared_ptr<wn::AudioClip> clip;
    bool loop = false;
    float voulme = 1.0f;
    // Where the clip is read from; set even while the clip is not loaded (a
    // file that arrives late, see wn::Resources), so it can be loaded then.
    std::string file;
};

struct SoundsData {
    std::vector<SoundsInfo> AllSounds;
    // The first entry with the name, or null.
    const SoundsInfo* find(SoundsNames::Sound name) const;
    // Reads "sounds/<table>.json"; a missing file or entry is logged, never fatal.
    static SoundsData load(const wn::Resources& res, wn::AudioSystem* audio, const std::string& table);
    // Parses the table text; clips are loaded from `soundsDir` when `audio` is
    // given, except those that `resources` says are late (not there yet): they
    // are left unloaded, quietly, for loadArrived.
    static SoundsData parse(const std::string& json, const std::string& soundsDir, wn::AudioSystem* audio,
                            const std::string& fileForMessages, const wn::Resources* resources = nullptr);
    // Loads the clips of entries whose file has arrived since; how many did.
    int loadArrived(wn::AudioSystem* audio, const wn::Resources* resources);
};
