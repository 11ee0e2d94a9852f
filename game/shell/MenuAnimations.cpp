/*
 * Builds the animator controllers in code. popup and menu each make three clips and pass them to
 * build, which joins them as states around the one "IsOpen" flag. loadingCover has neither flag
 * nor transitions, so its states have to be played by name, as MenuManager::StartLoading does.
 */
#include "game/shell/MenuAnimations.h"

#include "engine/anim/AnimatorController.h"
#include "engine/ui/UiProperties.h"

using namespace wn;

namespace {

std::shared_ptr<const AnimatorController> build(const char* name, AnimationClip closed, AnimationClip open,
                                                AnimationClip close) {
    auto c = std::make_shared<AnimatorController>(name);
    c->addBool("IsOpen", false);
    c->addState("Closed", std::move(closed));
    c->addState("Open", std::move(open));
    c->addState("Close", std::move(close));
    // Starting from any state lets a menu that is reopened halfway through "Close" go straight
    // back to "Open". No transition leads back to "Closed": a menu that has closed stays in
    // "Close".
    c->addAnyStateTransition("Open").whenBool("IsOpen", true);
    c->addTransition("Open", "Close").whenBool("IsOpen", false);
    return c;
}

} // namespace

std::shared_ptr<const AnimatorController> MenuAnimations::popup() {
    // The closed pose, scale 0.7 and alpha 0, equals the first keys of "Open", so opening starts
    // without a jump. Change both together.
    AnimationClip closed("Closed", 0.01f);
    closed.addTrack("AnimationHolder", AnimatedProperty::ScaleUniform).key(0, 0.7f);
    closed.addCustomTrack("", ui::alphaSetter()).key(0, 0);

    AnimationClip open("Open", 0.32f);
    // The card grows from 0.7 past full size to 1.06 at 0.2 s and settles at 1.0 by 0.32 s. The
    // fade is complete at 0.16 s, so the overshoot is seen at full opacity.
    open.addTrack("AnimationHolder", AnimatedProperty::ScaleUniform)
        .key(0, 0.7f)
        .key(0.2f, 1.06f, Interpolation::EaseInOut)
        .key(0.32f, 1.0f, Interpolation::EaseInOut);
    open.addCustomTrack("", ui::alphaSetter()).key(0, 0).key(0.16f, 1);

    // MenuManager deactivates the popup after kPopupCloseDelay, so a clip longer than that would
    // be cut off.
    AnimationClip close("Close", 0.25f);
    close.addTrack("AnimationHolder", AnimatedProperty::ScaleUniform)
        .key(0, 1.0f)
        .key(0.25f, 0.8f, Interpolation::EaseInOut);
    close.addCustomTrack("", ui::alphaSetter()).key(0, 1).key(0.25f, 0);
    return build("Popup", std::move(closed), std::move(open), std::move(close));
}

std::shared_ptr<const AnimatorController> MenuAnimations::menu() {
    AnimationClip closed("Closed", 0.01f);
    closed.addCustomTrack("", ui::alphaSetter()).key(0, 0);

    AnimationClip open("Open", 0.3f);
    open.addCustomTrack("", ui::alphaSetter()).key(0, 0).key(0.3f, 1, Interpolation::EaseInOut);
    open.addTrack("", AnimatedProperty::ScaleUniform).key(0, 0.97f).key(0.3f, 1, Interpolation::EaseInOut);

    AnimationClip close("Close", 0.3f);
    close.addCustomTrack("", ui::alphaSetter()).key(0, 1).key(0.3f, 0, Interpolation::EaseInOut);
    return build("Menu", std::move(closed), std::move(open), std::move(close));
}

std::shared_ptr<const AnimatorController> MenuAnimations::loadingCover() {
    auto c = std::make_shared<AnimatorController>("LoadingCover");
    AnimationClip idle("Idle", 0.01f);
    AnimationClip arrive("Arriving", 0.45f);
    arrive.addCustomTrack("", ui::alphaSetter()).key(0, 0).key(0.3f, 1, Interpolation::EaseInOut);
    // The scale runs on for 0.15 s after the fade ends at 0.3 s, so the opaque cover is still
    // settling from 1.08 to 1.
    arrive.addTrack("", AnimatedProperty::ScaleUniform).key(0, 1.08f).key(0.45f, 1, Interpolation::EaseInOut);
    AnimationClip leave("Leaving", 0.45f);
    leave.addCustomTrack("", ui::alphaSetter()).key(0, 1).key(0.45f, 0, Interpolation::EaseInOut);
    c->addState("Idle", std::move(idle));
    c->addState("Arriving", std::move(arrive));
    c->addState("Leaving", std::move(leave));
    return c;
}
