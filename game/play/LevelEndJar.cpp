/*
 * Runs the popup of the extra-words jar: it shows how full the jar is and pays coins for a full
 * one. The counts, the target and the payout live in GlobalVariables, and ClaimBonus() writes them
 * to the preferences. ExtraButtonClicked() takes the input lock, opens the popup and draws it with
 * showJar(); a claim draws it again with the new target. CloseBonusCoinsPopup() gives the lock
 * back.
 */
#include "game/play/LevelEndJar.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Economy.h"
#include "game/core/Keys.h"
#include "game/core/Wallet.h"
#include "game/play/GameplayManager.h"
#include "game/play/GlobalVariables.h"
#include "game/play/LevelEndTutorials.h"
#include "game/shell/AudioController.h"
#include "game/shell/MenuManager.h"

#include <algorithm>

using namespace wn;

LevelEndJar* LevelEndJar::of(const GameplayManager& gm) {
    return gm.object().getComponent<LevelEndJar>();
}

GameplayManager* LevelEndJar::gm() const {
    return object().getComponent<GameplayManager>();
}

std::string LevelEndJar::progressText(int collected, int required) {
    return std::to_string(collected) + "/" + std::to_string(required);
}

// Returns null when the popup or the child is missing, so callers test each part and one absent
// piece does not stop the rest.
SceneObject* LevelEndJar::part(const char* path) const {
    if (!extraWordsPopup) return nullptr;
    SceneObject* o = extraWordsPopup->findOptional(path);
    if (!o) log::error("LevelEndJar: the jar popup has no " + std::string(path));
    return o;
}

// The claim part and the progress text exclude each other: at 3 of 10 the text reads "3/10" and
// the bar is filled to 0.3, at 10 of 10 the claim part replaces the text. A target of zero or less
// fills the bar without dividing.
void LevelEndJar::showJar() {
    const int collected = GlobalVariables::bonusWordsCollected;
    const int required = GlobalVariables::bonusWordsRequired;
    const bool full = collected >= required;
    if (SceneObject* claim = part(claimPath)) claim->setActive(full);
    if (SceneObject* text = part(progressTextPath)) {
        text->setActive(!full);
        if (Text* t = text->getComponent<Text>()) t->setText(progressText(collected, required));
    }
    if (SceneObject* sprite = part(progressSpritePath))
        if (Image* img = sprite->getComponent<Image>())
            img->setFillAmount(full || required <= 0 ? 1.0f : float(collected) / float(required));
}

void LevelEndJar::ExtraButtonClicked() {
    GameplayManager* g = gm();
    // Comes before the lock check, so the tutorial hears of the press even when the popup may not
    // open.
    if (g) LevelEndTutorials::aidUsedOn(*g, LevelEndTutorials::Aid::ExtraWords);
    if (GameplayManager::inputLocked()) return;
    if (!extraWordsPopup) {
        log::error("LevelEndJar: the jar popup is missing");
        return;
    }
    GameplayManager::gameFinished = true;
    bool opened = true;
    if (MenuManager::Instance)
        opened = MenuManager::Instance->ShowPopUpMenu(extraWordsPopup.get());
    else
        extraWordsPopup->setActive(true);
    // The menu stack refuses a second popup (or one asked for while another
    // is closing); then the screen must not stay locked.
    if (!opened) {
        GameplayManager::gameFinished = false;
        return;
    }
    showJar();
}

void LevelEndJar::ClaimBonus() {
    // The count drops to 0 below, so with a positive target a second press stops here and is not
    // paid.
    if (GlobalVariables::bonusWordsCollected < GlobalVariables::bonusWordsRequired) return;
    PreferenceStore& prefs = *context().prefs;
    Wallet wallet(prefs);
    // Copied before the payout is raised, so the "+" text shows the coins really added.
    const int paid = GlobalVariables::bonusCoinsAmount;
    wallet.add(WalletCounter::Coins, paid);
    if (SceneObject* p = part(particlePath))
        if (ParticleSystem* ps = p->getComponent<ParticleSystem>()) ps->play();
    if (SceneObject* h = part(addCoinsPath))
        if (Animator* a = h->getComponent<Animator>()) a->play("AddCoinsAnimation");
    if (SceneObject* t = part(addCoinsTextPath))
        if (Text* tx = t->getComponent<Text>()) tx->setText("+" + std::to_string(paid));

    // The jar restarts at zero and words beyond the target are not carried over: 12 collected of
    // 10 becomes 0, not 2. Target and payout then each grow by their step from Economy.
    GlobalVariables::bonusWordsCollected = 0;
    GlobalVariables::bonusWordsRequired += Economy::current().jarRequiredStep;
    GlobalVariables::bonusCoinsAmount += Economy::current().jarCoinsStep;
    prefs.setInt(Keys::BonusWordsCollected, GlobalVariables::bonusWordsCollected);
    prefs.setInt(Keys::BonusWordsRequired, GlobalVariables::bonusWordsRequired);
    prefs.setInt(Keys::BonusCoinsAmount, GlobalVariables::bonusCoinsAmount);
    prefs.save();
    // Must follow the counter changes, as it reads them to swap the claim part for the new
    // progress text.
    showJar();
    if (AudioController::Instance)
        AudioController::Instance->PlaySfxSound(SoundsNames::Sound::claimExtraCoins);
}

// Releases only the lock; it does not hide the popup itself.
void LevelEndJar::CloseBonusCoinsPopup() {
    GameplayManager::gameFinished = false;
}
