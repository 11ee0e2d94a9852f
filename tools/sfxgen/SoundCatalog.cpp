#include "tools/sfxgen/SoundCatalog.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace sfx {

const std::vector<SoundEntry>& SoundCatalog::all() {
    // Volumes balance the files against each other: sounds heard many times in
    // a row (letters, collected coins) sit lower than the rare big moments.
    static const std::vector<SoundEntry> entries = {
        {0, "MainMenu", true, 0.6},
        {1, "Game1", true, 0.55},
        {2, "Rodozirer", true, 0.5},
        {3, "ButtonClick", false, 0.7},
        {4, "PlaySoundbtnGame1", false, 0.8},
        {5, "PaintButtonSound", false, 0.85},
        {6, "TaskCompletion", false, 0.9},
        {7, "storyContinue", false, 0.7},
        {8, "EnterBtnSound", false, 0.8},
        {9, "DialogueNext", false, 0.6},
        {10, "key1", false, 0.8},
        {11, "key2", false, 0.8},
        {12, "key3", false, 0.8},
        {13, "showPopup", false, 0.6},
        {14, "hidePopup", false, 0.55},
        {15, "shopItemBought", false, 0.85},
        {16, "loadingArrive", false, 0.6},
        {17, "loadingDepart", false, 0.6},
        {18, "letterSelected", false, 0.75},
        {19, "wordSolved", false, 0.9},
        {20, "wrongWord", false, 0.7},
        {21, "bonuscoin", false, 0.8},
        {22, "hint", false, 0.8},
        {23, "shuffle", false, 0.7},
        {24, "claimExtraCoins", false, 0.85},
        {25, "levelFinished", false, 0.9},
        {26, "CoinsCollectLevelComplete", false, 0.6},
    };
    return entries;
}

const SoundEntry* SoundCatalog::find(std::string_view name) {
    for (const SoundEntry& e : all())
        if (e.name == name) return &e;
    return nullptr;
}

std::string SoundCatalog::clipFile(const SoundEntry& e) {
    return e.name + (e.music ? ".ogg" : ".wav");
}

nlohmann::json SoundCatalog::table(bool music) {
    nlohmann::json list = nlohmann::json::array();
    for (const SoundEntry& e : all()) {
        if (e.music != music) continue;
        // "voulme" is the field's name in the sound table format.
        list.push_back({{"sName", e.name}, {"clip", clipFile(e)}, {"loop", e.music}, {"voulme", e.volume}});
    }
    return {{"AllSounds", list}};
}

bool SoundCatalog::writeTables(const std::string& dir, std::string& error) {
    for (bool music : {false, true}) {
        const std::filesystem::path path = std::filesystem::path(dir) / (music ? "music.json" : "sfx.json");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << table(music).dump(2) << "\n";
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

} // namespace sfx
