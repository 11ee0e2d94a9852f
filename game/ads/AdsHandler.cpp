#include "game/ads/AdsHandler.h"

#include "engine/net/Reachability.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

AdsHandler* AdsHandler::Instance = nullptr;

void AdsHandler::awake() {
    // The start-up read comes first, as for every long-lived controller, so a
    // copy behaves the same up to the moment it finds the live one.
    internetAwailable = context().reachability && context().reachability->isReachable();
    if (Instance && Instance != this) {
        object().destroy();
        return;
    }
    Instance = this;
    if (context().scenes) context().scenes->dontDestroyOnLoad(object());
}

void AdsHandler::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdsHandler::ShowAdsAtPause() {
    record(pausePlacement);
}

void AdsHandler::ShowAdsAtGameWin() {
    record(gameWinPlacement);
}

int AdsHandler::requestCount(std::string_view placement) const {
    return int(std::count_if(requests_.begin(), requests_.end(),
                             [&](const Request& r) { return r.placement == placement; }));
}

void AdsHandler::record(std::string_view placement) {
    const wn::Time& t = time();
    requests_.push_back({std::string(placement), t.time, t.unscaledTime, t.frameCount});
    wn::log::info("AdsHandler: " + std::string(placement) +
                  " request noted; no ad network yet, nothing shown");
}
