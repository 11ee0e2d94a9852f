#pragma once
// The word game's selection screen: a main menu, the world list and the level
// list, switched behind a loading cover. It reads the catalogue and the
// player's progress from the live LevelsParser and never writes progress; it
// only chooses the address to play before the level scene is loaded.
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace wn {
class AsyncLoad;
class Image;
class Text;
} // namespace wn

class LevelsParser;
class MenuManager;

class LevelSelectManager : public wn::Component {
  public:
    static LevelSelectManager* levelSelectManager;
    // Seconds of the cover's parts: in, swap, out.
    static constexpr double kCoverIn = 0.5;
    static constexpr double kCoverHold = 0.5;
    static constexpr double kCoverOut = 0.8;
    static constexpr double kLevelStartWait = 0.9;
    static constexpr const char* kLevelScene = "Level";
    static constexpr const char* kSceneName = "MainScene";

    wn::SceneObject* worldSelectMenu = nullptr;
    wn::SceneObject* levelSelectMenu = nullptr;
    wn::SceneObject* mainMenu = nullptr;
    wn::SceneObject* shopMenu = nullptr; // may stay unset: the screen then has no shop
    wn::SceneObject* loadingHolder = nullptr;
    wn::SceneObject* clicksBlocker = nullptr;
    wn::SceneObject* menuBeforeShopWasOpened = nullptr;
    MenuManager* menuManager = nullptr;
    wn::Text* starNumberText = nullptr;
    wn::Text* levelText = nullptr;
    wn::Image* levelBarImage = nullptr;
    wn::SceneObject* soundOffImageHolder = nullptr;
    int totalStarsToGet = 0;
    // The confirmation asked before the reset deletes everything.
    wn::SceneObject* resetConfirmPopup = nullptr;
    // The parser this screen's data carries (a copy once a live one exists).
    LevelsParser* sceneLevelsParser = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void ShowWorldSelectMenu();
    void WorldSelected();
    void LevelSelected();
    void BackButtonPressed();
    void HomeButtonPressed();
    void OpenShop();
    void CloseShop();
    void RefreshStarsAndCoins();
    void PlayButtonClickSound();
    void ToggleSound();
    // The reset button: asks first; ResetBTnClicked is the popup's yes.
    void AskReset();
    void CancelReset();
    // Deletes every stored key and loads the first scene of the build.
    void ResetBTnClicked();

    // A transition (or the level start) is under way.
    bool busy() const;
    // The background load of the level scene, while one runs.
    const std::shared_ptr<wn::AsyncLoad>& levelLoad() const { return levelLoad_; }

  private:
    wn::Routine worldListTransition();
    wn::Routine worldSelectedTransition();
    wn::Routine backTransition(bool home);
    wn::Routine levelStart();
    wn::Routine returnFromLevel();
    wn::Routine coverIn();
    wn::Routine coverOut();
    void playCover(const char* state);
    void resetSelection();
    void buildWorldListIfEmpty();
    wn::SceneObject* currentMenuObject() const;
    void snapToCurrentWorld();
    void snapToSelectedLevel();

    std::shared_ptr<wn::AsyncLoad> levelLoad_;
};
