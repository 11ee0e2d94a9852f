/*
 * Runs the selection screen as a set of coroutines: a button handler checks that nothing is under
 * way and starts one, which raises a click blocker and a cover, swaps the menu behind it and
 * lowers both again. Starting a level differs: the level scene loads in the background while the
 * cover closes, and the cover stays up until that scene takes over. The lists, the player's place
 * and the chosen address come from the live LevelsParser. RunFlags carries over scene loads how
 * the next screen has to open, and start reads it to come back to the level list.
 */
#include "game/levels/LevelSelectManager.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Keys.h"
#include "game/core/SoundSwitches.h"
#include "game/levels/LevelsParser.h"
#include "game/levels/RunFlags.h"
#include "game/shell/AudioController.h"
#include "game/shell/CounterText.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"
#include "game/shell/SoundManager.h"

#include <algorithm>

// Null until a screen's start has run, and again once that screen is destroyed.
LevelSelectManager* LevelSelectManager::levelSelectManager = nullptr;

namespace {

// The scroll view of a list whose content is `content` (viewport, then view).
wn::ScrollRect* scrollOf(wn::SceneObject* content) {
    // The search begins at the content itself and climbs to the root, so the depth of the viewport
    // does not matter.
    for (wn::SceneObject* o = content; o; o = o->parent())
        if (auto* s = o->getComponent<wn::ScrollRect>()) return s;
    return nullptr;
}

// Scrolls a vertical list so that `item` sits in the middle of the view,
// within the ends of the list.
void centreInList(wn::EngineContext& ctx, wn::SceneObject* item) {
    wn::ScrollRect* scroll = item ? scrollOf(item->parent()) : nullptr;
    if (!scroll || !scroll->content() || !scroll->viewRect()) return;
    // The sizes and positions below come from the layout, and the item may have been created a
    // moment ago, so the layout is brought up to date first.
    if (ctx.ui) ctx.ui->ensureLayout(*item);
    wn::RectTransform* content = scroll->content();
    const float viewH = scroll->viewRect()->size().y;
    const float contentH = content->size().y;
    const wn::Vec3 local = content->inverseTransformPoint(item->transform().position());
    // Content is pinned at its top; its local y runs down from there.
    const float fromTop = content->rect().max().y - local.y;
    // In a 600 high view over 2000 of content, an item 900 below the top gives 600. One at 100
    // gives -200 and is held at 0; one at 1900 gives 1600 and is held at 1400. The inner max keeps
    // the upper bound from going below zero when the content is shorter than the view.
    const float y = std::clamp(fromTop - viewH / 2, 0.0f, std::max(0.0f, contentH - viewH));
    content->anchoredPosition.y = y;
    // Left-over scrolling speed would carry the list away from the place just set.
    scroll->stopMovement();
}

} // namespace

// The looks are handed over here and not in start, because start may already build the level list
// through returnFromLevel.
void LevelSelectManager::awake() {
    // Templates and looks of the lists come with the screen; a live parser
    // created by an earlier screen takes the looks this one brings.
    if (LevelsParser* live = LevelsParser::levelParser)
        if (sceneLevelsParser && live != sceneLevelsParser) live->takeSelectionReferences(*sceneLevelsParser);
}

void LevelSelectManager::start() {
    levelSelectManager = this;
    // Both flags are needed: a level screen has been opened, and this screen is to open behind the
    // cover. Otherwise the screen stays on the menu it begins with.
    if (RunFlags::backFromGameplay && RunFlags::playLoadingDepartAtTheBegining)
        startRoutine(returnFromLevel(), "return");
    SoundManager::ShowMarkerState(soundOffImageHolder);
    RefreshStarsAndCoins();
    if (AudioController::Instance) AudioController::Instance->PlayBgMusic(SoundsNames::Sound::MainMenu);
}

void LevelSelectManager::onDestroy() {
    // A screen destroyed after its successor has started must not clear the successor's pointer.
    if (levelSelectManager == this) levelSelectManager = nullptr;
}

// The blocker covers the menu transitions. levelLoad_ is not reset once a load has begun, so the
// screen stays busy until the level scene replaces it.
bool LevelSelectManager::busy() const {
    return (clicksBlocker && clicksBlocker->activeSelf()) || levelLoad_ != nullptr;
}

wn::SceneObject* LevelSelectManager::currentMenuObject() const {
    MenuManager* mm = menuManager ? menuManager : MenuManager::Instance;
    return mm && mm->currentMenu ? &mm->currentMenu->object() : nullptr;
}

void LevelSelectManager::update() {
    const wn::Input* input = context().input;
    if (!input || !input->backPressedThisFrame()) return;
    MenuManager* mm = menuManager ? menuManager : MenuManager::Instance;
    // A popup takes the press before anything else, and the return keeps the same press from also
    // leaving the menu underneath.
    if (mm && mm->popupOpened) {
        if (mm->currentPopUpMenu) mm->ClosePopUpMenu(&mm->currentPopUpMenu->object());
        return;
    }
    // The cover is up: the press belongs to no screen yet.
    if (busy()) return;
    wn::SceneObject* current = currentMenuObject();
    // The main menu has nothing to go back to, so the press is ignored there.
    if (!current || current == mainMenu) return;
    if (current == worldSelectMenu || current == levelSelectMenu)
        BackButtonPressed();
    else if (shopMenu && current == shopMenu)
        CloseShop();
}

// The animator sits on the holder's first child. When a piece is missing nothing plays, but the
// callers' waits still run, so the menus change all the same.
void LevelSelectManager::playCover(const char* state) {
    if (!loadingHolder) return;
    wn::SceneObject* cover = loadingHolder->child(0);
    if (auto* an = cover ? cover->getComponent<wn::Animator>() : nullptr) an->play(state);
}

// From here busy() is true through the blocker, and coverOut is what lowers it. A routine that
// awaits this must therefore reach coverOut on every path, or the screen stays locked.
wn::Routine LevelSelectManager::coverIn() {
    if (clicksBlocker) clicksBlocker->setActive(true);
    if (loadingHolder) loadingHolder->setActive(true);
    playCover("LoadingArrive");
    co_await wn::waitSeconds(kCoverIn);
}

// The hold keeps the new menu hidden for its first half second. With coverIn, a whole transition
// blocks clicks for 0.5 + 0.5 + 0.8 = 1.8 seconds.
wn::Routine LevelSelectManager::coverOut() {
    co_await wn::waitSeconds(kCoverHold);
    playCover("LoadingDepart");
    co_await wn::waitSeconds(kCoverOut);
    if (loadingHolder) loadingHolder->setActive(false);
    if (clicksBlocker) clicksBlocker->setActive(false);
}

// Tabs are built on the first visit only and kept afterwards, while the scroll position is set
// again on every visit.
void LevelSelectManager::buildWorldListIfEmpty() {
    wn::SceneObject* holder = worldSelectMenu ? worldSelectMenu->findDescendant("WorldsHolder") : nullptr;
    wn::SceneObject* list = holder ? holder->findOptional("Worlds/Content") : nullptr;
    if (list && list->childCount() == 0 && LevelsParser::levelParser)
        LevelsParser::levelParser->SetPackWorlds();
    snapToCurrentWorld();
}

void LevelSelectManager::snapToCurrentWorld() {
    wn::SceneObject* holder = worldSelectMenu ? worldSelectMenu->findDescendant("WorldsHolder") : nullptr;
    wn::SceneObject* list = holder ? holder->findOptional("Worlds/Content") : nullptr;
    const LevelsParser* p = LevelsParser::levelParser;
    if (!list || !p) return;
    // The tab of the player's current world: titles sit before each pack's tabs.
    const int index = p->flatIndexOfLastUnlockedWorld() + p->lastUnlockedPack + 1;
    // With packs of 3 and 4 worlds and the player in pack 1, world 2, the flat index is 5 and two
    // titles come before the tab, so it is child 5 + 1 + 1 = 7.
    centreInList(context(), list->child(index));
}

void LevelSelectManager::snapToSelectedLevel() {
    wn::SceneObject* holder = levelSelectMenu ? levelSelectMenu->findDescendant("LevelsHolder") : nullptr;
    wn::SceneObject* first = holder ? holder->child(0) : nullptr;
    wn::SceneObject* list = first ? first->child(0) : nullptr;
    const LevelsParser* p = LevelsParser::levelParser;
    if (!list || !p) return;
    const bool current = LevelsParser::selectedPack == p->lastUnlockedPack &&
                         LevelsParser::selectedWorld == p->lastUnlockedWorld;
    // The last tiles created (the old ones are on their way out).
    const int tiles = p->levelCount(LevelsParser::selectedPack, LevelsParser::selectedWorld);
    const int firstTile = list->childCount() - tiles;
    // With 26 children of which the last 12 are the new tiles, firstTile is 14. In the player's
    // current world with level 4 unlocked, child 18 is centred; in another world it is child 13,
    // just ahead of the tiles, so that the list opens at its beginning.
    centreInList(context(), list->child(current ? firstTile + p->lastUnlockedLevel : firstTile - 1));
}

void LevelSelectManager::ShowWorldSelectMenu() {
    if (busy()) return;
    if (!RunFlags::playLastLevel) {
        startRoutine(worldListTransition(), "transition");
        return;
    }
    // The shortcut works once: the next press opens the world list.
    RunFlags::playLastLevel = false;
    // The selected address may still be that of a replay, so it is moved to the player's next
    // level before the start.
    if (LevelsParser* p = LevelsParser::levelParser) p->selectLastUnlocked();
    startRoutine(levelStart(), "levelStart");
}

wn::Routine LevelSelectManager::worldListTransition() {
    co_await coverIn();
    if (menuManager) menuManager->ShowMenu(worldSelectMenu);
    buildWorldListIfEmpty();
    co_await coverOut();
}

// selectedPack and selectedWorld must be set by the time the cover has closed, since the routine
// reads them only then.
void LevelSelectManager::WorldSelected() {
    if (levelLoad_) return;
    startRoutine(worldSelectedTransition(), "transition");
}

wn::Routine LevelSelectManager::worldSelectedTransition() {
    co_await coverIn();
    if (menuManager) menuManager->ShowMenu(levelSelectMenu);
    if (LevelsParser* p = LevelsParser::levelParser) {
        // The tiles must exist before the snap, which finds them by counting back from the end of
        // the list.
        p->SetWorldLevels(LevelsParser::selectedPack, LevelsParser::selectedWorld);
        snapToSelectedLevel();
    }
    co_await coverOut();
}

void LevelSelectManager::LevelSelected() {
    if (levelLoad_) return;
    startRoutine(levelStart(), "levelStart");
}

wn::Routine LevelSelectManager::levelStart() {
    if (clicksBlocker) clicksBlocker->setActive(true);
    // The level plays the address chosen here and comes back to this screen.
    LevelsParser::markStartedFromSelection();
    // Only set here, with no save of its own.
    if (context().prefs) context().prefs->setString(Keys::Home_Save_Scene, kSceneName);
    std::string why;
    levelLoad_ = context().scenes ? context().scenes->loadSceneAsync(kLevelScene, &why) : nullptr;
    // Holds the loaded scene back until the cover has closed: a load that is ready after 0.2
    // seconds still waits for the full 0.9, and a slower one takes over when it is done.
    if (levelLoad_) levelLoad_->allowSceneActivation = false;
    if (loadingHolder) loadingHolder->setActive(true);
    playCover("LoadingArrive");
    RunFlags::playLoadingDepartAtTheBegining = true;
    co_await wn::waitSeconds(kLevelStartWait);
    if (levelLoad_) {
        levelLoad_->allowSceneActivation = true;
        // The cover and the blocker are left up on purpose, as the level scene replaces this
        // screen.
        co_return;
    }
    // Without a level scene the screen must not stay frozen under its cover.
    wn::log::error("Can't load scene: " + (why.empty() ? std::string("no scene manager") : why));
    // Left set, the mark would make a later level start from elsewhere play this address instead
    // of the player's next level.
    LevelsParser::clearStartedFromSelection();
    RunFlags::playLoadingDepartAtTheBegining = false;
    playCover("LoadingDepart");
    co_await wn::waitSeconds(kCoverOut);
    if (loadingHolder) loadingHolder->setActive(false);
    if (clicksBlocker) clicksBlocker->setActive(false);
}

// There is no coverIn, because the screen opens with the cover closed. The menu and its tiles are
// therefore put in place before the first wait, and only the departure is played.
wn::Routine LevelSelectManager::returnFromLevel() {
    if (menuManager) menuManager->ShowMenu(levelSelectMenu);
    if (LevelsParser* p = LevelsParser::levelParser) {
        p->SetWorldLevels(LevelsParser::selectedPack, LevelsParser::selectedWorld);
        snapToSelectedLevel();
    }
    if (loadingHolder) loadingHolder->setActive(true);
    playCover("LoadingDepart");
    co_await wn::waitSeconds(kCoverOut);
    if (loadingHolder) loadingHolder->setActive(false);
}

// Drops a chosen replay, so that the selection is the player's next level again.
void LevelSelectManager::resetSelection() {
    if (LevelsParser* p = LevelsParser::levelParser) p->selectLastUnlocked();
}

void LevelSelectManager::BackButtonPressed() {
    if (busy()) return;
    startRoutine(backTransition(false), "transition");
}

void LevelSelectManager::HomeButtonPressed() {
    if (busy()) return;
    startRoutine(backTransition(true), "transition");
}

wn::Routine LevelSelectManager::backTransition(bool home) {
    co_await coverIn();
    // Read once the cover has closed, so the step back starts from the menu that is showing at
    // that moment.
    wn::SceneObject* current = currentMenuObject();
    // Home leaves for the main menu from any menu; back goes one step, from levels to worlds or
    // from worlds to main.
    if (home || current == worldSelectMenu) {
        if (menuManager) menuManager->ShowMenu(mainMenu);
        resetSelection();
    } else if (current == levelSelectMenu) {
        if (menuManager) menuManager->ShowMenu(worldSelectMenu);
        buildWorldListIfEmpty();
    }
    // Reached even when no menu was swapped, so the blocker is lifted in every case.
    co_await coverOut();
}

void LevelSelectManager::OpenShop() {
    if (!shopMenu || !menuManager) return;
    // Noted before the switch, since afterwards the current menu is the shop itself.
    menuBeforeShopWasOpened = currentMenuObject();
    menuManager->ShowMenu(shopMenu);
}

void LevelSelectManager::CloseShop() {
    if (menuManager && menuBeforeShopWasOpened) menuManager->ShowMenu(menuBeforeShopWasOpened);
}

void LevelSelectManager::RefreshStarsAndCoins() {
    const LevelsParser* p = LevelsParser::levelParser;
    const int flat = p ? p->flatIndexOfLastUnlockedWorld() : 0;
    // The number counts worlds across all packs from one: after a first pack of 3 worlds, the
    // first world of the next pack shows 4. Without a parser it shows 1.
    if (levelText) levelText->setText(std::to_string(flat + 1));
    if (starNumberText) CounterText::show(*starNumberText, LevelsParser::stars);
    // The bar runs over every star the worlds reached so far can give, the
    // current one included, so finishing a world's levels fills it.
    totalStarsToGet = p ? p->starsBefore(flat + 1) : 0;
    if (levelBarImage) {
        // The total is tested first, so a missing parser or an empty catalogue causes no division
        // by zero.
        const float ratio = totalStarsToGet > 0 ? float(LevelsParser::stars) / float(totalStarsToGet) : 1.0f;
        // 30 stars of 40 fill three quarters; a ratio of 1 or more is drawn as an empty bar.
        levelBarImage->setFillAmount(ratio >= 1.0f ? 0.0f : ratio);
    }
}

void LevelSelectManager::PlayButtonClickSound() {
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(SoundsNames::Sound::ButtonClick);
}

void LevelSelectManager::ToggleSound() {
    SoundManager::ToggleSoundAndMusic(context(), soundOffImageHolder);
}

void LevelSelectManager::AskReset() {
    // No popup is opened while a transition or a level start is under way.
    if (busy() || !resetConfirmPopup) return;
    MenuManager* mm = menuManager ? menuManager : MenuManager::Instance;
    if (mm) mm->ShowPopUpMenu(resetConfirmPopup);
}

// Does not ask busy(), so the question can be dismissed at any time.
void LevelSelectManager::CancelReset() {
    MenuManager* mm = menuManager ? menuManager : MenuManager::Instance;
    if (mm && resetConfirmPopup) mm->ClosePopUpMenu(resetConfirmPopup);
}

void LevelSelectManager::ResetBTnClicked() {
    wn::PreferenceStore* prefs = context().prefs;
    if (!prefs) return;
    prefs->deleteAll();
    // Saved at once, so the deletion reaches the disk before the restart below.
    prefs->save();
    // The long-lived controllers keep what they read at start-up; they are
    // brought to what a first start reads, so the game that opens next shows
    // no trace of the old progress.
    if (LevelsParser* p = LevelsParser::levelParser) {
        p->lastUnlockedPack = p->lastUnlockedWorld = p->lastUnlockedLevel = 0;
        // The selected address is static and outlives the scene, so it goes back to the first
        // level along with the progress.
        LevelsParser::selectedPack = LevelsParser::selectedWorld = LevelsParser::selectedLevel = 0;
    }
    LevelsParser::clearStartedFromSelection();
    // The first press of play after the reset then starts the first level directly.
    RunFlags::playLastLevel = true;
    RunFlags::backFromGameplay = false;
    RunFlags::playLoadingDepartAtTheBegining = false;
    // Sound on with both keys written, as a first start has it; the players of
    // sound unmute themselves when they hear of it.
    SoundSwitches(*prefs).setBoth(true);
    // Comes after the switches are written, so that the marker shows the new state.
    SoundManager::ShowMarkerState(soundOffImageHolder);
    std::string why;
    // If the load fails the reset still stands; this screen stays up and the reason is logged.
    if (!context().scenes || !context().scenes->loadScene(0, &why))
        wn::log::error("Can't load scene: " + (why.empty() ? std::string("no scene manager") : why));
}
