// Script commands of the ad layer. `ads-ready WHAT` runs frames until WHAT is
// ready, giving the networks' threads and the HTTP worker real time to answer:
//   switches        the remote configuration has written the four ad switches
//   interstitial    the unit network has an interstitial loaded
//   rewarded        the unit network has a rewarded video loaded
//   placement NAME  the placement network reports NAME ready
//   house           a house advertisement is prepared
//   banner          a banner is on screen
// It fails after 15 real seconds.
#include "engine/app/Engine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/BannerState.h"
#include "game/ads/CustomeAdDownloader.h"
#include "game/ads/UnitAdScript.h"
#include "game/core/SharedPreferences.h"

#include <chrono>
#include <functional>
#include <thread>

using namespace wn;

void registerAdScriptCommands(ScriptRunner& runner) {
    runner.registerCommand("ads-ready", [](ScriptRunner& r, const ScriptRunner::Line& line,
                                           std::string& message) {
        const std::string what = line.args.size() > 1 ? line.args[1] : "";
        const std::string name = line.args.size() > 2 ? line.args[2] : "";
        PreferenceStore& prefs = r.engine().prefs();
        std::function<bool()> ready;
        if (what == "switches") {
            ready = [&prefs] {
                for (auto key : {SharedPreferences::CanShowPauseAds, SharedPreferences::CanShowGameWinAds,
                                 SharedPreferences::CanShowGameLossAds, SharedPreferences::CanShowPopupAds})
                    if (!prefs.hasKey(key)) return false;
                return true;
            };
        } else if (what == "interstitial") {
            ready = [] { return UnitAdScript::instance && UnitAdScript::instance->isInterstitialLoaded(); };
        } else if (what == "rewarded") {
            ready = [] { return UnitAdScript::instance && UnitAdScript::instance->isRewardedLoaded(); };
        } else if (what == "placement" && !name.empty()) {
            ready = [name] {
                return AdsHandler::Instance && AdsHandler::Instance->placementNetwork &&
                       AdsHandler::Instance->placementNetwork->isReady(name);
            };
        } else if (what == "banner") {
            ready = [] { return BannerState::showing(); };
        } else if (what == "house") {
            ready = [] {
                return CustomeAdDownloader::instance && CustomeAdDownloader::instance->customImage;
            };
        } else {
            message = "ads-ready needs switches, interstitial, rewarded, placement NAME, house or banner";
            return ScriptRunner::Status::ScriptError;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!ready()) {
            if (std::chrono::steady_clock::now() > until || r.watchdogFired()) {
                message =
                    "ads-ready " + what + (name.empty() ? "" : " " + name) + ": still not ready after 15 s";
                return ScriptRunner::Status::Failed;
            }
            r.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return ScriptRunner::Status::Ok;
    });
}
