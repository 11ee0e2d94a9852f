#pragma once
// The hands-on side of a story level: the task buttons open the drag-and-drop
// panel, a drop within 100 px of the target pays the level (the cleaning
// first, later by a key flight from the key counter to the task, which reads
// as spending), and the way out of the location to a word level or on to the
// next location. The first task that costs a key opens the key introduction
// instead, once.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <array>
#include <vector>

namespace wn {
class Text;
class ParticleSystem;
} // namespace wn
class Story_level_script_handler;

class drad_drop_system_activate : public wn::Component {
  public:
    static drad_drop_system_activate* drag_drop_singleton;
    static constexpr float kDropRadius = 100; // screen pixels
    static constexpr float kKeySpeed = 2000;  // screen pixels per second

    wn::Ref<wn::SceneObject> Parentanimation;
    wn::Ref<wn::SceneObject> KeyAnim1, KeyAnim2, KeyAnim3, KeyAnim4, KeyAnim5;
    wn::Ref<wn::SceneObject> starKey;
    // The key counter: paid keys take off from it.
    wn::Ref<wn::SceneObject> CollectionGameobject;
    // Where the keys of a flight land, as a viewport point: the task's drop spot.
    wn::Vec3 CollectionPosition;
    std::vector<wn::Ref<wn::SceneObject>> all_product_btns;
    wn::Ref<wn::SceneObject> drag_drop_ui_gameobject;
    // The panel that tells a new player what keys are; shown once ("KeyIntroTut").
    wn::Ref<wn::SceneObject> KeyIntroduciton;
    wn::Ref<wn::SceneObject> dropped_position;
    Story_level_script_handler* visualize_object_and_complete_level = nullptr;
    wn::Ref<wn::SceneObject> draggable_pic;
    wn::Ref<wn::SceneObject> drop_position;
    wn::Vec2 draggable_pic_initial_pos;
    float distance = 0;
    int level = 0;
    wn::Text* coins_text = nullptr; // shows KeyCount; the scene hangs a BalanceText on it
    float delay_time = 1;
    wn::Ref<wn::SceneObject> clean_particles;
    wn::Ref<wn::SceneObject> all_dust_objects;
    wn::Ref<wn::SceneObject> dynamic_lights_once;
    wn::ParticleSystem* particle_after_cleaning = nullptr;
    bool AnimationCompleted = false;
    std::array<bool, 5> animate{}; // animate1 .. animate5

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    // Keys in the air move in update(), so the idle-aware loop must keep drawing.
    bool wantsFrames() const override;

    void level_judge(int lvl) { level = lvl; }
    void btn_pressed(wn::SceneObject* button);
    // Moves the picture to a screen point (pixels, y up).
    void Drag_picture(wn::Vec2 screen);
    void Drop_pos();
    // The key introduction's way back: the panel closes and the task is offered again.
    void close_key_introduction();
    void after_cleaning_action_once();
    void particle_delay();
    void go_and_play();
    void MovetonextLocation();

    // True while keys are flying or the cleaning is under way.
    bool busy() const;
    wn::SceneObject* key(int k) const; // 1..5

  private:
    wn::Routine Animate(int keys);
    wn::Ref<wn::SceneObject>& keySlot(int k);
    void putPictureBack();
    // Whether the task on offer is paid with keys (the lounge's first cleaning
    // plays even without any, so it is not).
    bool offeredTaskCostsKeys() const;
    // Puts a key's moving part at a screen point (pixels, y up).
    void placeAt(wn::SceneObject& moving, wn::Vec2 screen);
    wn::Vec2 screenOf(wn::SceneObject& obj) const;
    bool cleaning_ = false;
};
