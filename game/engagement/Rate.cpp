/*
 * Handles the rate popup's buttons: a press on the rate control opens the link read in awake,
 * stores the rated flag, credits the wallet and then starts the shop's coin animation. The payout
 * does not depend on a ShopManager being found; without one the coins are credited and just the
 * animation is left out.
 */
#include "game/engagement/Rate.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "game/core/Economy.h"
#include "game/core/FlagMarker.h"
#include "game/core/SharedPreferences.h"
#include "game/core/Wallet.h"
#include "game/engagement/ShopManager.h"
#include "game/engagement/StoreLink.h"
#include "game/shell/MenuManager.h"

void Rate::awake() {
    rateURL = context().prefs->getString(SharedPreferences::packageURL);
    SManager = scene().findObjectOfType<ShopManager>(true);
    if (!SManager) wn::log::warning("Rate: no ShopManager in the scene; the reward will not be shown");
}

void Rate::RateUsClicked() {
    // A link that cannot be opened still counts as rated and still pays: the
    // player did what we asked.
    StoreLink::open(context(), rateURL);
    wn::PreferenceStore& prefs = *context().prefs;
    prefs.setString(SharedPreferences::rateUs, FlagMarker::True);
    const std::int32_t rateReward = Economy::current().rateRewardCoins;
    // Set before AddCoinsAnimation, whose routine takes the number it displays from this field.
    if (SManager) SManager->coinsGained = rateReward;
    Wallet(prefs).add(WalletCounter::Coins, rateReward);
    if (SManager) SManager->AddCoinsAnimation();
}

void Rate::ShowRateMenu() {
    if (auto* a = getComponent<wn::Animator>()) a->play("Open");
}

void Rate::HideRateMenu(wn::SceneObject* menu) {
    if (MenuManager::Instance && menu) MenuManager::Instance->ClosePopUpMenu(menu);
}
