#pragma once
// The unit-addressed ad network, as the game needs it: an app id, one ad-unit
// id per format, and an object per advertisement (interstitial, rewarded,
// banner). A mobile build binds the real network's SDK behind this; desktop
// and tests use SandboxUnitNetwork.
//
// The initialisation callback and the rewarded advertisement's events come
// from the network's own thread; the adapter (UnitAdScript) hands them to the
// main loop before anything else happens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct UnitAdRequest {
    std::vector<std::string> testDevices;
};

class UnitInterstitialAd {
  public:
    virtual ~UnitInterstitialAd() = default;
    virtual void load(const UnitAdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

// Set before load(); each may be empty. Called from the network's thread.
struct UnitRewardedEvents {
    std::function<void()> loaded;
    // An empty message: the network has logged the reason already.
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void()> userEarnedReward;
    std::function<void()> closed;
};

class UnitRewardedAd {
  public:
    virtual ~UnitRewardedAd() = default;
    virtual void setEvents(UnitRewardedEvents events) = 0;
    virtual void load(const UnitAdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

enum class UnitBannerSize { Standard };
enum class UnitBannerPosition { Bottom };

class UnitBannerView {
  public:
    virtual ~UnitBannerView() = default;
    virtual void load(const UnitAdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Removes the banner for good; the object may then only be deleted.
    virtual void destroy() = 0;
};

class UnitAdNetwork {
  public:
    virtual ~UnitAdNetwork() = default;
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<UnitInterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<UnitRewardedAd> createRewarded(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<UnitBannerView> createBanner(const std::string& adUnitId, UnitBannerSize size,
                                                         UnitBannerPosition position) = 0;
};
