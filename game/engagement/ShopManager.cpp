#include "game/engagement/ShopManager.h"

#include "engine/anim/TweenSystem.h"
#include "engine/net/Reachability.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsHandler.h"
#include "game/core/Economy.h"
#include "game/core/FlagMarker.h"
#include "game/core/SharedPreferences.h"
#include "game/core/Wallet.h"
#include "game/engagement/StoreLink.h"
#include "game/shell/AudioController.h"

#include <string>

void ShopManager::start() {
    if (wn::SceneObject* holder = addCoinsAnimationHolder.get())
        if (wn::SceneObject* t = holder->find(coinsTextPath)) CoinsGainedText = t->getComponent<wn::Text>();
}

void ShopManager::AddCoinsAnimation() {
    // A second payout while the first is on show restarts the show with the new amount.
    stopRoutine("AddCoinsAnimation");
    startRoutine(coinsAnimation(), "AddCoinsAnimation");
}

wn::Routine ShopManager::coinsAnimation() {
    if (CoinsGainedText) CoinsGainedText->setText(std::to_string(coinsGained));
    if (wn::SceneObject* holder = addCoinsAnimationHolder.get()) {
        holder->setActive(true);
        // A quick swell so the amount lands with a bit of weight.
        if (context().tweens) context().tweens->punchScale(*holder, {0.2f, 0.2f, 0}, 0.35f, 5, 0.4f);
    }
    if (AudioController::Instance)
        AudioController::Instance->PlaySfxSound(SoundsNames::Sound::claimExtraCoins);
    co_await wn::waitSeconds(showSeconds);
    const std::string& sceneName = scene().name();
    if (sceneName == selectionScene && refreshStarsAndCoins) refreshStarsAndCoins();
    if (wn::SceneObject* holder = addCoinsAnimationHolder.get()) holder->setActive(false);
}

void ShopManager::RateBtnClicked() {
    StoreLink::open(context(), context().prefs->getString(SharedPreferences::packageURL));
    context().prefs->setString(SharedPreferences::rateUs, FlagMarker::True);
}

void ShopManager::RequestCoinVideo() {
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(SoundsNames::Sound::ButtonClick);
    if (!context().reachability || !context().reachability->isReachable()) return;
    if (!AdsHandler::Instance) return;
    // The payout runs later, on the main loop, when a network reports the video
    // watched; it must not hold on to this screen, which may be gone by then.
    wn::PreferenceStore* prefs = context().prefs;
    AdsHandler::Instance->ShowRewardedAds(
        [prefs] { Wallet(*prefs).add(WalletCounter::Coins, Economy::current().coinVideoReward); });
}
