#include "game/play/EnableLetterPick.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Wallet.h"
#include "game/play/BuyHintsAndShuffles.h"
#include "game/play/GameplayManager.h"
#include "game/play/LetterPickFucntionality.h"
#include "game/play/LevelEndTutorials.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"

using namespace wn;

void EnableLetterPick::start() {
    if (!gpm) gpm = GameplayManager::gameplayManager;
    invoke("collect", LetterPickFucntionality::collectDelay, [this] {
        buttons = LetterPickFucntionality::collect(scene());
        // A pick left waiting when the player walked off a level would keep
        // the finger dead on this one with nothing on screen saying why, so the
        // wait is picked up again here; with no hidden tile it is dropped.
        PreferenceStore& prefs = *context().prefs;
        if (prefs.getString("LetterPickStarted") != "true") return;
        if (Wallet(prefs).letterPicks() > 0 && enablePickButtons()) {
            if (Setup) Setup->setActive(true);
        } else {
            prefs.setString("LetterPickStarted", "false");
        }
    });
}

bool EnableLetterPick::enablePickButtons() {
    continueing = true;
    bool any = false;
    for (Ref<LetterPickFucntionality>& b : buttons)
        if (b && b->anim && b->anim->isInState("Empty")) {
            b->EnableAll();
            any = true;
        }
    continueing = false;
    return any;
}

void EnableLetterPick::StartLetterPick() {
    if (!gpm) gpm = GameplayManager::gameplayManager;
    // Behind a popup the aid buttons take nothing (popups are modal).
    if (MenuManager::Instance && MenuManager::Instance->popupShowing()) return;
    // Pick pressed again while a pick waits takes it back.
    if (CancelLetterPick()) return;
    if (gpm) LevelEndTutorials::aidUsedOn(*gpm, LevelEndTutorials::Aid::HandPick);
    if (Setup && Setup->activeSelf()) Setup->setActive(false);
    PreferenceStore& prefs = *context().prefs;
    int picks = Wallet(prefs).letterPicks();
    if (picks > 0) {
        if (enablePickButtons()) {
            if (Setup) Setup->setActive(true);
            prefs.setString("LetterPickStarted", "true");
        }
    } else if (picks == 0) {
        SceneObject* popup = Popup.get();
        if (!popup) return;
        if (BuyHintsAndShuffles* buy = popup->getComponent<BuyHintsAndShuffles>()) {
            buy->HintPressed = false;
            buy->refreshTexts();
        }
        popup->setActive(true);
        if (Menu* m = popup->getComponent<Menu>()) m->setIsOpen(true);
    }
}

bool EnableLetterPick::waiting() const {
    return context().prefs->getString("LetterPickStarted") == "true";
}

bool EnableLetterPick::CancelLetterPick() {
    if (!waiting()) return false;
    for (Ref<LetterPickFucntionality>& b : buttons)
        if (b) b->DisableAll();
    if (Setup) Setup->setActive(false);
    context().prefs->setString("LetterPickStarted", "false");
    return true;
}
