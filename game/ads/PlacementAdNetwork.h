#pragma once
// The placement-addressed ad network, as the game needs it: a game id, named
// placements, one bottom banner. A mobile build binds the real network's SDK
// behind this; desktop and tests use SandboxPlacementNetwork.
//
// Like the real SDKs, a network calls its listeners from a thread of its own:
// a listener must not touch the store or the scene in the call, only hand the
// event to the main loop (see AdsHandler).
#include <string>

enum class PlacementAdResult { Failed, Skipped, Finished };
enum class PlacementState { NotAvailable, Waiting, Ready, NoFill };
enum class PlacementBannerPosition { BottomCenter };

class PlacementAdListener {
  public:
    virtual ~PlacementAdListener() = default;
    virtual void OnPlacementAdReady(const std::string& placement) = 0;
    virtual void OnPlacementAdError(const std::string& message) = 0;
    virtual void OnPlacementAdStarted(const std::string& placement) = 0;
    virtual void OnPlacementAdFinished(const std::string& placement, PlacementAdResult result) = 0;
};

class PlacementAdNetwork {
  public:
    virtual ~PlacementAdNetwork() = default;

    virtual bool isSupported() const = 0;
    virtual bool isInitialized() const = 0;
    // Listeners form a set: adding one twice has no further effect. A listener
    // removed here gets no call after removeListener returns.
    virtual void addListener(PlacementAdListener& listener) = 0;
    virtual void removeListener(PlacementAdListener& listener) = 0;
    // Also the "load again" call: placements without an advertisement start loading.
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual PlacementState getPlacementState(const std::string& placement) const = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    virtual void show(const std::string& placement) = 0;
    virtual void bannerSetPosition(PlacementBannerPosition position) = 0;
    virtual void bannerShow(const std::string& placement) = 0;
    // destroy false keeps the banner for a later bannerShow.
    virtual void bannerHide(bool destroy) = 0;
};

const char* placementAdResultName(PlacementAdResult result);
