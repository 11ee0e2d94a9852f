#pragma once
// The remote configuration: at every start a chain of property-list documents
// (index -> this game's info document -> nine game-data documents) is fetched
// and turned into the preference values the ad policy and the rate prompt read;
// any failure along the index/info part writes fixed offline defaults instead,
// so every start ends with a complete set of values. Then the country gate
// looks the player's country up once and decides `blockAds`.
//
// One long-lived controller: created by the first scene, it survives scene
// loads, and a copy a later scene brings removes itself.
#include "engine/scene/Component.h"
#include "game/remote/IPData.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class PlistORBControler : public wn::Component {
  public:
    using Dictionary = std::map<std::string, std::string>;
    static constexpr int gameDataCount = 9;

    static PlistORBControler* instance;
    // Set once per run by the country gate; the ad code skips the unit network's
    // interstitials and rewarded ads while it is true.
    static bool blockAds;
    // Remote version of each game-data document, from the info document.
    static std::array<std::string, gameDataCount> plistVersion;

    // Settings. Left empty by the scene, they are read from content/settings.json
    // (GameSettings) when the controller starts.
    std::string serverUrl1;       // the index document
    std::string ipLookupEndpoint; // scheme and host of the geolocation service
    std::string feedbackFormUrl;  // default of "EmailPageLink"

    std::string ORB = "23";
    Dictionary orbDictionary;
    Dictionary infoDictionary;
    std::array<int, gameDataCount> plistOrbNumbers{57, 58, 59, 60, 61, 62, 63, 64, 65};
    std::vector<std::string> dfData;
    std::array<bool, gameDataCount> downloadCompleted{};
    IPData ipDat;
    std::vector<std::string> blockedCountries;

    std::string CanRate, RewardedRateIos, isstoryEnabled, policyPopup, directToWeb, emailPageLink,
        ipLoockUpAddress, contriesCodes;
    std::int32_t rateCounter = 0, popupAds = 0, pauseAds = 0, gamelossAds = 0, gameWinAds = 0;

    // Names of the game-data documents, in index order.
    static constexpr std::array<std::string_view, gameDataCount> gameDataNames = {
        "FastFood", "Taco", "Seafood", "Pizza", "Chines", "Indian", "Hambur", "Chicken", "Desert"};
    static constexpr std::string_view lookupPathAndQuery = "/json/?fields=status,message,countryCode";
    // Documents larger than this fail like a network error.
    static constexpr std::size_t maxDocumentBytes = 1 << 20;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The download chain.
    wn::Routine GetOrbUrlData(std::string address);
    wn::Routine GetInfoPlistData();
    wn::Routine DownloadGameDataPlists(int index);

    // Copies the info document into the fields (a missing key takes its
    // documented value) and writes them. An integer setting that is not a
    // number makes the whole document untrustworthy: the offline defaults are
    // written instead and false is returned.
    bool SetInfoData(const Dictionary& info);
    // The offline path: fixed defaults, no game-data downloads.
    void SetDefaultValues();
    // Writes the preference keys, splits the blocked countries and starts the lookup.
    void SetPrefValues();
    // Fills plistVersion from the info document's "<i>-<name>" keys. Returns "true".
    std::string SetPlistVersions(const Dictionary& info);

    // The country gate.
    wn::Routine GetCountryCode();
    wn::Routine CheckAdsBlockCountries();

    // How the chain ended, for the code (and tests) that wait on it.
    enum class Outcome { Running, Remote, Offline };
    Outcome outcome() const { return outcome_; }
    bool countryDecided() const { return countryDecided_; }
    // The lookup has its answer (stored code, reply or failure) in ipDat.
    bool countryLookupDone() const { return lookupDone_; }
    bool gameDataSettled() const;

    // Whether an address may be fetched: http or https with something after "//".
    static bool isHttpAddress(std::string_view address);

  private:
    void readSettings();
    std::string defaultLookupAddress() const;
    // The address stored under `number` in the index, else under "-1"; empty when neither.
    std::string indexAddress(const std::string& number) const;

    bool duplicate_ = false;
    bool lookupStarted_ = false;
    bool lookupDone_ = false;
    bool countryDecided_ = false;
    Outcome outcome_ = Outcome::Running;
};
