#pragma once
// A pressable element: press and release on it (not a drag) runs onClick.
// It plays no sound; the game hangs its click sound on onAnyClick, which every
// button calls before its own listeners.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <functional>

namespace wn {

class Button : public Selectable, public PointerClickHandler {
  public:
    UiEvent<> onClick;

    // Called for every click of every interactable button (the game's click sound).
    static std::function<void(Button&)> onAnyClick;

    void onPointerClick(PointerEventData& e) override;
    // Clicks as a tap would, when active and interactable (menus reached by keys, scripts).
    bool press();
};

} // namespace wn
