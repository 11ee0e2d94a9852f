#pragma once
// A unit network for desktop and tests that behaves like a real one: every
// interstitial, rewarded advertisement and banner loads its creative from the
// ad server, the rewarded events and the initialisation callback come from the
// network's own thread, and shows are full-screen overlays marked "Test ad".
// Without an ad server nothing ever loads.
#include "game/ads/UnitAdNetwork.h"

#include <memory>
#include <string>

class SandboxAdScreen;

class SandboxUnitNetwork : public UnitAdNetwork {
  public:
    SandboxUnitNetwork(std::string adServerUrl, std::shared_ptr<SandboxAdScreen> screen);
    ~SandboxUnitNetwork() override;

    void initialize(std::function<void()> onComplete) override;
    std::unique_ptr<UnitInterstitialAd> createInterstitial(const std::string& adUnitId) override;
    std::unique_ptr<UnitRewardedAd> createRewarded(const std::string& adUnitId) override;
    std::unique_ptr<UnitBannerView> createBanner(const std::string& adUnitId, UnitBannerSize size,
                                                 UnitBannerPosition position) override;

    int answersReceived() const;

    struct State;

  private:
    std::shared_ptr<State> s_;
};
