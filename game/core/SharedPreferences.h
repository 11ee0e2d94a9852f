#pragma once
// The key catalogue: one constant per preference key that the game's
// components share. The key string is the member's name, with one historical
// exception: dailyLoginSavedDate lives under "savedDate" (players' files
// already hold it there).
#include <array>
#include <string_view>

class SharedPreferences {
  public:
    // Progress and mode.
    static constexpr std::string_view FromLevelScreen = "FromLevelScreen";
    static constexpr std::string_view secondgameprogress = "secondgameprogress";
    static constexpr std::string_view LeveltoLoad = "LeveltoLoad";
    static constexpr std::string_view MoveLocation = "MoveLocation";
    static constexpr std::string_view Location4unlocked = "Location4unlocked";
    static constexpr std::string_view Location5unlocked = "Location5unlocked";
    static constexpr std::string_view dailyLoginSavedDate = "savedDate";
    static constexpr std::string_view CBEnabled = "CBEnabled";
    static constexpr std::string_view adOneID = "adOneID";
    static constexpr std::string_view KeyCountAnim = "KeyCountAnim";
    static constexpr std::string_view KeyIntroTut = "KeyIntroTut";
    static constexpr std::string_view Tut1Shown = "Tut1Shown";
    static constexpr std::string_view Tut2Shown = "Tut2Shown";
    static constexpr std::string_view Tut3Shown = "Tut3Shown";
    static constexpr std::string_view Tut4Shown = "Tut4Shown";
    static constexpr std::string_view upgradeFrom = "upgradeFrom";
    static constexpr std::string_view LetterPickStarted = "LetterPickStarted";
    static constexpr std::string_view isProgressCircleActive = "isProgressCircleActive";

    // The wallet (see Wallet for the rules and defaults).
    static constexpr std::string_view CoinsCount = "CoinsCount";
    static constexpr std::string_view HintsCount = "HintsCount";
    static constexpr std::string_view ShufflesCount = "ShufflesCount";
    static constexpr std::string_view LetterPickCount = "LetterPickCount";
    static constexpr std::string_view KeyCount = "KeyCount";

    // Remote configuration, country gate, ads and rating.
    static constexpr std::string_view CanShowPopupAds = "CanShowPopupAds";
    static constexpr std::string_view CanShowPauseAds = "CanShowPauseAds";
    static constexpr std::string_view CanShowGameLossAds = "CanShowGameLossAds";
    static constexpr std::string_view CanShowGameWinAds = "CanShowGameWinAds";
    static constexpr std::string_view PopupAdsSkipCount = "PopupAdsSkipCount";
    static constexpr std::string_view PopupAdsCounter = "PopupAdsCounter";
    static constexpr std::string_view PauseAdsCounter = "PauseAdsCounter";
    static constexpr std::string_view GameLoosAdsCounter = "GameLoosAdsCounter";
    static constexpr std::string_view AdsPrefAtGameWin = "AdsPrefAtGameWin";
    static constexpr std::string_view RewardedAdsCounter = "RewardedAdsCounter";
    static constexpr std::string_view CurrentCustomAd = "CurrentCustomAd";
    // Prefix only: the stored keys are "adVersion" + index (Keys::adVersion).
    static constexpr std::string_view adVersion = "adVersion";
    static constexpr std::string_view MyCountryCodeis = "MyCountryCodeis";
    // Versions of the nine game-data documents, in document order.
    static constexpr std::array<std::string_view, 9> PlistVersion = {
        "PlistVersionR0", "PlistVersionR1", "PlistVersionR2", "PlistVersionR3", "PlistVersionR4",
        "PlistVersionR5", "PlistVersionR6", "PlistVersionR7", "PlistVersionR8"};
    static constexpr std::string_view canRate = "canRate";
    static constexpr std::string_view rateCounter = "rateCounter";
    static constexpr std::string_view ratedCounter = "ratedCounter";
    static constexpr std::string_view comparableRateCounter = "comparableRateCounter";
    static constexpr std::string_view rateUs = "rateUs";
    static constexpr std::string_view packageURL = "packageURL";

    SharedPreferences() = delete;
};
