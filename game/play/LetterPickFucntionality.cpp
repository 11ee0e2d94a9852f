/*
 * Lets one pressed tile end the letter pick for the whole board. After a delay, each tile's
 * component gathers references to its counterparts in the scene. Solve then hides the overlay,
 * charges the wallet, stores that no pick is running, plays the reveal and uses that list to hide
 * the buttons.
 */
#include "game/play/LetterPickFucntionality.h"

#include "engine/anim/Animator.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Wallet.h"

using namespace wn;

void LetterPickFucntionality::awake() {
    if (!anim)
        if (SceneObject* h = object().findOptional("AnimationHolder")) anim = h->getComponent<Animator>();
}

void LetterPickFucntionality::start() {
    invoke("collect", collectDelay, [this] { buttons = collect(scene()); });
}

std::vector<Ref<LetterPickFucntionality>> LetterPickFucntionality::collect(Scene& scene) {
    std::vector<Ref<LetterPickFucntionality>> all;
    for (LetterPickFucntionality* l : scene.findObjectsOfType<LetterPickFucntionality>(true))
        all.push_back(l->refAs<LetterPickFucntionality>());
    return all;
}

void LetterPickFucntionality::Solve() {
    // The overlay sits beside the grid under the screen's canvas:
    // tile -> row -> column -> grid -> board -> canvas.
    SceneObject* up = &object();
    // Five steps lead from the tile to the canvas; a shorter parent chain ends in null and the
    // overlay step is skipped.
    for (int n = 0; n < 5 && up; ++n)
        up = up->parent();
    if (up)
        if (SceneObject* setup = up->findOptional("WordPickSetup")) setup->setActive(false);
    Wallet(*context().prefs).trySpend(WalletCounter::LetterPicks, 1);
    context().prefs->setString("LetterPickStarted", "false");
    // Nothing here resets this, so a later EnableAll keeps this tile's button hidden.
    done = true;
    if (anim) anim->play("Solved");
    for (Ref<LetterPickFucntionality>& b : buttons)
        if (b) b->DisableAll();
}

void LetterPickFucntionality::EnableAll() {
    if (SceneObject* b = buttonxD.get()) b->setActive(!done);
}

void LetterPickFucntionality::DisableAll() {
    if (SceneObject* b = buttonxD.get()) b->setActive(false);
}
