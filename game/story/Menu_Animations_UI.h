#pragma once
// The home screen's main menu: the first-start flow (privacy consent, then
// the opening story), the map's opening and closing, the scroll of the map to
// the next location, the announcement after a finished location, and the
// opening of locations 1 to 3 as their stories are finished. Sits on the main
// menu panel, so "becoming active" is the menu showing.
#include "engine/scene/Component.h"

#include <array>
#include <string>

namespace wn {
class Button;
class ScrollRect;
class Text;
} // namespace wn

class Menu_Animations_UI : public wn::Component {
  public:
    // The next "Menu" opens on the location map: a room's Menu button sets it
    // before it loads the scene, and the menu clears it when it opens. It
    // describes this run only (the globals holder clears it at start-up).
    static inline bool openOnMap = false;
    static constexpr const char* poolAnnouncement = "Let's Start Renovating Pool";
    static constexpr const char* bedroomAnnouncement = "Let's Start Renovating Bed-Room";
    // Where the map scrolls by "story_selection" 1..4 (normalised, 1 = top).
    static constexpr std::array<float, 4> scrollByStory = {0.865981f, 0.7294073f, 0.5952671f, 0.46177f};

    wn::SceneObject* loading_panel = nullptr;
    wn::SceneObject* NewLevelTut = nullptr;
    wn::Text* LocationText = nullptr;
    std::array<wn::Button*, 3> story_button{};
    std::array<wn::SceneObject*, 2> LockButtons{};
    std::array<wn::SceneObject*, 2> EnterButtons{};
    wn::SceneObject* story_at_gamestart = nullptr;
    wn::SceneObject* PRivacyPopup = nullptr;
    wn::SceneObject* main_menu_panel = nullptr;
    wn::ScrollRect* ScrollRect = nullptr;
    // The settings popup of the main menu and the feedback form's address
    // (taken from the remote configuration when it has one).
    wn::SceneObject* settingsPopup = nullptr;
    std::string privacyLink;
    std::string feedbackLink;

    void onEnable() override;
    void start() override;

    void Story_Selection_dynamic(int n);
    void Play_btn();
    void BackPressed();
    void PrivacyPolicy();
    void PrivacyPolicyStart();
    void PlayTakSoung();
    void FeedbackForm();
    void OpenSettings();
    void CloseSettings();
    void CloseNewLevelTut();

  private:
    void openLink(const std::string& what, const std::string& url);
};
