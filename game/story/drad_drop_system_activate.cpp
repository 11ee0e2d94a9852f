/*
 * Carries a renovation task from the tap on its button to the handover to the story controller.
 * btn_pressed swaps the buttons for a draggable picture, Drag_picture moves it, and Drop_pos
 * either returns it or accepts the drop. The first accepted drop in a room runs a timed cleaning;
 * later ones fly one key per unit of price to the drop spot. Animate launches those keys and then
 * waits, while update moves them frame by frame and raises AnimationCompleted, the flag that lets
 * Animate finish. The stored cleanOnce value decides which of the two paths a drop takes.
 */
#include "game/story/drad_drop_system_activate.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/res/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"
#include "game/core/Wallet.h"
#include "game/shell/AudioController.h"
#include "game/story/Story_level_script_handler.h"

#include <cmath>
#include <optional>

drad_drop_system_activate* drad_drop_system_activate::drag_drop_singleton = nullptr;

namespace {
void sound(SoundsNames::Sound s) {
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(s);
}
void setShown(const wn::Ref<wn::SceneObject>& o, bool shown) {
    if (o) o->setActive(shown);
}
} // namespace

void drad_drop_system_activate::awake() {
    if (AudioController::Instance) AudioController::Instance->PlayBgMusic(SoundsNames::Sound::Game1);
    if (!drag_drop_singleton) drag_drop_singleton = this;
}

void drad_drop_system_activate::onDestroy() {
    // Only the instance that holds the static pointer clears it; the end of a second instance
    // leaves the first one registered.
    if (drag_drop_singleton == this) drag_drop_singleton = nullptr;
}

// Clamps k, so the reference always names a real slot, whereas key() answers null outside 1 to 5:
// for 7, keySlot gives KeyAnim5 and key gives null.
wn::Ref<wn::SceneObject>& drad_drop_system_activate::keySlot(int k) {
    wn::Ref<wn::SceneObject>* slots[] = {&KeyAnim1, &KeyAnim2, &KeyAnim3, &KeyAnim4, &KeyAnim5};
    return *slots[std::clamp(k, 1, 5) - 1];
}

wn::SceneObject* drad_drop_system_activate::key(int k) const {
    const wn::Ref<wn::SceneObject>* slots[] = {&KeyAnim1, &KeyAnim2, &KeyAnim3, &KeyAnim4, &KeyAnim5};
    return k >= 1 && k <= 5 ? slots[k - 1]->get() : nullptr;
}

void drad_drop_system_activate::start() {
    wn::Resources* res = context().resources;
    if (res && Parentanimation) {
        if (wn::SceneObject* k = res->instantiate("KeyPrefab", *Parentanimation)) {
            KeyAnim1 = k->ref();
            starKey = k->ref();
            // The resting key is not part of a flight.
            k->setActive(false);
        }
    }
    wn::PreferenceStore& prefs = *context().prefs;
    Wallet(prefs).payFirstStartGrant();
    // A room already cleaned starts in its cleaned state: no dust, no burst of particles, lights
    // on.
    if (!prefs.getString(Keys::cleanOnce(scene().name())).empty()) {
        setShown(all_dust_objects, false);
        if (particle_after_cleaning) particle_after_cleaning->object().setActive(false);
        setShown(dynamic_lights_once, true);
    }
}

wn::Vec2 drad_drop_system_activate::screenOf(wn::SceneObject& obj) const {
    wn::Vec2 p;
    if (context().ui && context().ui->objectScreenCenter(obj, p)) return p;
    wn::Vec3 w = obj.transform().position();
    return {w.x, w.y};
}

void drad_drop_system_activate::btn_pressed(wn::SceneObject* button) {
    wn::PreferenceStore& prefs = *context().prefs;
    // The introduction takes the place of the first tap on a task that costs keys. The stored
    // "true" makes it appear once, and the same tap does not open the drag panel.
    if (offeredTaskCostsKeys() && KeyIntroduciton &&
        prefs.getString(SharedPreferences::KeyIntroTut) != "true") {
        prefs.setString(SharedPreferences::KeyIntroTut, "true");
        for (auto& b : all_product_btns)
            setShown(b, false);
        setShown(KeyIntroduciton, true);
        return;
    }
    for (auto& b : all_product_btns)
        setShown(b, false);
    // Animate prefers this marker over drop_position as the keys' target, so the keys fly to where
    // the tapped button stood.
    if (dropped_position && button) dropped_position->transform().setPosition(button->transform().position());
    if (draggable_pic) {
        wn::RectTransform* rt = draggable_pic->rectTransform();
        wn::Vec3 p = draggable_pic->transform().localPosition();
        // Taken before any dragging, because putPictureBack returns the picture to this point
        // after a miss or a finished drop.
        draggable_pic_initial_pos = rt ? rt->anchoredPosition : wn::Vec2{p.x, p.y};
    }
    setShown(draggable_pic, true);
    setShown(drag_drop_ui_gameobject, true);
}

bool drad_drop_system_activate::offeredTaskCostsKeys() const {
    wn::PreferenceStore& prefs = *context().prefs;
    if (prefs.getInt(SharedPreferences::KeyCountAnim) < 1) return false;
    const std::string sceneName = scene().name();
    // The first cleaning of "decor1" is free, in step with Drop_pos, which skips the key check
    // there, so the key introduction waits for a later task.
    return !(sceneName == "decor1" && prefs.getString(Keys::cleanOnce(sceneName)).empty());
}

void drad_drop_system_activate::close_key_introduction() {
    if (!KeyIntroduciton || !KeyIntroduciton->activeSelf()) return;
    setShown(KeyIntroduciton, false);
    // btn_pressed hid every task button before showing the introduction, so the controller is
    // asked to work out the offer again.
    if (visualize_object_and_complete_level) visualize_object_and_complete_level->story_and_level_check();
}

void drad_drop_system_activate::Drag_picture(wn::Vec2 screen) {
    if (!draggable_pic) return;
    wn::RectTransform* rt = draggable_pic->rectTransform();
    if (!rt) return;
    // The centre is measured from the layout, which has to be current before the distance to the
    // pointer is taken.
    if (context().ui) context().ui->ensureLayout(*draggable_pic);
    // Moves by what separates its centre from the pointer, in canvas units, so
    // any anchoring of the picture works.
    wn::Vec2 delta = wn::UiSystem::screenToCanvas(*draggable_pic, screen) -
                     wn::UiSystem::screenToCanvas(*draggable_pic, screenOf(*draggable_pic));
    rt->anchoredPosition = rt->anchoredPosition + delta;
}

void drad_drop_system_activate::putPictureBack() {
    if (!draggable_pic) return;
    if (wn::RectTransform* rt = draggable_pic->rectTransform())
        rt->anchoredPosition = draggable_pic_initial_pos;
    else
        draggable_pic->transform().setLocalPosition(
            {draggable_pic_initial_pos.x, draggable_pic_initial_pos.y, 0});
}

void drad_drop_system_activate::Drop_pos() {
    if (!draggable_pic || !drop_position) return;
    if (context().ui) context().ui->ensureLayout(*draggable_pic);
    wn::Vec2 a = screenOf(*draggable_pic), b = screenOf(*drop_position);
    distance = std::hypot(a.x - b.x, a.y - b.y);
    // The canvas conversions leave a few millionths of a pixel of noise; a
    // drop that lands on the 100 px ring counts as on the ring.
    if (distance >= kDropRadius - 1e-3f) {
        putPictureBack();
        return;
    }
    wn::PreferenceStore& prefs = *context().prefs;
    const std::string sceneName = scene().name();
    Wallet wallet(prefs);
    const int price = prefs.getInt(SharedPreferences::KeyCountAnim);
    if (prefs.getString(Keys::cleanOnce(sceneName)).empty()) {
        // Outside "decor1" the cleaning also needs enough keys in hand. Nothing is deducted here;
        // the controller's complete_level is called when the cleaning ends, or at once when the
        // keys fall short.
        if (sceneName == "decor1" || wallet.keys() >= price) {
            sound(SoundsNames::Sound::PaintButtonSound);
            putPictureBack();
            setShown(draggable_pic, false);
            setShown(drag_drop_ui_gameobject, false);
            // Only whether this value is empty is tested here, so its text carries no meaning.
            prefs.setString(Keys::cleanOnce(sceneName), "sds");
            setShown(clean_particles, true);
            cleaning_ = true;
            // The dust is swapped for the cleaned look halfway through, while clean_particles is
            // still shown, and the level completes at the end: with a delay_time of 4, at 2 and at
            // 4. cleaning_ keeps busy() true in between.
            invoke("after_cleaning_action_once", delay_time * 0.5, [this] { after_cleaning_action_once(); });
            invoke("particle_delay", delay_time, [this] { particle_delay(); });
            return;
        }
        if (visualize_object_and_complete_level) visualize_object_and_complete_level->complete_level(level);
        putPictureBack();
        return;
    }
    if (wallet.keys() < price) {
        if (visualize_object_and_complete_level) visualize_object_and_complete_level->complete_level(level);
        putPictureBack();
        return;
    }
    sound(SoundsNames::Sound::PaintButtonSound);
    if (price < 1 || price > 5) return;
    wn::Resources* res = context().resources;
    // The price is 1 to 5 here, so each key gets a slot and an animate entry of its own. The keys
    // stay inactive until Animate launches them.
    for (int k = 1; k <= price; ++k) {
        wn::SceneObject* obj =
            res && Parentanimation ? res->instantiate("KeyPrefab", *Parentanimation) : nullptr;
        keySlot(k) = obj ? obj->ref() : wn::Ref<wn::SceneObject>();
        if (obj) obj->setActive(false);
    }
    // The last key to leave is the one whose arrival ends the flight.
    starKey = keySlot(price);
    // A landing can raise this flag again after the previous Animate cleared it, and a leftover
    // true would let the new wait pass at once.
    AnimationCompleted = false;
    startRoutine(Animate(price), "Animate" + std::to_string(price));
}

void drad_drop_system_activate::after_cleaning_action_once() {
    if (particle_after_cleaning) {
        particle_after_cleaning->object().setActive(true);
        particle_after_cleaning->play();
    }
    setShown(dynamic_lights_once, true);
    setShown(all_dust_objects, false);
}

void drad_drop_system_activate::particle_delay() {
    cleaning_ = false;
    if (visualize_object_and_complete_level) visualize_object_and_complete_level->complete_level(level);
    setShown(clean_particles, false);
}

void drad_drop_system_activate::placeAt(wn::SceneObject& moving, wn::Vec2 screen) {
    wn::RectTransform* rt = moving.rectTransform();
    if (!rt) return;
    if (context().ui) context().ui->ensureLayout(moving);
    rt->anchoredPosition = rt->anchoredPosition + (wn::UiSystem::screenToCanvas(moving, screen) -
                                                   wn::UiSystem::screenToCanvas(moving, screenOf(moving)));
}

wn::Routine drad_drop_system_activate::Animate(int keys) {
    // The keys leave the counter for the spot the picture was dropped on: the
    // counter has already gone down, and the keys are seen going into the task.
    wn::SceneObject* spot = dropped_position ? dropped_position.get() : drop_position.get();
    std::optional<wn::Vec2> from;
    // The start and the target are both measured before the panel is hidden and the level
    // completed, so neither step can shift them.
    if (CollectionGameobject) from = screenOf(*CollectionGameobject);
    if (spot) {
        wn::Vec2 s = screenOf(*spot);
        wn::Vec2 size{float(context().screenWidth), float(context().screenHeight)};
        // Kept as a fraction of the screen, which update multiplies by the current size: a spot at
        // 540 of 1080 is stored as 0.5 and becomes 360 if the width changes to 720.
        CollectionPosition = {s.x / size.x, s.y / size.y, 0};
    }
    putPictureBack();
    setShown(draggable_pic, false);
    setShown(drag_drop_ui_gameobject, false);
    // Paid here, once, before anything flies: the flight only shows it.
    if (visualize_object_and_complete_level) visualize_object_and_complete_level->complete_level(level);
    for (int k = 1; k <= keys; ++k) {
        // The first key leaves at once and the others half a second apart, so a price of 3
        // launches at 0, 0.5 and 1 second.
        if (k > 1) co_await wn::waitSeconds(0.5);
        if (wn::SceneObject* obj = key(k)) {
            obj->setActive(true);
            // The prefab's first child is what travels; the root only switches it on and off.
            if (wn::SceneObject* moving = obj->child(0); moving && from) placeAt(*moving, *from);
        }
        // Setting the entry hands the key over to update, which clears it on arrival.
        animate[size_t(k - 1)] = true;
    }
    co_await wn::waitUntil([this] { return AnimationCompleted; });
    setShown(all_dust_objects, false);
    if (particle_after_cleaning) particle_after_cleaning->object().setActive(false);
    AnimationCompleted = false;
}

void drad_drop_system_activate::update() {
    wn::Vec2 size{float(context().screenWidth), float(context().screenHeight)};
    wn::Vec2 target{CollectionPosition.x * size.x, CollectionPosition.y * size.y};
    const float step = kKeySpeed * float(time().deltaTime);
    static const SoundsNames::Sound sounds[] = {SoundsNames::Sound::key1, SoundsNames::Sound::key2,
                                                SoundsNames::Sound::key3, SoundsNames::Sound::key3,
                                                SoundsNames::Sound::key3};
    for (int k = 1; k <= 5; ++k) {
        if (!animate[size_t(k - 1)]) continue;
        wn::SceneObject* obj = key(k);
        wn::SceneObject* moving = obj ? obj->child(0) : nullptr;
        if (!moving) {
            animate[size_t(k - 1)] = false;
            continue;
        }
        wn::Vec2 p = screenOf(*moving);
        wn::Vec2 d = target - p;
        float len = std::hypot(d.x, d.y);
        if (len > 0) {
            // The last move is cut to the remaining distance so a key cannot overshoot: with 15
            // pixels left and a step of 20 it moves 15 and lands exactly.
            wn::Vec2 move = len <= step ? d : d * (step / len);
            if (wn::RectTransform* rt = moving->rectTransform())
                rt->anchoredPosition =
                    rt->anchoredPosition + (wn::UiSystem::screenToCanvas(*moving, p + move) -
                                            wn::UiSystem::screenToCanvas(*moving, p));
            p = p + move;
            len = std::hypot(target.x - p.x, target.y - p.y);
        }
        if (len < 10) {
            sound(sounds[k - 1]);
            // The last key's arrival ends the flight even when no other key is
            // still in the air (otherwise a one-key flight would never finish).
            if (starKey == obj) AnimationCompleted = true;
            obj->destroy();
            animate[size_t(k - 1)] = false;
        }
    }
    bool anyFlying = std::any_of(animate.begin(), animate.end(), [](bool b) { return b; });
    if (anyFlying && starKey) {
        if (wn::SceneObject* moving = starKey->child(0)) {
            wn::Vec2 p = screenOf(*moving);
            // The last key may end the wait slightly before it lands: at 12 pixels it is still
            // flying, since landing needs less than 10, but Animate can already go on.
            if (std::hypot(target.x - p.x, target.y - p.y) < 15) AnimationCompleted = true;
        }
    }
}

bool drad_drop_system_activate::wantsFrames() const {
    return std::any_of(animate.begin(), animate.end(), [](bool b) { return b; });
}

bool drad_drop_system_activate::busy() const {
    // The routine count covers the pauses between launches, when Animate is still running but no
    // key may be in the air.
    return cleaning_ || std::any_of(animate.begin(), animate.end(), [](bool b) { return b; }) ||
           routineCount() > 0;
}

void drad_drop_system_activate::go_and_play() {
    wn::PreferenceStore& prefs = *context().prefs;
    // All three values are stored before the scene change, so they are in place by the time
    // "Splash" starts.
    prefs.setString(SharedPreferences::FromLevelScreen, "false");
    prefs.setString(Keys::tutsoff, "tutsoff");
    prefs.setString(Keys::Home_Save_Scene, scene().name());
    std::string why;
    if (!context().scenes->loadScene("Splash", &why)) wn::log::warning(why);
}

void drad_drop_system_activate::MovetonextLocation() {
    context().prefs->setString(SharedPreferences::MoveLocation, "true");
    std::string why;
    if (!context().scenes->loadScene("Menu", &why)) wn::log::warning(why);
    sound(SoundsNames::Sound::ButtonClick);
}
