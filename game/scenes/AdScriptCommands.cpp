// Script commands of the ad layer. `ads-ready WHAT` runs frames until WHAT is
// ready, giving the networks' threads and the HTTP worker real time to answer:
//   switches        the remote configuration has written the four ad switches
//   interstitial    the unit network has an interstitial loaded
//   rewarded        the unit network has a rewarded video loaded
//   placement NAME  the placement network reports NAME ready
//   house           a house advertisement is prepared
//   banner          a banner is on screen
// It fails after 15 real seconds.
// `close-offers` closes whatever covers the end of a won level the way a
// player does: the rate prompt (Later, which hands over to an advertisement),
// the test ad (waiting for its Close or Skip) and the house ad (Close). It taps
// through the pointer path and goes on until none is left; with none on screen
// it does nothing. It fails when one still shows after 30 real seconds. Each
// one it closes is a log line, so a long run can count them.
#include "engine/app/Engine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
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

    runner.registerCommand(
        "close-offers", [](ScriptRunner& r, const ScriptRunner::Line&, std::string& message) {
            auto shown = [&r](const char* path) -> SceneObject* {
                SceneObject* o = r.findObject(path);
                return o && o->activeInHierarchy() ? o : nullptr;
            };
            // What may cover the screen, and its way out, in the order a player meets them.
            constexpr std::pair<const char*, const char*> offers[] = {
                {"Canvas/PopUps/RateUsPopup", "Canvas/PopUps/RateUsPopup/AnimationHolder/LaterButton"},
                {"SandboxAdCanvas/TestAd", "SandboxAdCanvas/TestAd/CloseButton"},
                {"SandboxAdCanvas/TestAd", "SandboxAdCanvas/TestAd/SkipButton"},
                {"HouseAdCanvas/CustomAdPopup", "HouseAdCanvas/CustomAdPopup/Framed/CloseButton"},
                {"HouseAdCanvas/CustomAdPopup", "HouseAdCanvas/CustomAdPopup/Unframed/CloseButton"},
            };
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (;;) {
                const char* covering = nullptr;
                const char* way = nullptr;
                for (const auto& [cover, button] : offers)
                    if (shown(cover)) {
                        if (!covering) covering = cover;
                        if (!way && shown(button)) way = button;
                    }
                if (!covering) return ScriptRunner::Status::Ok;
                if (std::chrono::steady_clock::now() > until || r.watchdogFired()) {
                    message = std::string("close-offers: ") + covering + " still shows after 30 s";
                    return ScriptRunner::Status::Failed;
                }
                Vec2 at;
                if (way && r.objectScreenCenter(*shown(way), at)) {
                    r.tapScreen(at);
                    wn::log::info(std::string("Script: closed an offer with ") + way);
                    // The network answers the tap from its own thread and a popup
                    // animates out: give it a moment before looking again, so one
                    // offer is not tapped twice.
                    const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                    while (shown(way) && std::chrono::steady_clock::now() < settle) {
                        r.frames(1);
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    }
                    continue;
                }
                r.frames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
}
