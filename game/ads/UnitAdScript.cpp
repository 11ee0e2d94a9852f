#include "game/ads/UnitAdScript.h"

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/PluginsIdSetter.h"

UnitAdScript* UnitAdScript::instance = nullptr;

void UnitAdScript::awake() {
    // Gives the queue the frame loop's wake hook, so that an event posted from another thread can
    // bring on the update() that drains it.
    events_->wake = context().frames.crossThreadWake();
    // A second adapter removes itself and leaves the first in charge; onDestroy() checks instance
    // for the same reason, so the duplicate's end does not clear the pointer.
    if (instance && instance != this) {
        object().destroy();
        return;
    }
    instance = this;
    if (context().scenes) context().scenes->dontDestroyOnLoad(object());
}

void UnitAdScript::update() {
    // What the events changed may show only on a later frame (an overlay picks its ad up next).
    if (events_->drain()) context().frames.requestFrame();
}

void UnitAdScript::onDestroy() {
    if (bannerView) bannerView->destroy();
    if (instance == this) instance = nullptr;
}

void UnitAdScript::setMasterVolume(float v) {
    if (context().audio) context().audio->setMasterVolume(v);
}

// Without testing and without a PluginsIdSetter the unit ids stay as they were. The app id comes
// from the setter in both modes, and with no network only the ids change.
void UnitAdScript::SetTesting(bool testing) {
    const PluginsIdSetter* ids = PluginsIdSetter::Instance;
    if (testing) {
        unitInterstitialId = testInterstitialId;
        unitBannerId = testBannerId;
        unitRewardedId = testRewardedId;
    } else if (ids) {
        unitInterstitialId = ids->unitInterstitialID;
        unitBannerId = ids->unitBanner;
        unitRewardedId = ids->unitRewardedID;
    }
    if (ids) unitAppId = ids->unitAppID;
    if (!network) return;
    std::weak_ptr<wn::MainThreadQueue> q = events_;
    network->initialize([q, this] {
        if (auto queue = q.lock()) queue->post([this] { sdkInitialized = true; });
    });
    // The first loads do not wait for sdkInitialized, which is set at a later update().
    RequestInterstitial();
    RequestRewardBasedVideo();
}

UnitAdRequest UnitAdScript::CreateAdRequest() const {
    UnitAdRequest r;
    if (!testDeviceId.empty()) r.testDevices.push_back(testDeviceId);
    return r;
}

// Assigning the new object deletes the previous one, whether or not it was shown.
void UnitAdScript::RequestInterstitial() {
    if (!network) return;
    interstitial = network->createInterstitial(unitInterstitialId);
    if (interstitial) interstitial->load(CreateAdRequest());
}

std::unique_ptr<UnitRewardedAd> UnitAdScript::newRewarded() {
    std::unique_ptr<UnitRewardedAd> ad = network->createRewarded(unitRewardedId);
    if (!ad) return ad;
    // Every event hops onto the main loop; the queue is gone once we are, and
    // then the event is dropped rather than run on a dead adapter.
    std::weak_ptr<wn::MainThreadQueue> q = events_;
    auto hop = [q](std::function<void()> task) {
        if (auto queue = q.lock()) queue->post(std::move(task));
    };
    UnitRewardedEvents ev;
    ev.loaded = [hop, this] { hop([this] { HandleRewardedAdLoaded(); }); };
    // The message is captured by value because the handler runs at a later update(), when the
    // reference may no longer be valid.
    ev.failedToLoad = [hop, this](const std::string& m) {
        hop([this, m] { HandleRewardedAdFailedToLoad(m); });
    };
    ev.opening = [hop, this] { hop([this] { HandleRewardedAdOpening(); }); };
    ev.failedToShow = [hop, this](const std::string& m) {
        hop([this, m] { HandleRewardedAdFailedToShow(m); });
    };
    ev.userEarnedReward = [hop, this] { hop([this] { HandleUserEarnedReward(); }); };
    ev.closed = [hop, this] { hop([this] { HandleRewardedAdClosed(); }); };
    ad->setEvents(std::move(ev));
    return ad;
}

void UnitAdScript::RequestRewardBasedVideo() {
    if (!network) return;
    reward = newRewarded();
    if (reward) reward->load(CreateAdRequest());
}

// Makes a fresh banner on each call. show() follows load() at once, so the network must accept a
// show before the creative has arrived, as SandboxUnitNetwork does.
void UnitAdScript::ShowSmartBanner() {
    RequestSmartBanner();
    if (bannerView) {
        wn::log::info("Banner is not null");
        bannerView->show();
    }
}

void UnitAdScript::RequestSmartBanner() {
    if (!network) return;
    wn::log::info("UnitAdScript: requesting a bottom banner");
    // One banner at a time: the old one goes before the new one is made.
    if (bannerView) {
        // The old banner must go first: in SandboxUnitNetwork banners share one name on the
        // screen, so a late destroy would take down the new one.
        bannerView->destroy();
        bannerView.reset();
    }
    bannerView = network->createBanner(unitBannerId, UnitBannerSize::Standard, UnitBannerPosition::Bottom);
    if (bannerView) bannerView->load(CreateAdRequest());
}

void UnitAdScript::HideBanner(bool destroy) {
    if (!bannerView) return;
    if (destroy) {
        bannerView->destroy();
        bannerView.reset();
    } else {
        bannerView->hide();
    }
}

void UnitAdScript::ShowRewardBasedVideo() {
    // When nothing is loaded the volume is left alone, since no closed or failed event would
    // follow to bring it back.
    if (isRewardedLoaded()) {
        // The video brings its own sound; the game's waits until it closes.
        setMasterVolume(0);
        reward->show();
    } else {
        wn::log::info("Reward based video ad is not ready yet.");
    }
}

void UnitAdScript::ShowInterstitial() {
    if (!isInterstitialLoaded()) return;
    interstitial->show();
    // Replaces the object just shown so that the next one starts loading while this one is on
    // screen; the network must not need the old object for a show in progress.
    RequestInterstitial();
}

void UnitAdScript::HandleRewardedAdLoaded() {
    wn::log::info("UnitAdScript: rewarded advertisement loaded");
}

void UnitAdScript::HandleRewardedAdFailedToLoad(const std::string& message) {
    // The network passes no message when it has logged the reason itself
    // (the sandbox, for a server that is unset or cannot be reached).
    if (!message.empty()) wn::log::info("UnitAdScript: rewarded advertisement failed to load: " + message);
}

void UnitAdScript::HandleRewardedAdOpening() {
    wn::log::info("UnitAdScript: rewarded advertisement opening");
}

void UnitAdScript::HandleRewardedAdFailedToShow(const std::string& message) {
    wn::log::info("UnitAdScript: rewarded advertisement failed to show: " + message);
    // No close follows a failed show, so the game's sound comes back here.
    setMasterVolume(1);
}

void UnitAdScript::HandleUserEarnedReward() {
    canCollectReward = true;
    if (AdsHandler::Instance) AdsHandler::Instance->RewardPlayer();
}

void UnitAdScript::HandleRewardedAdClosed() {
    wn::log::info("UnitAdScript: rewarded advertisement closed");
    if (network) {
        // A rewarded ad gives one show, so the next is made here. Running from the queue matters:
        // the old ad is deleted by this assignment, and that must not happen inside its own
        // callback.
        reward = newRewarded();
        if (reward) reward->load(CreateAdRequest());
    }
    setMasterVolume(1);
}
