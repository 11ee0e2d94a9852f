#pragma once
// The location scene's small controller: tutorial panels, the settings panel,
// the way back to the main menu, and the tap on a piece of furniture (a ray
// cast through the room camera) that reopens its variant panel.
//
// A finger on the room is also how the player looks round it (the orbit
// camera), so furniture answers the finger coming up, not going down, and only
// when it stayed within a few reference pixels of where it went down.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wn {
class Animator;
}

class gameplay_manager : public wn::Component {
  public:
    // How far (reference pixels) a finger may wander and still make a tap.
    static constexpr float kTapSlop = 12.0f;

    static gameplay_manager* manager_;

    wn::Ref<wn::SceneObject> settings_panel;
    std::vector<std::string> tags;
    std::vector<wn::Ref<wn::SceneObject>> panels_based_tags;
    wn::Ref<wn::SceneObject> parent_panel;
    uint32_t layer_collision = ~0u;
    wn::Ref<wn::SceneObject> first_tutorial_panel;
    wn::Ref<wn::SceneObject> second_tutorial_panel;
    std::vector<wn::Ref<wn::SceneObject>> tutorial_panels;
    // While any of these is shown (the dialogue box, the drag-and-drop panel,
    // popups, the closing canvases) the room's furniture takes no taps.
    std::vector<wn::Ref<wn::SceneObject>> tap_blockers;
    // The closing sequence's animator: enabled from the sweep's start on.
    wn::Animator* closing_animator = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void tutorial_off();
    void first_tutorial_panel_method(bool active);
    void Second_tutorial_panel_method(bool active);
    void settings_btn_click();
    void setting_panel_close();
    void Menu_scene();
    void PlayTakSound();

  private:
    bool roomTakesTaps() const;
    void openPanelFor(wn::SceneObject& furniture);
    bool pressed_ = false; // a press that began on the room, not on the UI
    bool wandered_ = false;
    wn::Vec2 pressedAt_;
};
