#include "game/shell/SoundsNames.h"

namespace {
constexpr std::string_view kNames[SoundsNames::count] = {
    "MainMenu",
    "Game1",
    "Rodozirer",
    "ButtonClick",
    "PlaySoundbtnGame1",
    "PaintButtonSound",
    "TaskCompletion",
    "storyContinue",
    "EnterBtnSound",
    "DialogueNext",
    "key1",
    "key2",
    "key3",
    "showPopup",
    "hidePopup",
    "shopItemBought",
    "loadingArrive",
    "loadingDepart",
    "letterSelected",
    "wordSolved",
    "wrongWord",
    "bonuscoin",
    "hint",
    "shuffle",
    "claimExtraCoins",
    "levelFinished",
    "CoinsCollectLevelComplete",
};
}

std::string_view SoundsNames::name(Sound s) {
    int i = int(s);
    return i >= 0 && i < count ? kNames[i] : std::string_view{};
}

std::optional<SoundsNames::Sound> SoundsNames::fromName(std::string_view n) {
    for (int i = 0; i < count; ++i)
        if (kNames[i] == n) return Sound(i);
    return std::nullopt;
}
