/*
 * Flips a switch, shows its state by enabling or disabling a linked graphic, and keeps it
 * consistent with its group. Clicks and both public setters go through set(), which first refuses
 * a forbidden switch-off, then stores the value, updates the graphic, tells the group and last the
 * listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace wn {

void Toggle::setGraphic(Graphic* g) {
    graphic_ = g ? g->refAs<Graphic>() : Ref<Graphic>{};
    showGraphic();
}

void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->unregisterToggle(*this);
    group_ = group ? group->refAs<ToggleGroup>() : Ref<ToggleGroup>{};
    if (group) {
        // Registered before the notify below: under the keep-one-on rule a member going off must
        // find this one on in the group's list, or it would refuse.
        group->registerToggle(*this);
        if (isOn_) group->notifyToggleOn(*this);
    }
}

void Toggle::setIsOn(bool on) {
    set(on, true);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

void Toggle::set(bool on, bool notify) {
    // In a group that must keep one toggle on, the last one on cannot go off.
    if (!on && isOn_) {
        ToggleGroup* g = group_.get();
        if (g && !g->allowSwitchOff && g->activeToggle() == this) {
            bool othersOn = false;
            for (Toggle* t : g->toggles())
                if (t != this && t->isOn()) othersOn = true;
            if (!othersOn) return;
        }
    }
    if (on == isOn_) return;
    // Stored before the group hears of it, because the others may go off only if this one already
    // counts as on.
    isOn_ = on;
    showGraphic();
    if (on)
        if (ToggleGroup* g = group_.get()) g->notifyToggleOn(*this);
    if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic_.get()) g->setEnabled(isOn_);
}

void Toggle::onPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    showGraphic();
}

void Toggle::onDestroy() {
    if (ToggleGroup* g = group_.get()) g->unregisterToggle(*this);
}

} // namespace wn
