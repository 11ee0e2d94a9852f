/*
 * Fills the ad ids from the settings and connects the ad networks to the two objects that use
 * them, UnitAdScript and AdsHandler. awake claims Instance and reads the settings, start creates
 * the networks that were not handed in and binds them, and onDestroy undoes the binding before the
 * owned networks are freed. The first object to wake holds Instance; start and onDestroy do
 * nothing for another one.
 */
#include "game/ads/PluginsIdSetter.h"

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/SandboxAdOverlay.h"
#include "game/ads/SandboxAdScreen.h"
#include "game/ads/SandboxPlacementNetwork.h"
#include "game/ads/SandboxUnitNetwork.h"
#include "game/ads/UnitAdScript.h"
#include "game/core/SharedPreferences.h"
#include "game/remote/GameSettings.h"

PluginsIdSetter* PluginsIdSetter::Instance = nullptr;

// A value already in a field wins: with placementGameID set by the scene, its key is not even
// looked up.
void PluginsIdSetter::readSettings(const GameSettings& s) {
    auto fill = [&s](std::string& field, std::string_view key) {
        if (field.empty()) field = s.getString(key);
    };
    fill(placementGameID, placementGameIDKey);
    fill(kPlacementGameID, kPlacementGameIDKey);
    fill(unitAppID, unitAppIDKey);
    fill(unitInterstitialID, unitInterstitialIDKey);
    fill(unitRewardedID, unitRewardedIDKey);
    fill(unitBanner, unitBannerKey);
    fill(testInterstitialID, unitTestInterstitialIDKey);
    fill(testRewardedID, unitTestRewardedIDKey);
    fill(testBannerID, unitTestBannerIDKey);
    fill(testDeviceID, unitTestDeviceIDKey);
    if (packageURL.empty()) packageURL = s.getAddress(packageURLKey, "the store page link stays off");
    if (adServerUrl.empty()) {
        // Said here once; the sandbox networks then answer every request quietly with no fill.
        if (!s.has(adServerUrlKey))
            wn::log::info(std::string("PluginsIdSetter: no \"") + std::string(adServerUrlKey) +
                          "\" setting; the sandbox ad networks show no ads");
        adServerUrl = s.getAddress(adServerUrlKey, "the sandbox ad networks have no server and show no ads");
    }
}

void PluginsIdSetter::awake() {
    // A second copy leaves before it touches the settings or the platform, and Instance stays with
    // the first. Its onDestroy then returns early too, so its end does not unbind the networks the
    // first one set up.
    if (Instance && Instance != this) {
        object().destroy();
        return;
    }
    Instance = this;
    if (context().scenes) context().scenes->dontDestroyOnLoad(object());
    if (context().resources) readSettings(GameSettings::load(*context().resources));
    if (context().platform) context().platform->setKeepAwake(true);
    // Written only when there is an address, so an empty setting does not overwrite a link stored
    // earlier.
    if (!packageURL.empty()) context().prefs->setString(SharedPreferences::packageURL, packageURL);
}

void PluginsIdSetter::start() {
    if (Instance != this) return;
    // Each network is checked by itself, so a test can hand in one and get the sandbox for the
    // other. Both sandbox networks receive the same screen, which limits the two together to one
    // full-screen advertisement at a time.
    if (!placementNetwork || !unitNetwork) {
        // Desktop and tests: the sandbox networks, drawing on the shared ad screen.
        std::shared_ptr<SandboxAdScreen> screen = SandboxAdOverlay::instance
                                                      ? SandboxAdOverlay::instance->screen()
                                                      : std::make_shared<SandboxAdScreen>();
        if (!placementNetwork) {
            ownedPlacement_ = std::make_unique<SandboxPlacementNetwork>(adServerUrl, screen);
            placementNetwork = ownedPlacement_.get();
        }
        if (!unitNetwork) {
            ownedUnit_ = std::make_unique<SandboxUnitNetwork>(adServerUrl, screen);
            unitNetwork = ownedUnit_.get();
        }
    }
    if (UnitAdScript* u = UnitAdScript::instance) {
        // The network and the ids are in place before SetTesting is called, as the placement
        // network is before InitCaching below; the other way round those calls would run with the
        // fields still unset.
        u->network = unitNetwork;
        u->testInterstitialId = testInterstitialID;
        u->testRewardedId = testRewardedID;
        u->testBannerId = testBannerID;
        u->testDeviceId = testDeviceID;
        u->SetTesting(false);
    } else {
        wn::log::warning("PluginsIdSetter: no UnitAdScript; the unit network stays unused");
    }
    if (AdsHandler* ads = AdsHandler::Instance) {
        ads->placementNetwork = placementNetwork;
        ads->InitCaching();
    } else {
        wn::log::warning("PluginsIdSetter: no AdsHandler; the placement network stays unused");
    }
}

void PluginsIdSetter::onDestroy() {
    if (Instance != this) return;
    // Unbind before the owned networks go, so nothing calls into a freed one.
    if (AdsHandler* ads = AdsHandler::Instance; ads && ads->placementNetwork == placementNetwork) {
        if (placementNetwork) placementNetwork->removeListener(*ads);
        ads->placementNetwork = nullptr;
    }
    // A different network bound in the meantime is left alone. Sandbox advertisement objects share
    // their network's state, so they must be released before resetting ownedUnit_ can end its
    // thread.
    if (UnitAdScript* u = UnitAdScript::instance; u && u->network == unitNetwork) {
        u->HideBanner(true);
        u->interstitial.reset();
        u->reward.reset();
        u->network = nullptr;
    }
    ownedPlacement_.reset();
    ownedUnit_.reset();
    Instance = nullptr;
}
