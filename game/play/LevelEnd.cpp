#include "game/play/LevelEnd.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "game/ads/AdsHandler.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"
#include "game/core/Wallet.h"
#include "game/engagement/LevelEndRateCheck.h"
#include "game/levels/LevelsParser.h"
#include "game/play/GameplayManager.h"
#include "game/play/GlobalVariables.h"
#include "game/shell/AudioController.h"
#include "game/shell/MenuManager.h"
#include "game/shell/SoundManager.h"
#include "game/story/CollectionAnimation.h"

#include <algorithm>

using namespace wn;

namespace {

void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

void playSfx(SoundsNames::Sound s) {
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(s);
}

// Opens a popup through the menu stack. The stack keeps one popup at a time
// and refuses a second (also while one is still closing); the caller must then
// not keep the screen locked for a popup that never came.
bool openPopup(const Ref<SceneObject>& popup) {
    if (!popup) {
        log::error("LevelEnd: a popup of the level screen is missing");
        return false;
    }
    if (MenuManager::Instance) return MenuManager::Instance->ShowPopUpMenu(popup.get());
    popup->setActive(true);
    return true;
}

// The cover that hides the screen while the next scene loads: it fades in
// and then stays opaque (the clip it starts on at a level's start fades out).
void showLeavingCover(GameplayManager* g) {
    if (!g || !g->loadingHolder) return;
    g->loadingHolder->setActive(true);
    if (Animator* a = g->loadingHolder->getComponent<Animator>()) a->play("Arrive");
}

bool popupShowing() {
    return MenuManager::Instance && MenuManager::Instance->popupShowing();
}

void closePopup(const Ref<SceneObject>& popup) {
    if (!popup) return;
    if (MenuManager::Instance)
        MenuManager::Instance->ClosePopUpMenu(popup.get());
    else
        popup->setActive(false);
}

} // namespace

LevelEnd* LevelEnd::of(const GameplayManager& gm) {
    return gm.object().getComponent<LevelEnd>();
}

GameplayManager* LevelEnd::gm() const {
    return object().getComponent<GameplayManager>();
}

void LevelEnd::LevelFinished() {
    // Progress and reward are stored in the frame of the win, in one save:
    // whatever happens to the process after this line, the level is both
    // won and paid. The popup that follows only shows it.
    commitWin();
    startRoutine(levelWon(), "levelWon");
}

void LevelEnd::commitWin() {
    PreferenceStore& prefs = *context().prefs;
    LevelsParser* lp = LevelsParser::levelParser;
    GameplayManager* g = gm();
    // A level won before pays nothing again, or replaying level 1 would be an
    // endless source of coins and keys.
    replay_ = g ? g->replay : lp && lp->selectedIsReplay();
    CollectionAnimation* ca =
        levelFinishedPopup ? levelFinishedPopup->getComponent<CollectionAnimation>() : nullptr;
    if (ca) {
        ca->payReward(replay_);
    } else {
        log::error("LevelEnd: the level-finished popup has no reward; paying without the show");
        const CollectionAnimation::Reward r = CollectionAnimation::levelReward(prefs, replay_);
        Wallet(prefs).add(WalletCounter::Coins, r.coins);
        Wallet(prefs).add(WalletCounter::Keys, r.keys);
    }
    if (!replay_ && !LevelsParser::isSecondaryGame(prefs)) {
        // Counted across worlds, so the story's count keeps growing when a
        // world rolls over and the level index starts again at 0.
        int won = lp ? lp->levelNumberOf(lp->lastUnlockedPack, lp->lastUnlockedWorld, lp->lastUnlockedLevel)
                     : prefs.getInt(Keys::LastUnlockedLevel, 0) + 1;
        if (won <= 0) won = prefs.getInt(Keys::LastUnlockedLevel, 0) + 1;
        prefs.setInt(Keys::word_match_level, won);
    }
    prefs.setInt(Keys::BonusWordsCollected, GlobalVariables::bonusWordsCollected);
    if (lp && g)
        lp->CheckIfLastLevelWasFinished(*g); // saves everything written above with the new position
    else
        log::error("LevelEnd: no level catalogue to move the player on");
    prefs.save();
    // The level's extra words now belong to the saved jar.
    if (g) g->bonusWordsCollecedOnThisLevel = 0;
}

Routine LevelEnd::levelWon() {
    co_await waitSeconds(popupDelay);
    // A popup still on screen (the how-to-play, a buy popup, the shop) would
    // refuse the level-finished popup and leave the screen locked: it closes
    // first, and the level-finished popup waits for it.
    if (popupShowing()) {
        MenuManager::Instance->CloseAllPopUps();
        co_await waitUntil([] { return !popupShowing(); });
    }
    PreferenceStore& prefs = *context().prefs;
    if (!openPopup(levelFinishedPopup)) log::error("LevelEnd: the level-finished popup was refused");

    rateOpened_ = LevelEndRateCheck::run(prefs);
    if (rateOpened_) {
        if (RateUspopup && MenuManager::Instance)
            MenuManager::Instance->ShowMenu(RateUspopup.get());
        else
            setActive(RateUspopup, true);
    }
    if (!rateOpened_ && prefs.getInt(Keys::LastUnlockedLevel, 0) >= 2 && AdsHandler::Instance)
        AdsHandler::Instance->ShowAdsAtGameWin();
    playSfx(SoundsNames::Sound::levelFinished);
    prefs.save();
}

void LevelEnd::selectNextLevel() {
    if (LevelsParser* lp = LevelsParser::levelParser) lp->selectLastUnlocked(LevelsParser::Step::After);
}

void LevelEnd::NextLevelPressed() {
    GameplayManager* g = gm();
    setActive(g ? g->clicksBlocker : Ref<SceneObject>(), true);
    showLeavingCover(g);
    GameplayManager::gameFinished = false;
    selectNextLevel();
    RunFlags::playLoadingDepartAtTheBegining = true;
    startRoutine(leave(homeScene(), leaveDelay, false), "leave");
}

void LevelEnd::ContinuePLaying() {
    PreferenceStore& prefs = *context().prefs;
    GameplayManager* g = gm();
    // Past the very last level there is no next one: the player is told so,
    // with the ways to go on playing.
    if (LevelsParser* lp = LevelsParser::levelParser; lp && lp->catalogueFinished()) {
        showAllLevelsWon();
        return;
    }
    if (prefs.getString(SharedPreferences::upgradeFrom, "") != "true") {
        prefs.setString(SharedPreferences::upgradeFrom, "true");
        setActive(g ? g->clicksBlocker : Ref<SceneObject>(), true);
        showLeavingCover(g);
        GameplayManager::gameFinished = false;
        selectNextLevel();
        RunFlags::playLoadingDepartAtTheBegining = true;
        startRoutine(leave(homeScene(), leaveDelay, false), "leave");
        return;
    }
    GameplayManager::gameFinished = false;
    selectNextLevel();
    RunFlags::playLoadingDepartAtTheBegining = true;
    showLeavingCover(g);
    startRoutine(leave(splashScene, continueDelay, true), "leave");
}

Routine LevelEnd::leave(std::string scene, double delay, bool closePopupFirst) {
    co_await waitSeconds(delay);
    if (closePopupFirst && levelFinishedPopup) {
        if (MenuManager::Instance)
            MenuManager::Instance->CloseMenu(levelFinishedPopup.get());
        else
            levelFinishedPopup->setActive(false);
    }
    if (MenuManager::Instance)
        MenuManager::Instance->LoadScene(scene);
    else
        log::error("LevelEnd: no menu manager to load " + scene);
}

void LevelEnd::showAllLevelsWon() {
    if (!allLevelsWonPopup) {
        log::error("LevelEnd: the screen has no all-levels-won popup");
        return;
    }
    if (allLevelsWonPopup->activeInHierarchy()) return; // a second tap
    closePopup(levelFinishedPopup);
    // The menu stack takes the next popup once the closing one has gone.
    startRoutine(openWhenFree(allLevelsWonPopup), "allLevelsWon");
}

Routine LevelEnd::openWhenFree(Ref<SceneObject> popup) {
    co_await waitUntil([] { return !popupShowing(); });
    if (!openPopup(popup)) log::error("LevelEnd: the all-levels-won popup was refused");
}

void LevelEnd::ReplayLevelsPressed() {
    leaveFinishedCatalogue(selectionScene);
}

void LevelEnd::StoryRoomsPressed() {
    // The selection screen is not a room: from there the rooms are reached through the menu.
    std::string home = homeScene();
    if (home == selectionScene) home = menuScene;
    leaveFinishedCatalogue(home);
}

void LevelEnd::leaveFinishedCatalogue(const std::string& scene) {
    GameplayManager* g = gm();
    setActive(g ? g->clicksBlocker : Ref<SceneObject>(), true);
    showLeavingCover(g);
    GameplayManager::gameFinished = false;
    RunFlags::playLoadingDepartAtTheBegining = true;
    startRoutine(leave(scene, leaveDelay, false), "leave");
}

void LevelEnd::LaterClicked() {
    if (!RateUspopup || !RateUspopup->activeInHierarchy()) return;
    if (MenuManager::Instance)
        MenuManager::Instance->CloseMenu(RateUspopup.get());
    else
        RateUspopup->setActive(false);
    if (AdsHandler::Instance) AdsHandler::Instance->ShowAdsAtGameWin();
}

void LevelEnd::PauseGame() {
    if (AdsHandler::Instance) AdsHandler::Instance->ShowAdsAtPause();
    OpenPausePopup();
}

void LevelEnd::OpenPausePopup() {
    if (GameplayManager::inputLocked()) return;
    GameplayManager::gameFinished = true;
    if (!openPopup(pausePopup)) GameplayManager::gameFinished = false;
}

void LevelEnd::ContinueGame() {
    closePopup(pausePopup);
    GameplayManager::gameFinished = false;
}

std::string LevelEnd::homeScene() const {
    // A level opened with no room or map remembered (a store from before the
    // rooms, a level started on its own) goes home to the main menu rather
    // than leaving the player under the leaving cover.
    std::string scene = context().prefs->getString(Keys::Home_Save_Scene, "");
    return scene.empty() ? std::string(menuScene) : scene;
}

void LevelEnd::HomeButtonClicked() {
    closePopup(pausePopup);
    GameplayManager::gameFinished = false;
    startRoutine(goHome(), "goHome");
}

Routine LevelEnd::goHome() {
    GameplayManager* g = gm();
    setActive(g ? g->clicksBlocker : Ref<SceneObject>(), true);
    showLeavingCover(g);
    if (g) {
        // An abandoned level's extra words leave the jar again; the store
        // still holds the jar as it was at the last won level.
        GlobalVariables::bonusWordsCollected =
            std::max(0, GlobalVariables::bonusWordsCollected - g->bonusWordsCollecedOnThisLevel);
        g->bonusWordsCollecedOnThisLevel = 0;
    }
    RunFlags::playLoadingDepartAtTheBegining = true;
    co_await waitSeconds(homeDelay);
    std::string scene = homeScene();
    if (MenuManager::Instance) MenuManager::Instance->LoadScene(scene);
}

void LevelEnd::OpenShop() {
    if (GameplayManager::inputLocked()) return;
    GameplayManager::gameFinished = true;
    if (!openPopup(shopMenu)) GameplayManager::gameFinished = false;
}

void LevelEnd::CloseShop() {
    GameplayManager::gameFinished = false;
    closePopup(shopMenu);
}

void LevelEnd::ToggleSound() {
    GameplayManager* g = gm();
    SoundManager::ToggleSoundAndMusic(context(), g ? g->soundOffImageHolder.get() : nullptr);
}

void LevelEnd::PlayButtonClickSound() {
    playSfx(SoundsNames::Sound::ButtonClick);
}
