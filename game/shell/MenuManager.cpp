/*
 * Opens and closes full-screen menus and popups through their Menu's "IsOpen" flag and their
 * object's active state. Replacing a menu or closing a popup takes two steps: the flag drops first
 * so the close animation can play, and a routine deactivates the object after a delay. During a
 * popup's delay, closing_ and closingObjects_ make ShowPopUpMenu refuse new popups and
 * ClosePopUpMenu ignore repeats. Menus report popups appearing and vanishing through popupVisible,
 * and notifyShowing passes a change of the overall state on to listeners.
 */
#include "game/shell/MenuManager.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/shell/AudioController.h"
#include "game/shell/Menu.h"

MenuManager* MenuManager::Instance = nullptr;

namespace {
constexpr const char* kMessagePopup = "PopUps/PopUpMessage";
constexpr const char* kMessageHeader = "PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader";
constexpr const char* kMessageText =
    "PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";

void playSfx(SoundsNames::Sound s) {
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(s);
}

// A popup's buttons answer only while it is open: from the moment it starts
// closing, taps on it do nothing (they still land on it, not on the screen below).
void setTappable(wn::SceneObject& popup, bool on) {
    if (auto* g = popup.getComponent<wn::CanvasGroup>()) g->interactable = on;
}
} // namespace

void MenuManager::awake() {
    // Registered before any start, so popups opened by other components'
    // start are counted.
    Instance = this;
}

void MenuManager::start() {
    Instance = this;
    for (auto& ref : disabledObjects)
        if (wn::SceneObject* o = ref.get()) o->setActive(false);
    // ShowMenu gets the current menu itself, so it skips closing a previous one and just opens
    // this one.
    if (scene().name() != "MapScene" && currentMenu) ShowMenu(&currentMenu->object());
}

void MenuManager::update() {
    // Repeated every frame, so anything that hides this panel is undone at the next update.
    if (wn::SceneObject* p = GameplayPannel.get()) p->setActive(true);
}

void MenuManager::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

// A popup may report its end twice, from onDisable and then onDestroy; the second erase finds
// nothing and listeners hear nothing new.
void MenuManager::popupVisible(Menu& popup, bool visible) {
    if (visible)
        visiblePopups_.insert(&popup);
    else
        visiblePopups_.erase(&popup);
    notifyShowing();
}

void MenuManager::notifyShowing() {
    const bool now = popupShowing();
    if (now == lastShowing_) return;
    // Stored before the event fires, so a listener that opens or closes a popup in turn is
    // compared with the new value.
    lastShowing_ = now;
    popupShowingChanged.invoke(now);
}

void MenuManager::ShowMenu(wn::SceneObject* menuObject) {
    if (!menuObject) return;
    Menu* menu = menuObject->getComponent<Menu>();
    if (!menu) {
        wn::log::error("ShowMenu: " + menuObject->path() + " carries no Menu");
        return;
    }
    if (currentMenu && currentMenu != menu) {
        wn::log::info("first disable current popup");
        currentMenu->setIsOpen(false);
        // Passed as a Ref and resolved again after the delay, because the menu may be destroyed
        // meanwhile. The new menu opens at once, so both are active for that time.
        startRoutine(closeMenuRoutine(currentMenu->object().ref()));
    }
    currentMenu = menu;
    menuObject->setActive(true);
    menu->setIsOpen(true);
}

// Deactivates in the same call, without the delay ShowMenu gives the menu it replaces, and leaves
// currentMenu unchanged.
void MenuManager::CloseMenu(wn::SceneObject* menuObject) {
    if (!menuObject) return;
    if (Menu* m = menuObject->getComponent<Menu>()) m->setIsOpen(false);
    menuObject->setActive(false);
}

wn::Routine MenuManager::closeMenuRoutine(wn::Ref<wn::SceneObject> menu) {
    co_await wn::waitSeconds(kMenuCloseDelay);
    // The menu may have been shown again meanwhile: then it stays.
    if (wn::SceneObject* o = menu.get())
        if (!currentMenu || &currentMenu->object() != o) o->setActive(false);
}

bool MenuManager::ShowPopUpMenu(wn::SceneObject* popupObject) {
    if (!popupObject) return false;
    // hidePopupRoutine ends by clearing popupOpened and currentPopUpMenu. A popup opened during
    // its wait would have its own state wiped, so it is refused.
    if (closing_ > 0) {
        wn::log::info("Popup " + popupObject->name() + " refused: another popup is still closing");
        return false;
    }
    // isOrb lets one popup open over another. It is used up below, so the next one needs it set
    // again.
    if (popupOpened && !isOrb) {
        wn::log::info("Popup " + popupObject->name() + " refused: another popup is open");
        return false;
    }
    Menu* popup = popupObject->getComponent<Menu>();
    popupObject->setActive(true);
    // Menu::onEnable does this only for menus marked isPopup; here it covers every popup object,
    // including one that was already active.
    setTappable(*popupObject, true);
    currentPopUpMenu = popup;
    if (popup) popup->setIsOpen(true);
    popupOpened = true;
    isOrb = false;
    playSfx(SoundsNames::Sound::showPopup);
    notifyShowing();
    return true;
}

void MenuManager::ClosePopUpMenu(wn::SceneObject* popupObject) {
    // A second close of a popup already on its way out changes nothing.
    if (popupObject && closingObjects_.count(popupObject)) return;
    // A null popup is accepted: the sound, the delay and the clearing of the popup state still
    // happen, but no object is hidden.
    startRoutine(hidePopupRoutine(popupObject ? popupObject->ref() : wn::Ref<wn::SceneObject>()));
}

void MenuManager::CloseAllPopUps() {
    // Copied first because closing notifies listeners, and one that hides a popup would change the
    // set during the loop. Each popup gets its own routine: with three open, closing_ reaches 3
    // and new popups are refused until the last routine finishes.
    std::vector<Menu*> open(visiblePopups_.begin(), visiblePopups_.end());
    for (Menu* m : open)
        ClosePopUpMenu(&m->object());
}

wn::Routine MenuManager::hidePopupRoutine(wn::Ref<wn::SceneObject> popup) {
    playSfx(SoundsNames::Sound::hidePopup);
    // After the wait this pointer serves only as the key to erase, since the object may be gone by
    // then; the Ref is asked again before the object is touched.
    wn::SceneObject* closingObject = popup.get();
    ++closing_;
    if (closingObject) {
        closingObjects_.insert(closingObject);
        setTappable(*closingObject, false);
        if (Menu* m = closingObject->getComponent<Menu>()) m->setIsOpen(false);
    }
    notifyShowing();
    co_await wn::waitSeconds(kPopupCloseDelay);
    // All this state is reset before the object is deactivated, because that reaches notifyShowing
    // through Menu::onDisable and must find the close already finished.
    --closing_;
    if (closingObject) closingObjects_.erase(closingObject);
    popupOpened = false;
    currentPopUpMenu = nullptr;
    if (wn::SceneObject* o = popup.get()) o->setActive(false);
    notifyShowing();
}

// Only forgets the open popup so that another may open; the popup's object and its animation flag
// are left as they are.
void MenuManager::continueing() {
    popupOpened = false;
    currentPopUpMenu = nullptr;
    notifyShowing();
}

void MenuManager::EnableObject(wn::SceneObject* obj) {
    if (obj && !obj->activeSelf()) obj->setActive(true);
}

void MenuManager::DisableObject(wn::SceneObject* obj) {
    if (obj && obj->activeSelf()) obj->setActive(false);
}

void MenuManager::LoadScene(const std::string& sceneName) {
    if (sceneName.empty()) {
        wn::log::info("Can't load scene: Level name to set");
        return;
    }
    std::string why;
    // Without a scene manager why stays empty, so the message supplies its own reason.
    if (!context().scenes || !context().scenes->loadScene(sceneName, &why))
        wn::log::info("Can't load scene: " + (why.empty() ? std::string("no scene manager") : why));
}

void MenuManager::LoadSceneAsync(const std::string& sceneName) {
    if (sceneName.empty()) {
        wn::log::info("Can't load scene: Level name to set");
        return;
    }
    std::string why;
    // The load is only tested for having started, not kept, so unlike Async_load_scene nothing
    // here holds back the switch or shows progress.
    if (!context().scenes || !context().scenes->loadSceneAsync(sceneName, &why))
        wn::log::info("Can't load scene: " + (why.empty() ? std::string("no scene manager") : why));
}

void MenuManager::ShowMessage(const std::string& text) {
    wn::log::info(text);
}

// A path that finds nothing, or an object without a Text, is passed over silently, so renaming a
// node in the popup means changing the path constants too.
void MenuManager::setText(const char* path, const std::string& text) {
    if (wn::SceneObject* o = object().find(path))
        if (auto* t = o->getComponent<wn::Text>()) t->setText(text);
}

void MenuManager::ShowPopUpMessage(const std::string& title, const std::string& text) {
    setText(kMessageHeader, title);
    setText(kMessageText, text);
    // The texts are already written at this point and stay so even if the popup is refused.
    ShowPopUpMenu(object().find(kMessagePopup));
}

// Opens nothing: set the title with this first, then call ShowPopUpMessageCustomMessageText, which
// fills in the message and shows the popup.
void MenuManager::ShowPopUpMessageTitleText(const std::string& title) {
    setText(kMessageHeader, title);
}

void MenuManager::ShowPopUpMessageCustomMessageText(const std::string& text) {
    setText(kMessageText, text);
    ShowPopUpMenu(object().find(kMessagePopup));
}

void MenuManager::StartLoading() {
    wn::SceneObject* loading = object().find("LoadingMenu");
    if (!loading) return;
    loading->setActive(true);
    // "Arriving" must match the state name in MenuAnimations::loadingCover. Without the holder or
    // its animator the loading menu still appears, just without the animation.
    if (wn::SceneObject* holder = object().find("LoadingMenu/AnimationHolder"))
        if (auto* an = holder->getComponent<wn::Animator>()) an->play("Arriving");
}
