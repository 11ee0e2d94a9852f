#pragma once
// The location scene's small controller: tutorial panels, the settings panel,
// the way back to the main menu, and the tap on a piece of furniture (a ray
// cast through the room camera) that reopens its variant panel.
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

class gameplay_manager : public wn::Component {
  public:
    static gameplay_manager* manager_;

    wn::Ref<wn::SceneObject> settings_panel;
    std::vector<std::string> tags;
    std::vector<wn::Ref<wn::SceneObject>> panels_based_tags;
    wn::Ref<wn::SceneObject> parent_panel;
    uint32_t layer_collision = ~0u;
    wn::Ref<wn::SceneObject> first_tutorial_panel;
    wn::Ref<wn::SceneObject> second_tutorial_panel;
    std::vector<wn::Ref<wn::SceneObject>> tutorial_panels;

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
};
