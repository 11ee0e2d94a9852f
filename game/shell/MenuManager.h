#pragma once
// One per word-game screen: one full-screen menu at a time and at most one
// popup over it, scene loading by name, a message popup and a loading overlay.
//
// Popups are modal. Every Menu marked as a popup tells the manager when it
// appears and disappears, so popupShowing() is true from the moment any popup
// is on screen until the last one has finished closing, however it was
// opened; screens lock their own input on it and hear popupShowingChanged.
// A closing popup takes no taps, and a popup asked for while another one is
// still closing is refused (ShowPopUpMenu says so, so the caller can undo
// whatever it prepared for it).
#include "engine/scene/Component.h"
#include "engine/ui/UiEvent.h"

#include <set>

#include <string>
#include <vector>

class Menu;

class MenuManager : public wn::Component {
  public:
    static MenuManager* Instance;
    static constexpr double kMenuCloseDelay = 0.34;
    static constexpr double kPopupCloseDelay = 0.8;

    Menu* currentMenu = nullptr;
    Menu* currentPopUpMenu = nullptr;
    bool popupOpened = false;
    bool isOrb = false; // while true, a popup may open over another
    std::vector<wn::Ref<wn::SceneObject>> disabledObjects;
    wn::Ref<wn::SceneObject> GameplayPannel;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void ShowMenu(wn::SceneObject* menu);
    void CloseMenu(wn::SceneObject* menu);
    // Opens `popup`; false when it was refused (another popup open, or one
    // still closing).
    bool ShowPopUpMenu(wn::SceneObject* popup);
    void ClosePopUpMenu(wn::SceneObject* popup);
    // Closes every popup on screen (a level end uses it before its own popup).
    void CloseAllPopUps();
    // Whether any popup is on screen, opening or closing.
    bool popupShowing() const { return !visiblePopups_.empty() || popupOpened || closing_ > 0; }
    bool popupClosing() const { return closing_ > 0; }
    // Fired with popupShowing() each time it changes.
    wn::UiEvent<bool> popupShowingChanged;
    // Called by Menu for popups as they appear and disappear.
    void popupVisible(Menu& popup, bool visible);
    void continueing();
    void EnableObject(wn::SceneObject* obj);
    void DisableObject(wn::SceneObject* obj);
    void LoadScene(const std::string& sceneName);
    void LoadSceneAsync(const std::string& sceneName);
    void ShowMessage(const std::string& text);
    void ShowPopUpMessage(const std::string& title, const std::string& text);
    void ShowPopUpDialog(const std::string& title, const std::string& text) { ShowPopUpMessage(title, text); }
    void ShowPopUpMessageTitleText(const std::string& title);
    void ShowPopUpDialogTitleText(const std::string& title) { ShowPopUpMessageTitleText(title); }
    void ShowPopUpMessageCustomMessageText(const std::string& text);
    void ShowPopUpDialogCustomMessageText(const std::string& text) {
        ShowPopUpMessageCustomMessageText(text);
    }
    void StartLoading();

  private:
    void notifyShowing();

    std::set<Menu*> visiblePopups_;
    std::set<wn::SceneObject*> closingObjects_;
    int closing_ = 0;
    bool lastShowing_ = false;

    wn::Routine closeMenuRoutine(wn::Ref<wn::SceneObject> menu);
    wn::Routine hidePopupRoutine(wn::Ref<wn::SceneObject> popup);
    void setText(const char* path, const std::string& text);
};
