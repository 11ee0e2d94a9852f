/*
 * Turns a solved row over tile by tile in a routine. ShowWord marks the word at once and leaves
 * the rest to reveal, which picks each tile's animation from its present state. Bonus coins reach
 * the wallet only as the routine gets to their tile, not when the word is solved.
 */
#include "game/play/TargetWord.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Economy.h"
#include "game/core/Wallet.h"
#include "game/play/GameplayManager.h"
#include "game/shell/AudioController.h"

#include <algorithm>

using namespace wn;

void TargetWord::ShowWord() {
    wordSolved = true;
    startRoutine(reveal(), "ShowWord");
}

Routine TargetWord::reveal() {
    for (int i = 0; i < object().childCount(); ++i) {
        SceneObject* tile = object().child(i);
        if (!tile) continue;
        if (SceneObject* holder = tile->findOptional("AnimationHolder"))
            if (Animator* anim = holder->getComponent<Animator>()) {
                if (anim->isInState("Empty"))
                    anim->play("Solved");
                else if (anim->isInState("Hinted"))
                    anim->play("HintedSolved");
                else
                    anim->play("BonusLetterSolved");
            }
        GameplayManager* gm = GameplayManager::gameplayManager;
        // A replayed level turns its bonus tiles but pays nothing for them.
        if (gm && !gm->replay &&
            std::find(gm->bonusLetters.begin(), gm->bonusLetters.end(), tile) != gm->bonusLetters.end()) {
            const std::int32_t coins = Economy::current().bonusLetterCoins;
            Wallet(*context().prefs).add(WalletCounter::Coins, coins);
            wn::log::info("Bonus letter solved: " + std::to_string(coins) + " coins");
            if (AudioController::Instance)
                AudioController::Instance->PlaySfxSound(SoundsNames::Sound::bonuscoin);
        }
        // The wait follows the last tile too, so five tiles take 5 x 0.12 = 0.6 seconds.
        co_await waitSeconds(kTileDelay);
    }
}
