/*
 * Turns one press of the back key into at most one way back. press first drops the key while
 * something is busy, then offers it to the topmost popup, and only with no popup up walks the
 * screen's own steps. The searches go depth first through active objects, so hidden branches never
 * take part.
 */
#include "game/shell/BackKey.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"

#include <array>
#include <string_view>

namespace {

// How the game's popups name the button that only closes them.
constexpr std::array<std::string_view, 6> wayOutNames = {"CloseButton", "BackButton", "BtnClose",
                                                         "Close",       "OkButton",   "Ok"};

// Depth first, in drawing order: the last popup met is drawn over the others.
void findTopPopup(wn::SceneObject& obj, Menu*& top) {
    if (!obj.activeSelf()) return;
    // A later match replaces an earlier one: with popups A and then B among the children, B ends
    // up in top. A popup nested inside another wins over its holder.
    if (Menu* m = obj.getComponent<Menu>(); m && m->isPopup && m->isActiveAndEnabled()) top = m;
    for (const auto& child : obj.children())
        findTopPopup(*child, top);
}

bool closing(const Menu& popup) {
    // A popup without a CanvasGroup never counts as closing.
    const wn::CanvasGroup* g = popup.object().getComponent<wn::CanvasGroup>();
    return g && !g->interactable;
}

} // namespace

void BackKey::update() {
    const wn::Input* in = context().input;
    if (in && in->backPressedThisFrame()) press();
}

wn::Button* BackKey::buttonNamed(wn::SceneObject& obj, std::string_view name) {
    if (!obj.activeSelf()) return nullptr;
    // A matching name without a Button does not end the search; the children are still tried.
    if (obj.name() == name)
        if (wn::Button* b = obj.getComponent<wn::Button>()) return b;
    for (const auto& child : obj.children())
        if (wn::Button* b = buttonNamed(*child, name)) return b;
    return nullptr;
}

Menu* BackKey::topPopup(wn::Scene& scene) {
    Menu* top = nullptr;
    for (const auto& root : scene.roots())
        findTopPopup(*root, top);
    return top;
}

wn::Button* BackKey::backControlOf(Menu& popup) {
    // A set backControl decides alone: if it has no Button the result is null and the names are
    // not tried. Otherwise the order of wayOutNames counts before the order of drawing.
    if (wn::SceneObject* c = popup.backControl.get()) return c->getComponent<wn::Button>();
    for (std::string_view name : wayOutNames)
        if (wn::Button* b = buttonNamed(popup.object(), name)) return b;
    return nullptr;
}

void BackKey::press() {
    if (context().scenes && context().scenes->switchPending()) return;
    if (MenuManager::Instance && MenuManager::Instance->popupClosing()) return;
    for (const auto& isBusy : busy)
        if (isBusy && isBusy()) return;
    if (Menu* popup = topPopup(scene())) {
        // A popup on its way out takes no taps, and no back either.
        if (closing(*popup)) return;
        if (popup->onBack)
            popup->onBack();
        else if (wn::Button* way = backControlOf(*popup))
            way->press();
        // Returns even when the popup offered no way back, so the steps of the screen beneath it
        // do not run.
        return;
    }
    // Empty entries are skipped, since calling an empty std::function throws. A step that returns
    // false passes the press on to the next.
    for (const auto& step : steps)
        if (step && step()) return;
}
