#pragma once
// The names every screen plays sounds by. The numeric values are part of the
// sound tables' contract, so the order never changes.
#include <cstdint>
#include <optional>
#include <string_view>

struct SoundsNames {
    enum class Sound : int32_t {
        MainMenu = 0,
        Game1 = 1,
        Rodozirer = 2,
        ButtonClick = 3,
        PlaySoundbtnGame1 = 4,
        PaintButtonSound = 5,
        TaskCompletion = 6,
        storyContinue = 7,
        EnterBtnSound = 8,
        DialogueNext = 9,
        key1 = 10,
        key2 = 11,
        key3 = 12,
        showPopup = 13,
        hidePopup = 14,
        shopItemBought = 15,
        loadingArrive = 16,
        loadingDepart = 17,
        letterSelected = 18,
        wordSolved = 19,
        wrongWord = 20,
        bonuscoin = 21,
        hint = 22,
        shuffle = 23,
        claimExtraCoins = 24,
        levelFinished = 25,
        CoinsCollectLevelComplete = 26,
    };
    static constexpr int count = 27;
    static std::string_view name(Sound s);
    static std::optional<Sound> fromName(std::string_view name);
};
