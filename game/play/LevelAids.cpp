#include "game/play/LevelAids.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/res/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/Economy.h"
#include "game/core/Wallet.h"
#include "game/play/BuyHintsAndShuffles.h"
#include "game/play/GameplayManager.h"
#include "game/play/LevelEndTutorials.h"
#include "game/play/OfferedLetter.h"
#include "game/play/TargetWord.h"
#include "game/shell/AudioController.h"
#include "game/shell/MenuManager.h"

using namespace wn;

namespace {
void playSfx(SoundsNames::Sound s) {
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(s);
}
Animator* holderAnimator(SceneObject& o) {
    SceneObject* h = o.findOptional("AnimationHolder");
    return h ? h->getComponent<Animator>() : nullptr;
}
} // namespace

LevelAids* LevelAids::of(const GameplayManager& gm) {
    return gm.object().getComponent<LevelAids>();
}

GameplayManager* LevelAids::gm() const {
    return object().getComponent<GameplayManager>();
}

void LevelAids::start() {
    // The magic button watches the coins from the first frame of every level.
    if (GameplayManager* g = gm()) g->ShowMagic();
}

void LevelAids::tutorialAidUsed(LevelEndTutorials::Aid aid) {
    if (GameplayManager* g = gm()) LevelEndTutorials::aidUsedOn(*g, aid);
}

std::vector<SceneObject*> LevelAids::hintCandidates() const {
    std::vector<SceneObject*> out;
    GameplayManager* g = gm();
    if (!g) return out;
    // wordRows() walks the single column, or the first column and then the second.
    for (SceneObject* row : g->wordRows()) {
        TargetWord* tw = row->getComponent<TargetWord>();
        if (!tw || tw->wordSolved || tw->word.empty()) continue; // found words and the filler row
        for (int n = 0; n < row->childCount(); ++n) {
            SceneObject* tile = row->child(n);
            if (Animator* a = holderAnimator(*tile); a && a->isInState("Empty")) out.push_back(tile);
        }
    }
    return out;
}

void LevelAids::ShowHint() {
    GameplayManager* g = gm();
    if (!g) return;
    // Behind a popup the aid buttons take nothing (popups are modal).
    if (MenuManager::Instance && MenuManager::Instance->popupShowing()) return;
    tutorialAidUsed(LevelEndTutorials::Aid::Hints);
    PreferenceStore& prefs = *context().prefs;
    if (GameplayManager::gameFinished || Wallet(prefs).hints() <= 0) {
        SceneObject* popup = g->hintPopup.get();
        if (!popup) {
            log::warning("The hint button has no buy popup to open");
            return;
        }
        if (BuyHintsAndShuffles* buy = popup->getComponent<BuyHintsAndShuffles>()) {
            buy->HintPressed = true;
            buy->refreshTexts();
        }
        if (MenuManager::Instance)
            MenuManager::Instance->ShowPopUpMenu(popup);
        else
            popup->setActive(true);
        return;
    }
    std::vector<SceneObject*> candidates = hintCandidates();
    if (candidates.empty()) return; // nothing left to show: the hint is kept
    int pick = context().random ? context().random->range(0, int(candidates.size()) - 1) : 0;
    if (Animator* a = holderAnimator(*candidates[size_t(pick)])) a->play("Hinted");
    if (!Wallet(prefs).trySpend(WalletCounter::Hints, 1)) return;
    playSfx(SoundsNames::Sound::hint);
}

void LevelAids::ShuffleLetters() {
    tutorialAidUsed(LevelEndTutorials::Aid::Shuffle);
    // A shuffle releases the input lock when it ends, so one started while
    // something else holds the lock (a running shuffle, the bonus letters
    // flying in, the level end) would unlock the screen under it: refused.
    if (GameplayManager::inputLocked()) {
        log::info("Shuffle refused: input is locked");
        return;
    }
    startRoutine(ShuffleRoutine(), "ShuffleRoutine");
}

Routine LevelAids::ShuffleRoutine() {
    GameplayManager* g = gm();
    if (!g || !g->offeredLettersHolder) co_return;
    GameplayManager::gameFinished = true;
    playSfx(SoundsNames::Sound::shuffle);
    Ref<SceneObject> holder = g->offeredLettersHolder;
    for (int n = 0; n < holder->childCount(); ++n)
        if (Animator* a = holderAnimator(*holder->child(n))) a->play("Shuffle");
    co_await waitSeconds(shuffleTurn);
    int count = int(g->offeredLetters.size());
    auto letterAt = [&](int n) -> OfferedLetter* {
        SceneObject* c = holder ? holder->child(n) : nullptr;
        SceneObject* lh = c ? c->findOptional("AnimationHolder/LetterHolder") : nullptr;
        return lh ? lh->getComponent<OfferedLetter>() : nullptr;
    };
    for (int attempt = 0; attempt < shuffleSwaps && count > 0 && context().random; ++attempt) {
        int i = context().random->range(0, count - 1);
        int j = context().random->range(0, count - 1);
        if (i == j) continue;
        OfferedLetter* a = letterAt(i);
        OfferedLetter* b = letterAt(j);
        if (!a || !b) continue;
        std::swap(a->letter, b->letter);
        for (OfferedLetter* l : {a, b})
            if (l->letterHolder) l->letterHolder->setText(g->GetLetterSpriteForOfferedLetter(l->letter));
    }
    co_await waitSeconds(shuffleSettle);
    GameplayManager::gameFinished = false;
}

Routine LevelAids::ShowMagic() {
    co_await waitUntil(
        [this] { return Wallet(*context().prefs).coins() < Economy::current().magicButtonBelowCoins; });
    co_await waitSeconds(magicDelay);
    // Not over a popup or a locked board: it appears once the screen is free.
    if (GameplayManager::inputLocked()) co_await waitUntil([] { return !GameplayManager::inputLocked(); });
    MenuManager* mm = MenuManager::Instance;
    if (!mm || !context().resources || !context().resources->hasTemplate(magicTemplate)) {
        log::warning("The magic button has no menu manager or template to appear under");
        co_return;
    }
    SceneObject* made = context().resources->instantiate(magicTemplate, mm->object());
    if (!made) co_return;
    // Under the popups, like the rest of the board, so no popup (the
    // level-finished one's Home button, say) is ever covered by it.
    if (SceneObject* popups = mm->object().findOptional("PopUps"))
        made->setSiblingIndex(popups->siblingIndex());
    magic_ = made->ref();
    co_await waitSeconds(magicShown);
    if (SceneObject* m = magic_.get()) m->destroy();
}
