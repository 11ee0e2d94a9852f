/*
 * Carries out named animation events for the object that holds this component: hiding letters,
 * starting and stopping particles, playing the loading sounds and opening the Loading scene.
 * onAnimationEvent matches the name and calls the handler, and letters and particles are looked up
 * under child 0.
 */
#include "game/play/AnimEvents.h"

#include "engine/platform/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/shell/AudioController.h"

#include <string>

using namespace wn;

void AnimEvents::onAnimationEvent(std::string_view name) {
    // Names are compared exactly, capitals included; an unknown one is ignored without a log line.
    if (name == "DeactivateLetters")
        DeactivateLetters();
    else if (name == "PlayChildElementParticle")
        PlayChildElementParticle();
    else if (name == "StopChildElementParticle")
        StopChildElementParticle();
    else if (name == "PlayLoadingArriveSound")
        PlayLoadingArriveSound();
    else if (name == "PlayLoadingDepartSound")
        PlayLoadingDepartSound();
    else if (name == "LoadScene")
        LoadScene();
}

void AnimEvents::DeactivateLetters() {
    // Switches off the children of child 0, not child 0 itself.
    if (SceneObject* first = object().child(0))
        for (int n = 0; n < first->childCount(); ++n)
            first->child(n)->setActive(false);
}

void AnimEvents::PlayChildElementParticle() {
    if (SceneObject* first = object().child(0))
        for (ParticleSystem* p : first->getComponentsInChildren<ParticleSystem>(true))
            p->play();
}

void AnimEvents::StopChildElementParticle() {
    if (SceneObject* first = object().child(0))
        for (ParticleSystem* p : first->getComponentsInChildren<ParticleSystem>(true))
            p->stop(false);
}

void AnimEvents::PlayLoadingArriveSound() {
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(SoundsNames::Sound::loadingArrive);
}

void AnimEvents::PlayLoadingDepartSound() {
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(SoundsNames::Sound::loadingDepart);
}

void AnimEvents::LoadScene() {
    std::string why;
    // Without a scene manager nothing happens; a refused load only reaches the log.
    if (context().scenes && !context().scenes->loadScene("Loading", &why))
        log::error("Can't load Loading: " + why);
}
