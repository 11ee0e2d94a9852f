/*
 * Decides which ad source to try at each moment of the game and pays the reward for a finished
 * rewarded placement. The pause, win, loss and popup requests check a stored switch, then run an
 * ordered list of attempts through chain, with a stored counter changing the order between calls.
 * An attempt returns true once it has shown something; the unit and placement attempts that find
 * nothing ready ask for a load or initialisation instead. Placement finish events arrive on the
 * network's thread and are queued in events_, which update drains on the main loop.
 */
#include "game/ads/AdsHandler.h"

#include "engine/anim/Animator.h"

#include "engine/net/Reachability.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/ads/CustomeAdDownloader.h"
#include "game/ads/PluginsIdSetter.h"
#include "game/ads/UnitAdScript.h"
#include "game/core/SharedPreferences.h"
#include "game/remote/PlistORBControler.h"
#include <algorithm>

AdsHandler* AdsHandler::Instance = nullptr;

namespace {
// Positions in pStrings. Slot 1, not named here, is the rewarded placement, which the code below
// uses directly as pStrings[1].
constexpr int popupIndex = 0, pauseIndex = 2, gameLoseIndex = 3, gameWinIndex = 4, videoIndex = 5,
              bannerIndex = 6;
} // namespace

const char* placementAdResultName(PlacementAdResult result) {
    switch (result) {
    case PlacementAdResult::Failed:
        return "failed";
    case PlacementAdResult::Skipped:
        return "skipped";
    case PlacementAdResult::Finished:
        return "finished";
    }
    return "?";
}

void AdsHandler::awake() {
    // The networks post from their own threads; a main loop asleep on a still screen must wake to drain.
    events_->wake = context().frames.crossThreadWake();
    // The start-up read comes first, as for every long-lived controller, so a
    // copy behaves the same up to the moment it finds the live one.
    internetAwailable = context().reachability && context().reachability->isReachable();
    // A second handler removes itself before it touches Instance or asks to survive scene loads,
    // so the first one stays in charge.
    if (Instance && Instance != this) {
        object().destroy();
        return;
    }
    Instance = this;
    if (context().scenes) context().scenes->dontDestroyOnLoad(object());
}

void AdsHandler::update() {
    // What the events changed may show only on a later frame (an overlay picks its ad up next).
    if (events_->drain()) context().frames.requestFrame();
}

void AdsHandler::onDestroy() {
    // After this the network calls nothing of ours; queued events die with the queue.
    if (placementNetwork) placementNetwork->removeListener(*this);
    // A destroyed copy must not clear the pointer to the live handler.
    if (Instance == this) Instance = nullptr;
}

// A blockFlag function, when set, replaces the shared PlistORBControler flag entirely. The unit
// attempts and loads ask this each time, so a change takes effect on the next request.
bool AdsHandler::blocked() const {
    return blockFlag ? blockFlag() : PlistORBControler::blockAds;
}

bool AdsHandler::switchOn(std::string_view key) const {
    // Only exactly 1 is on; an absent switch reads 0.
    return context().prefs->getInt(key) == 1;
}

// The handler's own unitAds wins over the shared instance. The result can be null, so callers test
// it.
UnitAdScript* AdsHandler::unit() const {
    return unitAds ? unitAds : UnitAdScript::instance;
}

// The cast gives both branches of the conditional the same pointer type; a null instance stays
// null.
HouseAdSource* AdsHandler::house() const {
    return houseAds ? houseAds : static_cast<HouseAdSource*>(CustomeAdDownloader::instance);
}

// Runs the attempts in order and stops at the first that shows an ad. Later ones are not even
// called, which matters because a failed attempt can itself start a load. The callers here ignore
// the result, so their counters move on whether or not an ad appeared.
bool AdsHandler::chain(std::initializer_list<std::function<bool()>> attempts) {
    for (const auto& attempt : attempts)
        if (attempt()) return true;
    wn::log::info("noads");
    return false;
}

// --- requests --------------------------------------------------------------

void AdsHandler::ShowAdsAtPause() {
    // Recorded before the switch is read, so requestCount also includes requests that were
    // switched off.
    record(pausePlacement);
    if (!switchOn(SharedPreferences::CanShowPauseAds)) return;
    wn::PreferenceStore& prefs = *context().prefs;
    const std::int32_t v = prefs.getInt(SharedPreferences::PauseAdsCounter, 0);
    // The counter runs 0, 1, 2 and back to 0: 0 tries the unit ad first, 1 shows nothing and only
    // becomes 2, and 2 tries the house ad first. With the switch off it does not move.
    std::int32_t next = v + 1;
    if (v == 0) {
        chain({[this] { return ShowUnitInterstitial(); }, [this] { return ShowCustomAd(); },
               [this] { return ShowPlacementAd(pauseIndex); }});
        next = 1;
    } else if (v == 2) {
        chain({[this] { return ShowCustomAd(); }, [this] { return ShowUnitInterstitial(); },
               [this] { return ShowPlacementAd(pauseIndex); }});
        next = 0;
    }
    prefs.setInt(SharedPreferences::PauseAdsCounter, next);
}

void AdsHandler::ShowAdsAtGameWin() {
    record(gameWinPlacement);
    if (!switchOn(SharedPreferences::CanShowGameWinAds)) return;
    wn::PreferenceStore& prefs = *context().prefs;
    // Turn 1, also the value when nothing is stored, starts with the unit ad and leads to turn 2,
    // which starts with the video placement and leads back to 1.
    std::int32_t turn = prefs.getInt(SharedPreferences::AdsPrefAtGameWin, 1);
    if (turn == 1) {
        chain({[this] { return ShowUnitInterstitial(); }, [this] { return ShowPlacementAd(gameWinIndex); },
               [this] { return ShowCustomAd(); }});
        turn = 2;
    } else if (turn >= 2) {
        chain({[this] { return ShowPlacementAd(videoIndex); }, [this] { return ShowUnitInterstitial(); },
               [this] { return ShowCustomAd(); }});
        turn = 1;
    }
    // 0 or less stays as it is (and the placement then never tries again).
    prefs.setInt(SharedPreferences::AdsPrefAtGameWin, turn);
}

void AdsHandler::ShowAdsAtGameOver() {
    record(gameOverPlacement);
    if (!switchOn(SharedPreferences::CanShowGameLossAds)) return;
    wn::PreferenceStore& prefs = *context().prefs;
    // Any stored value but 0 means the placement goes first; the write below keeps it to 0 and 1,
    // so the two orders alternate. The house ad is second in both.
    const bool unitFirst = prefs.getInt(SharedPreferences::GameLoosAdsCounter, 0) == 0;
    if (unitFirst)
        chain({[this] { return ShowUnitInterstitial(); }, [this] { return ShowCustomAd(); },
               [this] { return ShowPlacementAd(gameLoseIndex); }});
    else
        chain({[this] { return ShowPlacementAd(gameLoseIndex); }, [this] { return ShowCustomAd(); },
               [this] { return ShowUnitInterstitial(); }});
    prefs.setInt(SharedPreferences::GameLoosAdsCounter, unitFirst ? 1 : 0);
}

void AdsHandler::ShowPopupsAds() {
    record(popupPlacement);
    if (!switchOn(SharedPreferences::CanShowPopupAds)) return;
    wn::PreferenceStore& prefs = *context().prefs;
    // Counted and stored before the test, so calls that show nothing count as well. A stored 4
    // becomes 5 and tries an ad, 5 becomes 6 and returns, and the next try comes at 10.
    const std::int32_t skip = prefs.getInt(SharedPreferences::PopupAdsSkipCount, 0) + 1;
    prefs.setInt(SharedPreferences::PopupAdsSkipCount, skip);
    if (skip % 5 != 0) return;
    const bool unitFirst = prefs.getInt(SharedPreferences::PopupAdsCounter, 0) == 0;
    if (unitFirst)
        chain({[this] { return ShowUnitInterstitial(); }, [this] { return ShowPlacementAd(popupIndex); }});
    else
        chain({[this] { return ShowPlacementAd(popupIndex); }, [this] { return ShowUnitInterstitial(); }});
    // Reached only on each fifth call, so the order alternates between tries, not between calls.
    prefs.setInt(SharedPreferences::PopupAdsCounter, unitFirst ? 1 : 0);
}

void AdsHandler::ShowRewardedAds(std::function<void()> action) {
    record(rewardedPlacement);
    // Stored before any attempt so that RewardPlayer finds it when the ad finishes. It replaces
    // the callback of an earlier request. Unlike the pause or win request, this one checks no
    // switch.
    rewardedCallBack = std::move(action);
    wn::PreferenceStore& prefs = *context().prefs;
    const bool unitFirst = prefs.getInt(SharedPreferences::RewardedAdsCounter, 0) == 0;
    if (unitFirst)
        chain({[this] { return ShowUnitRewardedAd(); }, [this] { return ShowPlacementRewardedAd(); }});
    else
        chain({[this] { return ShowPlacementRewardedAd(); }, [this] { return ShowUnitRewardedAd(); }});
    prefs.setInt(SharedPreferences::RewardedAdsCounter, unitFirst ? 1 : 0);
}

// The placement banner comes first and the unit's smart banner is the fallback. There is no
// switch, counter or house ad here.
void AdsHandler::ShowBannerAd() {
    record(bannerPlacement);
    if (ShowPlacementBanner(bannerIndex)) return;
    if (UnitAdScript* u = unit()) u->ShowSmartBanner();
}

void AdsHandler::RewardPlayer() {
    if (rewardedCallBack) rewardedCallBack();
}

void AdsHandler::CloseNoVideoPopup() {
    if (!noAdsAwailable) return;
    // The routine gets its own reference to the popup, so it does not depend on the member still
    // pointing there after the wait.
    startRoutine(closeNoVideoPopup(noAdsAwailable), "CloseNoVideoPopup");
}

wn::Routine AdsHandler::closeNoVideoPopup(wn::Ref<wn::SceneObject> popup) {
    if (wn::SceneObject* p = popup.get())
        if (wn::Animator* a = p->getComponent<wn::Animator>()) a->play(noAdsPopupCloseState);
    // Real time: the popup may open while the game's time is slowed or stopped.
    co_await wn::waitRealSeconds(noAdsPopupCloseSeconds);
    // Looked up again because the popup may have been destroyed during the wait.
    if (wn::SceneObject* p = popup.get()) p->destroy();
}

void AdsHandler::InitCaching() {
    // Uses the reachability read in awake and does not test the connection again.
    if (internetAwailable) InitPlacementNetwork();
}

// --- attempts --------------------------------------------------------------

void AdsHandler::InitPlacementNetwork() {
    // Called at start-up and again after shows and misses, so it has to cope with a missing or
    // unsupported network. The listener is added before initialize so that events from
    // initialisation can already reach this handler.
    if (!placementNetwork) return;
    PlacementAdNetwork& net = *placementNetwork;
    if (!net.isSupported()) {
        wn::log::info(std::string("Platform not supported : ") + (net.isSupported() ? "true" : "false") +
                      " " + (net.isInitialized() ? "true" : "false"));
        return;
    }
    net.addListener(*this);
    std::string gameId;
    if (PluginsIdSetter* ids = PluginsIdSetter::Instance) gameId = ids->placementGameIdInUse();
    net.initialize(gameId, false);
}

// The index must be a valid slot of pStrings; it is not checked. The network is initialised again
// either way: after a show for the next ad, after a miss so that a later call may find one ready.
bool AdsHandler::ShowPlacementAd(int index) {
    if (placementNetwork && placementNetwork->isReady(pStrings[index])) {
        placementNetwork->show(pStrings[index]);
        InitPlacementNetwork();
        return true;
    }
    InitPlacementNetwork();
    return false;
}

bool AdsHandler::ShowPlacementRewardedAd() {
    // Re-initialised when the rewarded placement reports its finish, not now.
    if (placementNetwork && placementNetwork->isReady(pStrings[1])) {
        placementNetwork->show(pStrings[1]);
        return true;
    }
    InitPlacementNetwork();
    return false;
}

bool AdsHandler::ShowPlacementBanner(int index) {
    if (placementNetwork && placementNetwork->isReady(pStrings[index])) {
        placementNetwork->bannerSetPosition(PlacementBannerPosition::BottomCenter);
        placementNetwork->bannerShow(pStrings[index]);
        InitPlacementNetwork();
        return true;
    }
    InitPlacementNetwork();
    return false;
}

bool AdsHandler::ShowUnitInterstitial() {
    // When blocked, this neither shows nor requests anything, and the false lets chain go on to
    // the next source.
    if (blocked()) return false;
    UnitAdScript* u = unit();
    if (u && u->isInterstitialLoaded()) {
        u->ShowInterstitial(); // shows, then asks for the next one at once
        return true;
    }
    LoadUnitInterstitial();
    return false;
}

bool AdsHandler::ShowUnitRewardedAd() {
    if (blocked()) return false;
    UnitAdScript* u = unit();
    if (u && u->isRewardedLoaded()) {
        u->ShowRewardBasedVideo();
        return true;
    }
    LoadUnitRewardedAd();
    return false;
}

bool AdsHandler::ShowCustomAd() {
    HouseAdSource* h = house();
    if (h && h->IsCustomAdReady()) {
        h->ShowCustomAd();
        // Prepared right after showing, so that the next request can find a house ad ready.
        h->PrepareNextCustomAd();
        return true;
    }
    wn::log::info("cust Ad not ready");
    return false;
}

void AdsHandler::LoadUnitInterstitial() {
    if (blocked()) return;
    if (UnitAdScript* u = unit()) u->RequestInterstitial();
}

void AdsHandler::LoadUnitRewardedAd() {
    if (blocked()) return;
    UnitAdScript* u = unit();
    // Skips the request while a rewarded ad is already loaded.
    if (u && !u->isRewardedLoaded()) u->RequestRewardBasedVideo();
}

// --- placement network events ------------------------------------------------

void AdsHandler::OnPlacementAdReady(const std::string&) {}
void AdsHandler::OnPlacementAdError(const std::string&) {}
void AdsHandler::OnPlacementAdStarted(const std::string&) {}

// The lambda holds a copy of the placement name, since the reference need not outlive this call.
void AdsHandler::OnPlacementAdFinished(const std::string& placement, PlacementAdResult result) {
    // The network's thread: the payout writes the store, so it waits for the main loop.
    events_->post([this, placement, result] { PlacementAdFinished(placement, result); });
}

// Runs on the main loop, from update's drain. Only the rewarded slot with a Finished result pays:
// a skipped or failed ad, or another placement that finishes, is just logged. The initialisation
// that ShowPlacementRewardedAd put off follows the payout.
void AdsHandler::PlacementAdFinished(const std::string& placement, PlacementAdResult result) {
    wn::log::info("AdsHandler: placement " + placement + " " + placementAdResultName(result));
    if (placement != pStrings[1] || result != PlacementAdResult::Finished) return;
    RewardPlayer();
    InitPlacementNetwork();
}

int AdsHandler::requestCount(std::string_view placement) const {
    return int(std::count_if(requests_.begin(), requests_.end(),
                             [&](const Request& r) { return r.placement == placement; }));
}

// Keeps both the game clock and the unscaled one, because they drift apart while game time is
// slowed or stopped.
void AdsHandler::record(std::string_view placement) {
    const wn::Time& t = time();
    requests_.push_back({std::string(placement), t.time, t.unscaledTime, t.frameCount});
}
