/*
 * Shows the home menu according to flags in the preference store. Each time the component is
 * enabled it scrolls the map to the stored story and decides whether the map panel shows and a
 * location is announced. start() then plays the menu music, picks the privacy popup or the main
 * menu, and unlocks map cards up to the stored story. The remaining methods are handlers that
 * switch the same panels, open the two configured links, or open and close popups. The panel
 * pointers it switches directly are null-checked, so a scene may leave them unset.
 */
#include "game/story/Menu_Animations_UI.h"

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/FlagMarker.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"
#include "game/shell/AudioController.h"
#include "game/shell/PopupShow.h"

#include <algorithm>

void Menu_Animations_UI::onEnable() {
    wn::PreferenceStore& prefs = *context().prefs;
    int story = prefs.getInt(Keys::story_selection, 0);
    // The stored story counts from 1 and the table from 0: story 2 scrolls to entry 1, 0.7294073.
    // With 0 or a number past the table the map keeps its position.
    if (ScrollRect && story >= 1 && story <= int(scrollByStory.size()))
        ScrollRect->setVerticalNormalizedPosition(scrollByStory[size_t(story - 1)]);
    // Back from a room's Menu button: the map, with nothing to announce.
    const bool fromRoom = openOnMap;
    // Cleared before the early return below, so the request holds for one opening only.
    openOnMap = false;
    if (prefs.getString(SharedPreferences::MoveLocation, "") != FlagMarker::True) {
        if (loading_panel) loading_panel->setActive(fromRoom);
        return;
    }
    // Reset before the popup opens, so the next enabling does not announce the same location
    // again.
    prefs.setString(SharedPreferences::MoveLocation, FlagMarker::False);
    if (loading_panel) loading_panel->setActive(true);
    // Only stories 1 and 2 have a text; after any other the map still opens, without a popup.
    const char* text = story == 1 ? poolAnnouncement : story == 2 ? bedroomAnnouncement : nullptr;
    if (text) {
        if (LocationText) LocationText->setText(text);
        PopupShow::open(NewLevelTut);
    }
}

void Menu_Animations_UI::start() {
    if (AudioController::Instance) AudioController::Instance->PlayBgMusic(SoundsNames::Sound::MainMenu);
    wn::PreferenceStore& prefs = *context().prefs;
    // PrivacyPolicyStart() writes this key. While it reads empty the popup opens and the two
    // panels keep the state the scene gave them.
    if (prefs.getString(Keys::story_at_game_start, "").empty()) {
        PopupShow::open(PRivacyPopup);
    } else {
        if (story_at_gamestart) story_at_gamestart->setActive(false);
        if (main_menu_panel) main_menu_panel->setActive(true);
    }
    Story_Selection_dynamic(prefs.getInt(Keys::story_selection, 0));
}

void Menu_Animations_UI::Story_Selection_dynamic(int n) {
    // With n = 0 only the first card becomes playable; 1 adds the second, and 2 or more opens all
    // three.
    int j = std::min(n, 2);
    if (j < 0 || j >= int(story_button.size())) return;
    for (int i = j; i >= 0; --i) {
        if (i > 0) {
            // The first location has no lock, so card i uses lock and enter button i - 1.
            if (LockButtons[size_t(i - 1)]) LockButtons[size_t(i - 1)]->setActive(false);
            if (EnterButtons[size_t(i - 1)]) EnterButtons[size_t(i - 1)]->setActive(true);
        }
        if (story_button[size_t(i)]) story_button[size_t(i)]->interactable = true;
    }
}

// The map's buttons click through Button::onAnyClick like every button, so
// they do not click a second time here.
void Menu_Animations_UI::Play_btn() {
    if (loading_panel) loading_panel->setActive(true);
}

void Menu_Animations_UI::BackPressed() {
    // The announcement lies over the map, so it is closed along with it.
    if (NewLevelTut && NewLevelTut->activeSelf()) PopupShow::close(*this, NewLevelTut);
    if (loading_panel) loading_panel->setActive(false);
    if (main_menu_panel) main_menu_panel->setActive(true);
}

void Menu_Animations_UI::PrivacyPolicy() {
    openLink("privacy policy", privacyLink);
}

void Menu_Animations_UI::FeedbackForm() {
    openLink("feedback form", feedbackLink);
}

void Menu_Animations_UI::openLink(const std::string& what, const std::string& url) {
    // Only web addresses leave the game; anything else in the settings is a content fault.
    if (!wn::Platform::isOpenableLink(url)) {
        wn::log::warning("Menu: the " + what + " link \"" + url +
                         "\" is not an http or https address; not opened");
        return;
    }
    if (context().platform) context().platform->openLink(url);
}

void Menu_Animations_UI::PrivacyPolicyStart() {
    context().prefs->setString(Keys::story_at_game_start, FlagMarker::ss);
    if (PRivacyPopup) PRivacyPopup->setActive(false);
    if (story_at_gamestart) story_at_gamestart->setActive(true);
    if (main_menu_panel) main_menu_panel->setActive(false);
}

void Menu_Animations_UI::PlayTakSoung() {
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(SoundsNames::Sound::ButtonClick);
}

void Menu_Animations_UI::OpenSettings() {
    PopupShow::open(settingsPopup);
}

void Menu_Animations_UI::CloseSettings() {
    PopupShow::close(*this, settingsPopup);
}

void Menu_Animations_UI::CloseNewLevelTut() {
    PopupShow::close(*this, NewLevelTut);
}
