/*
 * Turns a press and release on the room into one ray cast, and the tag of the object it hits into
 * a variant panel. update() carries the state of the press from frame to frame, roomTakesTaps()
 * can refuse the finished tap, and openPanelFor() finds the panel by the tag's index, so tags and
 * panels_based_tags must keep the same order. The remaining methods show or hide panels and load
 * the menu.
 */
#include "game/story/gameplay_manager.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics3D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Keys.h"
#include "game/shell/AudioController.h"
#include "game/story/Menu_Animations_UI.h"

#include <algorithm>
#include <limits>

gameplay_manager* gameplay_manager::manager_ = nullptr;

void gameplay_manager::awake() {
    if (!manager_) manager_ = this;
}

void gameplay_manager::onDestroy() {
    // Only the registered instance clears the pointer, so destroying a second one leaves the first
    // reachable.
    if (manager_ == this) manager_ = nullptr;
}

void gameplay_manager::start() {
    wn::PreferenceStore& prefs = *context().prefs;
    if (prefs.getInt(Keys::word_match_level) == 0) prefs.setInt(Keys::word_match_level, 1);
    if (prefs.getString(Keys::tutsoff) == "tutsoff") tutorial_off();
}

void gameplay_manager::update() {
    wn::Input* in = context().input;
    if (!in) return;
    if (in->pointerPressedThisFrame()) {
        // Decided once, at the press: a finger that goes down on the UI and slides onto the room
        // never becomes a tap.
        pressed_ = !in->isPointerOverUi();
        wandered_ = false;
        pressedAt_ = in->pointerPosition();
    }
    if (!pressed_) return;
    // Scales screen pixels to a 1080-wide reference: on a 540-pixel screen the factor is 2, so a
    // slop of 12 is passed after 6 real pixels. The max keeps a zero width from dividing by zero.
    const float toReference = 1080.0f / float(std::max(1, context().screenWidth));
    if ((in->pointerPosition() - pressedAt_).length() * toReference > kTapSlop) wandered_ = true;
    if (!in->pointerReleasedThisFrame()) return;
    // Cleared before the checks below, so a refused tap is dropped and not tried again next frame.
    pressed_ = false;
    if (wandered_ || in->isPointerOverUi() || !roomTakesTaps()) return;
    wn::Camera* cam = wn::Camera::main(scene());
    if (!cam) return;
    wn::RaycastHit hit;
    wn::Ray ray = cam->screenPointToRay(in->pointerPosition());
    if (!wn::Physics3D::raycast(scene(), ray, std::numeric_limits<float>::infinity(), layer_collision, hit))
        return;
    if (wn::SceneObject* obj = hit.object()) openPanelFor(*obj);
}

bool gameplay_manager::roomTakesTaps() const {
    for (const auto& b : tap_blockers)
        if (b && b->activeInHierarchy()) return false;
    return !(closing_animator && closing_animator->enabled());
}

void gameplay_manager::openPanelFor(wn::SceneObject& furniture) {
    for (size_t i = 0; i < tags.size(); ++i) {
        // The first matching tag wins, and an object whose tag is not listed changes nothing.
        if (tags[i] != furniture.tag()) continue;
        if (auto* a = furniture.getComponent<wn::Animator>()) a->play("overall_furniture_animation");
        // One variant panel at a time: the one asked for replaces any other.
        for (size_t k = 0; k < panels_based_tags.size(); ++k)
            if (k != i && panels_based_tags[k]) panels_based_tags[k]->setActive(false);
        if (parent_panel) parent_panel->setActive(true);
        if (i < panels_based_tags.size() && panels_based_tags[i]) panels_based_tags[i]->setActive(true);
        return;
    }
}

void gameplay_manager::tutorial_off() {
    for (auto& p : tutorial_panels)
        if (p) p->setActive(false);
}

void gameplay_manager::first_tutorial_panel_method(bool active) {
    if (first_tutorial_panel) first_tutorial_panel->setActive(active);
}

void gameplay_manager::Second_tutorial_panel_method(bool active) {
    if (second_tutorial_panel) second_tutorial_panel->setActive(active);
}

void gameplay_manager::PlayTakSound() {
    // Without an audio controller the buttons still work, silently.
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(SoundsNames::Sound::ButtonClick);
}

void gameplay_manager::settings_btn_click() {
    PlayTakSound();
    if (settings_panel) settings_panel->setActive(true);
}

void gameplay_manager::setting_panel_close() {
    PlayTakSound();
    if (settings_panel) settings_panel->setActive(false);
}

void gameplay_manager::Menu_scene() {
    PlayTakSound();
    // From a room the way out leads to the map of rooms, not the title screen.
    Menu_Animations_UI::openOnMap = true;
    std::string why;
    if (!context().scenes->loadScene("Menu", &why)) wn::log::warning(why);
}
