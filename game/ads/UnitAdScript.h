#pragma once
// The unit network's adapter: the ad-unit ids in use, the current
// interstitial, rewarded advertisement and banner, and the rewarded events.
// The network raises those events on its own thread; each is queued and runs
// at this component's next update, on the main loop, because the payout and
// the master volume belong to the game's thread.
#include "engine/app/MainThreadQueue.h"
#include "engine/scene/Component.h"
#include "game/ads/UnitAdNetwork.h"

#include <memory>
#include <string>

class UnitAdScript : public wn::Component {
  public:
    static UnitAdScript* instance;

    // The network behind the adapter; null leaves every call a quiet no-op.
    UnitAdNetwork* network = nullptr;

    std::unique_ptr<UnitBannerView> bannerView;
    std::unique_ptr<UnitInterstitialAd> interstitial;
    std::unique_ptr<UnitRewardedAd> reward;

    // The ids in use, chosen by SetTesting.
    std::string unitAppId, unitBannerId, unitInterstitialId, unitRewardedId;
    // The network's published test units and our test device (settings).
    std::string testBannerId, testInterstitialId, testRewardedId, testDeviceId;

    bool sdkInitialized = false;
    bool canCollectReward = false;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Picks the ids (test ones when testing), initialises the network, loads
    // the first interstitial and rewarded advertisement.
    void SetTesting(bool testing);
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    UnitAdRequest CreateAdRequest() const;
    void ShowSmartBanner();
    void RequestSmartBanner();
    void HideBanner(bool destroy);
    void ShowRewardBasedVideo();
    void ShowInterstitial();

    bool isInterstitialLoaded() const { return interstitial && interstitial->isLoaded(); }
    bool isRewardedLoaded() const { return reward && reward->isLoaded(); }

    // The rewarded events, on the main loop.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();

    std::size_t queuedEvents() const { return events_->size(); }

  private:
    std::unique_ptr<UnitRewardedAd> newRewarded();
    void setMasterVolume(float v);

    std::shared_ptr<wn::MainThreadQueue> events_ = std::make_shared<wn::MainThreadQueue>();
};
