#pragma once
// The ends of a word level: the won level's routine (popup, rate prompt,
// game-win advertisement, counters and progress saved at once), the two ways
// on from the level-finished popup, pause and the way home, the coin shop and
// the sound button. Lives beside GameplayManager on its object and is reached
// through the controller's hooks and the screen's buttons.
//
// Every handler respects the screen's one input lock, GameplayManager's
// gameFinished: a press while it is set does nothing (pause still asks for
// its advertisement).
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <string>

class GameplayManager;

class LevelEnd : public wn::Component {
  public:
    // Seconds between the last word and the popup, and the waits under the
    // loading cover before the next scene loads.
    static constexpr double popupDelay = 0.5;
    static constexpr double leaveDelay = 0.9;
    static constexpr double continueDelay = 1.0;
    static constexpr double homeDelay = 4.0;
    static constexpr const char* splashScene = "Splash";
    static constexpr const char* menuScene = "Menu";
    static constexpr const char* selectionScene = "MainScene";

    wn::Ref<wn::SceneObject> levelFinishedPopup;
    wn::Ref<wn::SceneObject> pausePopup;
    wn::Ref<wn::SceneObject> shopMenu;
    wn::Ref<wn::SceneObject> RateUspopup;
    // Told once the very last level is won: no next level, and the ways to
    // go on (replaying levels from the selection, the story's rooms).
    wn::Ref<wn::SceneObject> allLevelsWonPopup;

    // The level end of the controller on this object (null when it has none).
    static LevelEnd* of(const GameplayManager& gm);

    void LevelFinished();
    void NextLevelPressed();
    void ContinuePLaying();
    // The all-levels-won popup's two ways on.
    void ReplayLevelsPressed();
    void StoryRoomsPressed();
    void LaterClicked();
    // The pause button: the pause advertisement, then the pause popup.
    void PauseGame();
    // The pause popup alone (the back key asks for no advertisement).
    void OpenPausePopup();
    void ContinueGame();
    void HomeButtonClicked();
    void OpenShop();
    void CloseShop();
    void ToggleSound();
    void PlayButtonClickSound();

    // Whether the last level end opened the rate prompt instead of asking for
    // the game-win advertisement.
    bool rateOpened() const { return rateOpened_; }
    // Whether the last level end was a replay of a level won before (it pays nothing).
    bool wasReplay() const { return replay_; }
    // The scene both Home buttons lead to: the one the level was entered from
    // ("Home_Save_Scene": a room, the map's "Menu" or the selection screen),
    // or the main menu when none is remembered.
    std::string homeScene() const;

  private:
    // Pays the reward and stores the progress, in the frame of the win.
    void commitWin();
    wn::Routine levelWon();
    void showAllLevelsWon();
    wn::Routine openWhenFree(wn::Ref<wn::SceneObject> popup);
    // The all-levels-won popup's two ways out: covered, then off to `scene`.
    void leaveFinishedCatalogue(const std::string& scene);
    // Routines 2 and 3: leave for `scene` after `delay` under the loading cover.
    wn::Routine leave(std::string scene, double delay, bool closePopupFirst);
    wn::Routine goHome();
    // Moves the selected address past the level the player has just won.
    void selectNextLevel();
    GameplayManager* gm() const;

    bool rateOpened_ = false;
    bool replay_ = false;
};
