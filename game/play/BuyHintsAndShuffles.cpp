/*
 * Runs the popup that sells hints or letter picks for coins, with HintPressed choosing between the
 * two. awake copies the price lists, onEnable writes the texts, and a purchase takes coins and
 * adds goods through Wallet before closing the popup. Too few coins brings up the enough-coins
 * popup instead. HintPressed has to be set before the object is enabled, or the texts are written
 * for the other goods.
 */
#include "game/play/BuyHintsAndShuffles.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/Economy.h"
#include "game/core/Wallet.h"
#include "game/play/GameplayManager.h"
#include "game/shell/AudioController.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"

using namespace wn;

namespace {
void playSfx(SoundsNames::Sound s) {
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(s);
}
} // namespace

void BuyHintsAndShuffles::awake() {
    // Labels and charges both read these copies, so the price shown is the price asked.
    const Economy& e = Economy::current();
    packAmounts = e.packAmounts;
    prices1 = e.hintPrices;
    prices2 = e.letterPickPrices;
    if (!gpm) gpm = GameplayManager::gameplayManager;
}

void BuyHintsAndShuffles::onEnable() {
    // Each opening allows one purchase again.
    bought_ = false;
    refreshTexts();
}

void BuyHintsAndShuffles::refreshTexts() {
    for (size_t k = 0; k < 3; ++k) {
        if (textText[k]) textText[k]->setText(HintPressed ? hintTextForText[k] : shuffleTextForText[k]);
        if (coinText[k]) coinText[k]->setText(std::to_string(HintPressed ? prices1[k] : prices2[k]));
    }
    if (titleText) titleText->setText(HintPressed ? "Get More Hints" : "Get More HandPicks");
}

void BuyHintsAndShuffles::BuyShuffleorHints(int btnNumber) {
    if (!gpm) gpm = GameplayManager::gameplayManager;
    if (btnNumber >= 1 && btnNumber <= 3) {
        // Buttons count from 1 and the arrays from 0: button 3 buys packAmounts[2] at prices1[2]
        // or prices2[2].
        size_t k = size_t(btnNumber - 1);
        int price = HintPressed ? prices1[k] : prices2[k];
        // One purchase per opening: the popup closes after it, and a second
        // tap while it goes must not buy again (nor the other goods, once the
        // close has reset HintPressed).
        if (bought_) return;
        Wallet wallet(*context().prefs);
        if (wallet.trySpend(WalletCounter::Coins, price)) {
            bought_ = true;
            wallet.add(HintPressed ? WalletCounter::Hints : WalletCounter::LetterPicks, packAmounts[k]);
            log::info(std::string("Bought ") + (HintPressed ? hintTextForText[k] : shuffleTextForText[k]) +
                      " for " + std::to_string(price) + " coins");
            // Comes last because closing clears HintPressed, which the wallet credit and the log
            // line still read.
            CloseBtnPressed();
        } else {
            showEnoughCoinsPopup();
            playSfx(SoundsNames::Sound::hidePopup);
            if (HintPressed) {
                if (btnNumber == 1) {
                    // The short-of-coins note takes this popup's place at once,
                    // without the closing animation's wait.
                    if (MenuManager::Instance) MenuManager::Instance->continueing();
                    if (Menu* m = getComponent<Menu>()) m->setIsOpen(false);
                    object().setActive(false);
                } else {
                    CloseBtnPressed();
                }
            }
        }
    }
}

void BuyHintsAndShuffles::CloseBtnPressed() {
    // Letter-pick mode hides the object directly. Hint mode resets both flags and leaves the
    // closing to MenuManager, or hides the object itself when there is no manager.
    if (!HintPressed) {
        object().setActive(false);
        return;
    }
    HintPressed = false;
    ShufflePressed = false;
    if (MenuManager::Instance)
        MenuManager::Instance->ClosePopUpMenu(&object());
    else
        object().setActive(false);
}

void BuyHintsAndShuffles::showEnoughCoinsPopup() {
    SceneObject* p = enoughCoinsPopup.get();
    if (!p) return;
    p->setActive(true);
    if (Menu* m = p->getComponent<Menu>()) m->setIsOpen(true);
}
