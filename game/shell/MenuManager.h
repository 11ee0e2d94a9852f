#pragma once
// One per word-game screen: one full-screen menu at a time and at most one
// popup over it, scene loading by name, a message popup and a loading overlay.
#include "engine/scene/Component.h"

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

    void start() override;
    void update() override;
    void onDestroy() override;

    void ShowMenu(wn::SceneObject* menu);
    void CloseMenu(wn::SceneObject* menu);
    void ShowPopUpMenu(wn::SceneObject* popup);
    void ClosePopUpMenu(wn::SceneObject* popup);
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
    wn::Routine closeMenuRoutine(wn::Ref<wn::SceneObject> menu);
    wn::Routine hidePopupRoutine(wn::Ref<wn::SceneObject> popup);
    void setText(const char* path, const std::string& text);
};
