#pragma once
// A full-screen menu or a popup: its animator's "IsOpen" flag drives the open
// and close animations.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <string_view>

namespace wn {
class Animator;
}

class Menu : public wn::Component {
  public:
    wn::Animator* _animtor = nullptr;
    bool isGP = false; // re-activates itself whenever it is deactivated
    // A popup over the screen (as opposed to a full-screen menu): the menu
    // manager counts it while it is on screen and keeps the screen modal.
    bool isPopup = false;
    // The popup's way back, pressed by the back key (BackKey): its close,
    // resume or home button. Unset, the back key looks for a button named
    // like a way out.
    wn::Ref<wn::SceneObject> backControl;
    // Or this, for a popup none of whose buttons only closes it.
    std::function<void()> onBack;

    bool IsOpen() const;
    void setIsOpen(bool open);

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void ResetObject();
    void DisableObject(std::string_view objectName);
};

// Two objects swapped by the toggle on this object.
class SwitchPanels : public wn::Component {
  public:
    wn::SceneObject* Menu = nullptr;
    wn::SceneObject* Panel = nullptr;
    void start() override;
    void onToggle(bool value);
};
