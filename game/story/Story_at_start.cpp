#include "game/story/Story_at_start.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/shell/AudioController.h"

void Story_at_start::start() {
    skiped = false;
    // Left alone, the page gives way 3 + 8 + 2 = 13 s after this call.
    invoke("dialogue_active", dialogueDelay, [this] { dialogue_active(); });
}

void Story_at_start::dialogue_active() {
    if (dialogue_animation_object) dialogue_animation_object->setActive(true);
    invoke("after_dialogue", speakingTime, [this] { after_dialogue(); });
}

void Story_at_start::after_dialogue() {
    playEnd();
    if (!skiped) invoke("Kiayar", leavingTime, [this] { Kiayar(); });
}

void Story_at_start::next() {
    skiped = true;
    playEnd();
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(SoundsNames::Sound::storyContinue);
    invoke("Kiayar", leavingTime, [this] { Kiayar(); });
}

void Story_at_start::Kiayar() {
    // After the last page the story is over: its backdrop goes with it, or it
    // would cover the menu it leads to.
    if (!next_story || next_story == main_menu) {
        endStory();
        return;
    }
    next_story->setActive(true);
    if (wn::SceneObject* page = object().parent()) page->setActive(false);
}

void Story_at_start::skip_story() {
    endStory();
}

void Story_at_start::endStory() {
    // This page's timers would otherwise go on and bring the menu back later.
    cancelInvoke();
    wn::SceneObject* page = object().parent();
    if (wn::SceneObject* story = page ? page->parent() : nullptr) story->setActive(false);
    if (main_menu) main_menu->setActive(true);
}

void Story_at_start::playEnd() {
    if (wn::Animator* a = getComponent<wn::Animator>()) a->play(endState);
}
