#pragma once
// A placement network for desktop and tests that behaves like a real one: each
// placement loads a creative from the ad server (which decides fill and
// latency), events reach the listeners from the network's own thread, and
// shows are drawn by the game as full-screen overlays marked "Test ad".
// Without an ad server every placement simply has no fill.
#include "game/ads/PlacementAdNetwork.h"

#include <memory>
#include <string>
#include <vector>

class SandboxAdScreen;

class SandboxPlacementNetwork : public PlacementAdNetwork {
  public:
    // The placements configured for the game on the network's side.
    static std::vector<std::string> defaultPlacements();

    SandboxPlacementNetwork(std::string adServerUrl, std::shared_ptr<SandboxAdScreen> screen,
                            std::vector<std::string> placements = defaultPlacements());
    ~SandboxPlacementNetwork() override;

    bool isSupported() const override { return true; }
    bool isInitialized() const override;
    void addListener(PlacementAdListener& listener) override;
    void removeListener(PlacementAdListener& listener) override;
    void initialize(const std::string& gameId, bool testMode) override;
    PlacementState getPlacementState(const std::string& placement) const override;
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement) override;
    void bannerSetPosition(PlacementBannerPosition position) override;
    void bannerShow(const std::string& placement) override;
    void bannerHide(bool destroy) override;

    // Fetches finished so far (tests and the benchmark wait on this).
    int answersReceived() const;

    struct State;

  private:
    std::shared_ptr<State> s_;
};
