#pragma once
// The keys the game uses outside the SharedPreferences catalogue: literal keys
// written out at their call sites in the original design, and the keys
// composed at run time from scene, story and object names.
#include <string>
#include <string_view>

namespace wn {
class PreferenceStore;
}

struct Keys {
    static constexpr std::string_view appStartedNumber = "appStartedNumber";
    static constexpr std::string_view word_match_level = "word_match_level";
    static constexpr std::string_view LastUnlockedLevel = "LastUnlockedLevel";
    static constexpr std::string_view LastUnlockedWorld = "LastUnlockedWorld";
    static constexpr std::string_view LastUnlockedPack = "LastUnlockedPack";
    static constexpr std::string_view Stars = "Stars";
    static constexpr std::string_view BonusWordsRequired = "BonusWordsRequired";
    static constexpr std::string_view BonusWordsCollected = "BonusWordsCollected";
    static constexpr std::string_view BonusCoinsAmount = "BonusCoinsAmount";
    static constexpr std::string_view tutpopupShown = "tutpopupShown";
    static constexpr std::string_view Home_Save_Scene = "Home_Save_Scene";
    static constexpr std::string_view story_selection = "story_selection";
    static constexpr std::string_view story_at_game_start = "story_at_game_start";
    static constexpr std::string_view tutsoff = "tutsoff";
    static constexpr std::string_view once_in_life = "once_in_life";
    static constexpr std::string_view enableasdf = "enableasdf";
    static constexpr std::string_view SoundOn = "SoundOn";
    static constexpr std::string_view MusicOn = "MusicOn";
    static constexpr std::string_view VremeQuit = "VremeQuit";
    static constexpr std::string_view LevelReward = "LevelReward";
    // "true" once the hint tutorial has topped the hints up (it does so once).
    static constexpr std::string_view HintTutorialGranted = "HintTutorialGranted";

    // "cleanOnce" + scene: "sds" once that room was cleaned of dust.
    static std::string cleanOnce(std::string_view scene);
    // story + scene: "end" once that location's story is finished.
    static std::string storyEnd(std::string_view story, std::string_view scene);
    // story + level number (decimal) + scene: "true" once that task is done.
    static std::string storyLevelDone(std::string_view story, int level, std::string_view scene);
    // "linesRead" + story + level number (decimal) + scene: how many of that
    // task's dialogue lines the player has read (tapped on past).
    static std::string dialogueLinesRead(std::string_view story, int level, std::string_view scene);
    // object + scene: index of the furniture variant chosen for that object.
    static std::string furnitureVariant(std::string_view objectName, std::string_view scene);
    // "adVersion" + index: version of the cached house-ad picture.
    static std::string adVersion(int index);

    // A flag is set only when the stored string is exactly its marker: "True",
    // "1" or a marker of another flag all mean not set.
    static bool isFlagSet(const wn::PreferenceStore& store, std::string_view key, std::string_view marker);

    Keys() = delete;
};
