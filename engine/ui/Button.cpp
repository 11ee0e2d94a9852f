/*
 * Funnels pointer clicks and direct presses through one check, then runs onAnyClick before the
 * button's own onClick.
 */
#include "engine/ui/Button.h"

namespace wn {

std::function<void(Button&)> Button::onAnyClick;

void Button::onPointerClick(PointerEventData&) {
    press();
}

bool Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    if (onAnyClick) onAnyClick(*this);
    onClick.invoke();
    return true;
}

} // namespace wn
