/*
 * Turns animation event names into calls of the methods with the same names, which either play an
 * animator state or pass the step on to the story controller. Unknown names are ignored, and a
 * missing animator or controller makes a step do nothing.
 */
#include "game/story/LastAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/story/Story_level_script_handler.h"

void LastAnimation::PlayLastClip() {
    if (Anim) Anim->play("Final Anim 2");
}

// Uses the animator on this very object, while PlayLastClip uses the one assigned to Anim.
void LastAnimation::PlayInverse() {
    if (auto* a = getComponent<wn::Animator>()) a->play("LastAnimationInverse");
}

void LastAnimation::DisableObjectss() {
    if (Manager) Manager->DisableObjects();
}

void LastAnimation::PlayLastAnim() {
    if (Manager) Manager->LastAnim();
}

void LastAnimation::PlayLastAnim2() {
    if (Manager) Manager->LastAnim2();
}

void LastAnimation::LastPopup() {
    if (Manager) Manager->NextLocation();
}

void LastAnimation::onAnimationEvent(std::string_view name) {
    if (name == "PlayLastClip")
        PlayLastClip();
    else if (name == "PlayInverse")
        PlayInverse();
    else if (name == "DisableObjectss")
        DisableObjectss();
    else if (name == "PlayLastAnim")
        PlayLastAnim();
    else if (name == "PlayLastAnim2")
        PlayLastAnim2();
    else if (name == "LastPopup")
        LastPopup();
}
