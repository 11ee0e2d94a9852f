#pragma once
// The ad placement policy, reached through AdsHandler::Instance by the screens
// that ask for an advertisement at a named moment of play (pause, game win,
// the shop's rewarded video, a screen's banner). Each request returns at once:
// the four remote switches, small counters in the store and the country
// gate's block flag decide whether anything is tried and which source leads
// (unit network, placement network or a house advertisement).
//
// One live instance survives scene loads; a copy a later scene brings removes
// itself. The placement network calls it from its own thread; those events
// wait in a queue until this component's next update, on the main loop.
#include "engine/app/MainThreadQueue.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/ads/PlacementAdNetwork.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class HouseAdSource;
class UnitAdScript;

class AdsHandler : public wn::Component, public PlacementAdListener {
  public:
    static AdsHandler* Instance;

    static constexpr float noAdsPopupCloseSeconds = 0.317f;
    static constexpr std::string_view noAdsPopupCloseState = "NoAdsPopupClose";

    // Whether the device had a network when this instance was created.
    bool internetAwailable = false;
    // The pending reward: replaced by every rewarded request, never cleared by a payout.
    std::function<void()> rewardedCallBack;
    std::array<std::string, 7> pStrings{"popupStatic",   "rewardedVideo", "pauseStatic", "gameLoseStatic",
                                        "gameWinStatic", "video",         "bottomBanner"};
    // The no-video popup, if a scene gives one; the policy never opens it.
    wn::Ref<wn::SceneObject> noAdsAwailable;

    // The networks and sources behind the attempts. Null placement network: no
    // placement advertisements. Null unit adapter / house source: the live
    // instances (UnitAdScript::instance, CustomeAdDownloader::instance).
    PlacementAdNetwork* placementNetwork = nullptr;
    UnitAdScript* unitAds = nullptr;
    HouseAdSource* houseAds = nullptr;
    // The country gate's flag; by default the remote controller's blockAds.
    std::function<bool()> blockFlag;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Requests made by screens.
    void ShowAdsAtPause();
    void ShowAdsAtGameWin();
    void ShowAdsAtGameOver();
    void ShowPopupsAds();
    void ShowRewardedAds(std::function<void()> action);
    void ShowBannerAd();
    void RewardPlayer();
    void CloseNoVideoPopup();
    void InitCaching();

    // The attempts; each says whether an advertisement was handed to the player.
    bool ShowPlacementAd(int index);
    bool ShowPlacementRewardedAd();
    bool ShowPlacementBanner(int index);
    bool ShowUnitInterstitial();
    bool ShowUnitRewardedAd();
    bool ShowCustomAd();
    void LoadUnitInterstitial();
    void LoadUnitRewardedAd();

    // Registers the policy with the placement network and (re)initialises it
    // with the id setter's game id.
    void InitPlacementNetwork();

    // Placement network events, called from the network's thread: queued only.
    void OnPlacementAdReady(const std::string& placement) override;
    void OnPlacementAdError(const std::string& message) override;
    void OnPlacementAdStarted(const std::string& placement) override;
    void OnPlacementAdFinished(const std::string& placement, PlacementAdResult result) override;

    // The same events once on the main loop.
    void PlacementAdFinished(const std::string& placement, PlacementAdResult result);

    // Every request screens made, oldest first, so a screen's test can check
    // it asked at the right moment whatever the policy then decided.
    static constexpr std::string_view pausePlacement = "pause";
    static constexpr std::string_view gameWinPlacement = "gameWin";
    static constexpr std::string_view gameOverPlacement = "gameOver";
    static constexpr std::string_view popupPlacement = "popup";
    static constexpr std::string_view rewardedPlacement = "rewarded";
    static constexpr std::string_view bannerPlacement = "banner";
    struct Request {
        std::string placement;
        double time = 0;     // game seconds
        double realTime = 0; // real seconds
        std::uint64_t frame = 0;
    };
    const std::vector<Request>& requests() const { return requests_; }
    int requestCount(std::string_view placement) const;
    void clearRequests() { requests_.clear(); }

    // Events still waiting for the main loop (tests).
    std::size_t queuedEvents() const { return events_->size(); }

  private:
    bool blocked() const;
    bool switchOn(std::string_view key) const;
    UnitAdScript* unit() const;
    HouseAdSource* house() const;
    // Runs attempts in order until one shows; logs "noads" when none did.
    bool chain(std::initializer_list<std::function<bool()>> attempts);
    wn::Routine closeNoVideoPopup(wn::Ref<wn::SceneObject> popup);
    void record(std::string_view placement);

    std::vector<Request> requests_;

    std::shared_ptr<wn::MainThreadQueue> events_ = std::make_shared<wn::MainThreadQueue>();
};
