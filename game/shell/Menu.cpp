/*
 * Connects a menu object's life to its animator and to the menu manager. setIsOpen only sets the
 * animation flag; the object's active state is changed separately, and for popups those changes
 * are reported to MenuManager from the enable, disable and destroy callbacks. SwitchPanels is
 * independent: it shows one of two objects according to a toggle.
 */
#include "game/shell/Menu.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "game/shell/MenuManager.h"

bool Menu::IsOpen() const {
    return _animtor && _animtor->getBool("IsOpen");
}

void Menu::setIsOpen(bool open) {
    // Looked up here too, because a menu can be opened before its awake has run.
    if (!_animtor) _animtor = getComponent<wn::Animator>();
    if (_animtor) _animtor->setBool("IsOpen", open);
}

void Menu::awake() {
    // Found early: the manager may open a menu before the menu's own start.
    if (!_animtor) _animtor = getComponent<wn::Animator>();
}

void Menu::start() {
    if (!_animtor) _animtor = getComponent<wn::Animator>();
    if (wn::RectTransform* rt = rectTransform()) rt->stretchToParent();
}

void Menu::onEnable() {
    if (!isPopup) return;
    // However it was opened, a popup that appears answers taps (its last
    // closing left it inert).
    if (auto* g = getComponent<wn::CanvasGroup>()) g->interactable = true;
    if (MenuManager::Instance) MenuManager::Instance->popupVisible(*this, true);
}

void Menu::onDisable() {
    if (isPopup && MenuManager::Instance) MenuManager::Instance->popupVisible(*this, false);
    if (isGP) object().setActive(true);
}

void Menu::onDestroy() {
    // The manager keeps raw Menu pointers, so a destroyed popup must be taken out or its entry
    // would dangle.
    if (isPopup && MenuManager::Instance) MenuManager::Instance->popupVisible(*this, false);
}

void Menu::ResetObject() {
    object().setActive(false);
}

void Menu::DisableObject(std::string_view objectName) {
    if (wn::SceneObject* o = scene().find(objectName)) o->setActive(false);
}

void SwitchPanels::start() {
    if (auto* t = getComponent<wn::Toggle>()) t->onValueChanged.addListener([this](bool v) { onToggle(v); });
}

void SwitchPanels::onToggle(bool v) {
    // On shows Menu and hides Panel, off the reverse; either may be null.
    if (Menu) Menu->setActive(v);
    if (Panel) Panel->setActive(!v);
}
