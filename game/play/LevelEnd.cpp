#include "game/play/LevelEnd.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "game/ads/AdsHandler.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"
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
    startRoutine(levelWon(), "levelWon");
}

Routine LevelEnd::levelWon() {
    co_await waitSeconds(popupDelay);
    // A popup still on screen (the how-to-play, a buy popup, the shop) would
    // refuse the level-finished popup and leave the won level unpaid and the
    // screen locked: it closes first, and the reward waits for it.
    if (popupShowing()) {
        MenuManager::Instance->CloseAllPopUps();
        co_await waitUntil([] { return !popupShowing(); });
    }
    PreferenceStore& prefs = *context().prefs;
    LevelsParser* lp = LevelsParser::levelParser;
    // A level won before pays nothing again, or replaying level 1 would be an
    // endless source of coins and keys.
    replay_ = lp && lp->selectedIsReplay();
    if (levelFinishedPopup)
        if (CollectionAnimation* ca = levelFinishedPopup->getComponent<CollectionAnimation>())
            ca->replay = replay_;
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

    if (!replay_ && !LevelsParser::isSecondaryGame(prefs)) {
        // Counted across worlds, so the story's count keeps growing when a
        // world rolls over and the level index starts again at 0.
        int won = lp ? lp->levelNumberOf(lp->lastUnlockedPack, lp->lastUnlockedWorld, lp->lastUnlockedLevel)
                     : prefs.getInt(Keys::LastUnlockedLevel, 0) + 1;
        if (won <= 0) won = prefs.getInt(Keys::LastUnlockedLevel, 0) + 1;
        prefs.setInt(Keys::word_match_level, won);
    }
    playSfx(SoundsNames::Sound::levelFinished);
    prefs.setInt(Keys::BonusWordsCollected, GlobalVariables::bonusWordsCollected);
    prefs.save();
    if (GameplayManager* g = gm(); lp && g)
        lp->CheckIfLastLevelWasFinished(*g);
    else
        log::error("LevelEnd: no level catalogue to move the player on");
    // The level's extra words now belong to the saved jar.
    if (GameplayManager* g = gm()) g->bonusWordsCollecedOnThisLevel = 0;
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
