/*
 * Runs the configuration chain as coroutines that pass their results through the controller's
 * fields. GetOrbUrlData fills orbDictionary and awaits GetInfoPlistData, which finds its own
 * address there, applies the info document and starts one download routine per game-data document.
 * Whether the index/info part succeeds or fails, SetPrefValues follows, by way of SetInfoData or
 * SetDefaultValues; it splits the blocked countries and starts GetCountryCode.
 * CheckAdsBlockCountries waits from start() on for both the country list and the lookup's answer,
 * then sets blockAds.
 */
#include "game/remote/PlistORBControler.h"

#include "engine/net/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/core/SharedPreferences.h"
#include "game/remote/DecimalNumber.h"
#include "game/remote/GameSettings.h"
#include "game/remote/PlistDataBinary.h"
#include "game/remote/PlistReader.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <future>
#include <optional>

PlistORBControler* PlistORBControler::instance = nullptr;
bool PlistORBControler::blockAds = false;
std::array<std::string, PlistORBControler::gameDataCount> PlistORBControler::plistVersion;

namespace {

// Every fetch of the chain fails the same way: the caller falls back and the
// player never notices, so these are warnings, not errors.
std::string failureText(const std::shared_ptr<wn::HttpRequest>& req) {
    // fetch() returns null when the context has no HTTP client, so this helper and the two below
    // accept a null request.
    if (!req) return "no HTTP client";
    return req->error().empty() ? "failed" : req->error();
}

bool succeeded(const std::shared_ptr<wn::HttpRequest>& req) {
    return req && req->ok();
}

// An unreachable host is said once by the HTTP client for the whole run;
// every other failure gets its line here.
bool worthALine(const std::shared_ptr<wn::HttpRequest>& req) {
    return !req || !req->unreachable();
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The index or info document as the flat scanner reads it. The scanner pairs
// whatever "<key>"/"<string>" it finds and takes anything else for an empty
// dictionary, so an empty answer, a captive portal's HTML page or a document
// cut short would read as "every key missing"; those are no property list and
// count as a failed fetch.
std::optional<PlistORBControler::Dictionary> readDocument(std::string_view text, std::string& why) {
    auto scanned = PlistDataBinary::ManipulateXMLString(text, &why);
    if (!scanned) return std::nullopt;
    if (!PlistReader::IsDocument(text, &why)) {
        why = text.empty() ? "empty answer" : "not a property list: " + why;
        return std::nullopt;
    }
    return scanned;
}

} // namespace

bool PlistORBControler::isHttpAddress(std::string_view address) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (startsWithNoCase(address, scheme)) return address.size() > scheme.size();
    return false;
}

void PlistORBControler::awake() {
    // The flag keeps a duplicate's start() from launching a second chain. Returning here leaves
    // the first controller's blockAds and plistVersion untouched.
    if (instance && instance != this) {
        duplicate_ = true;
        object().destroy();
        return;
    }
    instance = this;
    // A controller becoming the instance is the start of a run: nothing decided yet.
    blockAds = false;
    plistVersion = {};
    if (context().scenes) context().scenes->dontDestroyOnLoad(object());
}

void PlistORBControler::start() {
    if (duplicate_) return;
    // Must come before the routines: the index address is passed to GetOrbUrlData below, and both
    // writers use the other two settings.
    readSettings();
    ORB = "23";
    plistOrbNumbers = {57, 58, 59, 60, 61, 62, 63, 64, 65};
    downloadCompleted = {};
    dfData.clear();
    if (context().platform) context().platform->setKeepAwake(true);
    startRoutine(GetOrbUrlData(serverUrl1), "GetOrbUrlData");
    startRoutine(CheckAdsBlockCountries(), "CheckAdsBlockCountries");
}

void PlistORBControler::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the surviving controller.
    if (instance == this) instance = nullptr;
}

void PlistORBControler::readSettings() {
    // A value set beforehand is kept; only empty ones are read. Without resources they stay empty,
    // and GetOrbUrlData then goes straight to the offline defaults.
    if (!serverUrl1.empty() && !ipLookupEndpoint.empty() && !feedbackFormUrl.empty()) return;
    if (!context().resources) return;
    GameSettings settings = GameSettings::load(*context().resources);
    if (serverUrl1.empty())
        serverUrl1 = settings.requireAddress(GameSettings::remoteConfigIndexUrl,
                                             "the remote configuration is not fetched and its offline "
                                             "defaults are used");
    if (ipLookupEndpoint.empty())
        ipLookupEndpoint = settings.requireAddress(GameSettings::ipLookupEndpoint,
                                                   "no country lookup unless the remote configuration "
                                                   "names one; the country is taken as PK");
    if (feedbackFormUrl.empty())
        feedbackFormUrl = settings.requireAddress(GameSettings::feedbackFormUrl,
                                                  "no feedback link unless the remote configuration "
                                                  "names one");
}

std::string PlistORBControler::defaultLookupAddress() const {
    std::string base = ipLookupEndpoint;
    // Trailing slashes go because lookupPathAndQuery begins with one. An empty endpoint leaves
    // only the path, which isHttpAddress refuses, so GetCountryCode falls back to PK without a
    // request.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + std::string(lookupPathAndQuery);
}

// An entry that exists wins even if its text is empty; only a missing number falls through to
// "-1". Callers take an empty result as no address.
std::string PlistORBControler::indexAddress(const std::string& number) const {
    if (auto it = orbDictionary.find(number); it != orbDictionary.end()) return it->second;
    if (auto it = orbDictionary.find("-1"); it != orbDictionary.end()) return it->second;
    return {};
}

// A flag is also set when a document is skipped or its fetch fails, so true means that no download
// is pending, not that dfData holds nine texts.
bool PlistORBControler::gameDataSettled() const {
    return std::all_of(downloadCompleted.begin(), downloadCompleted.end(), [](bool b) { return b; });
}

namespace {

std::shared_ptr<wn::HttpRequest> fetch(wn::EngineContext& ctx, const std::string& url, double seconds) {
    if (!ctx.http) return nullptr;
    wn::HttpOptions options;
    options.totalTimeout = seconds;
    options.connectTimeout = std::min(seconds, 5.0);
    options.maxBytes = PlistORBControler::maxDocumentBytes;
    return ctx.http->get(url, options);
}

} // namespace

// The address is taken by value so that the coroutine owns it across the suspension below.
wn::Routine PlistORBControler::GetOrbUrlData(std::string address) {
    // No address: the settings reader has said why; nothing to fetch.
    if (address.empty()) {
        SetDefaultValues();
        co_return;
    }
    auto req = fetch(context(), address, 5);
    co_await wn::waitFor(req);
    if (!succeeded(req)) {
        if (worthALine(req)) {
            wn::log::warning(address + ": " + failureText(req));
            wn::log::warning("failed to Getting orb url");
        }
        SetDefaultValues();
        co_return;
    }
    std::string why;
    auto scanned = readDocument(req->text(), why);
    if (!scanned) {
        wn::log::warning("The remote index " + address + " can't be read (" + why +
                         "); using the offline defaults");
        SetDefaultValues();
        co_return;
    }
    orbDictionary = std::move(*scanned);
    co_await GetInfoPlistData();
}

wn::Routine PlistORBControler::GetInfoPlistData() {
    const std::string address = indexAddress(ORB);
    if (address.empty()) {
        wn::log::warning("The remote index has no address for " + ORB +
                         " and no fallback \"-1\"; using the offline defaults");
        SetDefaultValues();
        co_return;
    }
    auto req = fetch(context(), address, 5);
    co_await wn::waitFor(req);
    if (!succeeded(req)) {
        if (worthALine(req)) {
            wn::log::warning("--->> download Fail. <<---");
            wn::log::warning(address + ": " + failureText(req));
        }
        SetDefaultValues();
        co_return;
    }
    std::string why;
    auto scanned = readDocument(req->text(), why);
    if (!scanned) {
        wn::log::warning("The info document " + address + " can't be read (" + why +
                         "); using the offline defaults");
        SetDefaultValues();
        co_return;
    }
    infoDictionary = std::move(*scanned);
    // On false, SetInfoData has already written the offline defaults and marked the downloads as
    // done, so the chain just ends.
    if (!SetInfoData(infoDictionary)) co_return;
    // The versions must be known before the loop, because each download routine starts by
    // comparing its own.
    SetPlistVersions(infoDictionary);
    for (int i = 0; i < gameDataCount; ++i) {
        // The slot is added before routine i starts, since that routine stores its text at
        // dfData[i]. Later additions may move the storage, so keep an index, not a reference.
        dfData.emplace_back();
        startRoutine(DownloadGameDataPlists(i), "DownloadGameDataPlists");
    }
}

wn::Routine PlistORBControler::DownloadGameDataPlists(int index) {
    assert(index >= 0 && index < gameDataCount);
    const auto i = std::size_t(index);
    // Equal versions mean no download. With neither a stored version nor a key in the info
    // document, "v0.0" here meets "V0.0" from SetPlistVersions; the comparison is case-sensitive,
    // so the document is fetched.
    const std::string stored = context().prefs->getString(SharedPreferences::PlistVersion[i], "v0.0");
    if (stored == plistVersion[i]) {
        wn::log::info("File not download because versionis old.");
        downloadCompleted[i] = true;
        co_return;
    }
    const std::string address = indexAddress(std::to_string(plistOrbNumbers[i]));
    if (address.empty()) {
        wn::log::warning("--->> download Fail. <<---");
        wn::log::warning("The remote index has no address for " + std::to_string(plistOrbNumbers[i]) +
                         " and no fallback \"-1\"");
        downloadCompleted[i] = true;
        co_return;
    }
    auto req = fetch(context(), address, 10);
    co_await wn::waitFor(req);
    if (!succeeded(req)) {
        if (worthALine(req)) {
            wn::log::warning("--->> download Fail. <<---");
            wn::log::warning(address + ": " + failureText(req));
        }
    } else if (i < dfData.size()) {
        dfData[i] = req->text();
    }
    // Set after the text is stored, so code that sees the flag finds the text in place.
    downloadCompleted[i] = true;
}

// A missing key and a bad value differ: without "rateCounter" the value is 10, while "abc" there
// sends the whole document to SetDefaultValues, which makes it 5. The fields are written only
// after all integers have parsed.
bool PlistORBControler::SetInfoData(const Dictionary& info) {
    auto text = [&info](const char* key, std::string missing) {
        auto it = info.find(key);
        return it != info.end() ? it->second : missing;
    };
    struct IntSetting {
        const char* key;
        std::int32_t missing;
        std::int32_t* field;
    };
    const IntSetting ints[] = {{"Show_Popup_Ads", 1, &popupAds},
                               {"Show_Pause_Ads", 1, &pauseAds},
                               {"Show_GameOver_Ads", 1, &gamelossAds},
                               {"Show_GameWin_Ads", 1, &gameWinAds},
                               {"rateCounter", 10, &rateCounter}};
    std::int32_t parsed[std::size(ints)];
    for (std::size_t k = 0; k < std::size(ints); ++k) {
        auto it = info.find(ints[k].key);
        if (it == info.end()) {
            parsed[k] = ints[k].missing;
            continue;
        }
        auto n = DecimalNumber::parseInt32(it->second);
        if (!n) {
            wn::log::warning(std::string("The info document's \"") + ints[k].key + "\" is not a number (\"" +
                             it->second + "\"); using the offline defaults");
            SetDefaultValues();
            return false;
        }
        parsed[k] = *n;
    }
    for (std::size_t k = 0; k < std::size(ints); ++k)
        *ints[k].field = parsed[k];

    CanRate = text("CanRate_", "NO");
    contriesCodes = text("BlockedCountries", "IN+PK");
    ipLoockUpAddress = defaultLookupAddress();
    if (auto it = info.find("IpLookupAddress"); it != info.end()) {
        // The document may move the lookup, but only to another web address.
        if (isHttpAddress(it->second))
            ipLoockUpAddress = it->second;
        else
            wn::log::warning("The info document's IpLookupAddress is not an http or https address; using " +
                             ipLoockUpAddress);
    }
    policyPopup = text("Policypop", "YES");
    RewardedRateIos = text("Rewarded_Rate_IOS", "NO");
    directToWeb = text("DirectToWebPage", "NO");
    emailPageLink = text("EmailPageLink", feedbackFormUrl);
    isstoryEnabled = text("IsStoryEnabled", "NO");
    outcome_ = Outcome::Remote;
    SetPrefValues();
    return true;
}

// These are not the values SetInfoData uses for missing keys: the four ad switches are 0 instead
// of 1, rateCounter is 5 instead of 10, and policyPopup, directToWeb and isstoryEnabled are
// reversed. The download flags are set because no download will run.
void PlistORBControler::SetDefaultValues() {
    for (int i = 0; i < gameDataCount; ++i) {
        dfData.emplace_back();
        downloadCompleted[std::size_t(i)] = true;
    }
    popupAds = pauseAds = gamelossAds = gameWinAds = 0;
    rateCounter = 5;
    CanRate = "NO";
    contriesCodes = "IN+PK";
    ipLoockUpAddress = defaultLookupAddress();
    policyPopup = "NO";
    RewardedRateIos = "NO";
    directToWeb = "YES";
    emailPageLink = feedbackFormUrl;
    isstoryEnabled = "YES";
    outcome_ = Outcome::Offline;
    SetPrefValues();
}

void PlistORBControler::SetPrefValues() {
    wn::PreferenceStore& prefs = *context().prefs;
    prefs.setInt(SharedPreferences::CanShowPopupAds, popupAds);
    prefs.setInt(SharedPreferences::CanShowPauseAds, pauseAds);
    prefs.setInt(SharedPreferences::CanShowGameLossAds, gamelossAds);
    prefs.setInt(SharedPreferences::CanShowGameWinAds, gameWinAds);
    prefs.setString(SharedPreferences::canRate, CanRate);
    prefs.setInt(SharedPreferences::rateCounter, rateCounter);

    blockedCountries.clear();
    std::size_t from = 0;
    // For "IN+PK" the first plus is at 2, giving "IN" and moving from to 3; the line after the
    // loop adds "PK". Even an empty setting leaves one entry, so the gate's wait for a non-empty
    // list can end.
    for (std::size_t plus; (plus = contriesCodes.find('+', from)) != std::string::npos; from = plus + 1)
        blockedCountries.push_back(contriesCodes.substr(from, plus - from));
    blockedCountries.push_back(contriesCodes.substr(from));

    // The chain ends in exactly one of the two writers; the lookup must not run twice.
    if (lookupStarted_) return;
    lookupStarted_ = true;
    startRoutine(GetCountryCode(), "GetCountryCode");
}

std::string PlistORBControler::SetPlistVersions(const Dictionary& info) {
    const wn::PreferenceStore& prefs = *context().prefs;
    for (std::size_t i = 0; i < std::size_t(gameDataCount); ++i) {
        const std::string key = std::to_string(i) + "-" + std::string(gameDataNames[i]);
        auto it = info.find(key);
        // Without a key such as "0-FastFood" the stored version is copied, if there is one, so
        // DownloadGameDataPlists sees equal versions and skips that document.
        plistVersion[i] =
            it != info.end() ? it->second : prefs.getString(SharedPreferences::PlistVersion[i], "V0.0");
    }
    return "true";
}

wn::Routine PlistORBControler::GetCountryCode() {
    wn::PreferenceStore& prefs = *context().prefs;
    const std::string stored = prefs.getString(SharedPreferences::MyCountryCodeis, "");
    if (!stored.empty()) {
        ipDat.countryCode = stored;
        ipDat.status = "success";
        lookupDone_ = true;
        co_return;
    }
    const std::string address = ipLoockUpAddress;
    // Only the endpoint setting can leave the address unusable, and its reader
    // has said so: the lookup counts as failed without a request.
    if (!isHttpAddress(address)) {
        ipDat.countryCode = "PK";
        ipDat.status = "success";
        lookupDone_ = true;
        co_return;
    }
    // The service answers in well under a second; without a limit a dead one
    // would hold the request for the whole run.
    auto req = fetch(context(), address, 10);
    co_await wn::waitFor(req);
    if (!succeeded(req)) {
        // A failed lookup is recorded as a successful PK so that the gate can finish; with the
        // list "IN+PK" this blocks the ads. PK is not saved, so the next start asks again.
        ipDat.countryCode = "PK";
        ipDat.status = "success";
        if (worthALine(req)) wn::log::warning("It was encountered with an error: " + failureText(req));
        lookupDone_ = true;
        co_return;
    }
    // Parsed off the main loop; the routine looks once per frame whether it is done.
    std::future<IPData> parsed = IPData::parseInBackground(req->text());
    // Waiting zero seconds only asks for the state, so the frame is not held up. The future must
    // become ready by itself: a deferred one would never report ready.
    while (parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        co_await wn::endOfFrame();
    ipDat = parsed.get();
    // An empty code reads back like a missing one, so the next start repeats the lookup. If the
    // reply's status is not "success", the gate goes on waiting and blockAds stays false.
    prefs.setString(SharedPreferences::MyCountryCodeis, ipDat.countryCode);
    lookupDone_ = true;
}

wn::Routine PlistORBControler::CheckAdsBlockCountries() {
    // The list comes from SetPrefValues and the status from GetCountryCode; deciding before both
    // are there would compare against an empty list or an empty code.
    co_await wn::waitUntil([this] { return ipDat.status == "success" && !blockedCountries.empty(); });
    // Whole entries are compared, case included: "pk" or " PK" in the list does not match "PK".
    blockAds = std::find(blockedCountries.begin(), blockedCountries.end(), ipDat.countryCode) !=
               blockedCountries.end();
    // Follows blockAds, so whoever sees countryDecided() return true reads the final value.
    countryDecided_ = true;
    wn::log::info(std::string("Setting blocking to: ") + (blockAds ? "true" : "false") +
                  " for country: " + ipDat.countryCode);
}
