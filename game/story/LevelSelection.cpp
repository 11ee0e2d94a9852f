/*
 * Runs the location map from flags and counters kept in the preferences. activation() brings the
 * cards, the first-visit popup and the secondary game's button in line with them, on enabling and
 * again after a purchase. OpenLockedPopup() leaves in id the location on offer, which
 * UnlockLocationbyCoin() then buys. LoadLevel() puts up the loading overlay and starts Loading(),
 * which waits for the overlay's loader and hands it the scene name.
 */
#include "game/story/LevelSelection.h"

#include "engine/anim/TweenSystem.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/res/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Economy.h"
#include "game/core/FlagMarker.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"
#include "game/core/Wallet.h"
#include "game/shell/Async_load_scene.h"
#include "game/shell/AudioController.h"
#include "game/shell/PopupShow.h"

namespace {
bool isTrue(const wn::PreferenceStore& p, std::string_view key) {
    return p.getString(key, "") == FlagMarker::True;
}

// The story that must be finished before a location opens (2, 3) or goes on
// sale (4, 5): the one of the location before it.
int requiredStory(int location) {
    return location - 1;
}

// A location beyond the list gets a plain name: 4 with three rooms listed reads "Room 4".
std::string titleOf(const std::vector<MapLocation>& rooms, int location) {
    if (location >= 1 && size_t(location) <= rooms.size()) return rooms[size_t(location - 1)].title;
    return "Room " + std::to_string(location);
}
} // namespace

void LevelSelection::onEnable() {
    activation();
}

void LevelSelection::activation() {
    wn::PreferenceStore& prefs = *context().prefs;
    int wins = prefs.getInt(Keys::word_match_level, 0);
    // An eighth per win: 3 wins give 0.375 and 8 give 1, so the factor goes with
    // secondaryGameOpensAt.
    FillAmount = float(wins) * 0.125f;
    // With no wins the image still shows a tenth, while FillAmount itself stays 0.
    if (PlayBtnImage) PlayBtnImage->setFillAmount(FillAmount == 0 ? 0.1f : FillAmount);
    const int story = prefs.getInt(Keys::story_selection, 0);
    for (int location = 2; location <= int(lockRules.size()); ++location)
        if (wn::Text* rule = lockRules[size_t(location - 1)])
            rule->setText(lockRuleText(location, story, rooms));
    if (isTrue(prefs, SharedPreferences::Location4unlocked)) {
        if (enter1) enter1->setActive(true);
        if (strip1) strip1->setActive(false);
        if (b1) b1->interactable = true;
    }
    if (isTrue(prefs, SharedPreferences::Location5unlocked)) {
        if (enter2) enter2->setActive(true);
        if (strip2) strip2->setActive(false);
        if (b2) b2->interactable = true;
    }
    // dailyLoginSavedDate holds a flag here, not a date: once it is set, later calls no longer
    // open the first-visit popup.
    if (!isTrue(prefs, SharedPreferences::dailyLoginSavedDate)) {
        prefs.setString(SharedPreferences::dailyLoginSavedDate, FlagMarker::True);
        if (TutDescription) TutDescription->setText(firstVisitText);
        PopupShow::open(InitialTutPopup);
    }
    // Everything below belongs to the opened secondary game; until then its fill image stays in
    // place.
    if (wins < secondaryGameOpensAt) return;
    // bounce is set only by the call that finds this flag unset, so a map created later shows the
    // button without the bounce.
    if (!isTrue(prefs, SharedPreferences::CBEnabled)) {
        prefs.setString(SharedPreferences::CBEnabled, FlagMarker::True);
        bounce = true;
    }
    if (PlayBtnImage && PlayBtnImage->object().parent()) PlayBtnImage->object().parent()->setActive(false);
    if (PlayButton) PlayButton->setActive(true);
}

void LevelSelection::update() {
    // CoinsCount follows the wallet by itself (a BalanceText on it), so only the bounce is per frame.
    // Asking every frame is safe: a running punch is returned, not restarted.
    if (bounce && PlayButton && context().tweens)
        context().tweens->punchScale(*PlayButton, {0.3f, 0.3f, 1.1f}, 1.0f);
}

std::string LevelSelection::lockedCoinsText() {
    return std::string(lockedText) + " with " + std::to_string(Economy::current().locationPrice) + " Coins";
}

std::string LevelSelection::buyText() {
    return "Unlock this location with " + std::to_string(Economy::current().locationPrice) + " Coins";
}

std::string LevelSelection::priceText() {
    std::string digits = std::to_string(Economy::current().locationPrice);
    // Walks left from the end in threes: "1234567" gets a comma at 4, then at 1, giving
    // "1,234,567". The test for '-' keeps "-100" from becoming "-,100".
    for (int at = int(digits.size()) - 3; at > 0 && digits[size_t(at - 1)] != '-'; at -= 3)
        digits.insert(size_t(at), ",");
    return digits;
}

// Locations 2 and 3 only wait for a story, 4 and 5 must also be bought. Location 4 requires story
// 3, so a storySelection of 2 still asks to finish room 3, and 3 shows the price.
std::string LevelSelection::lockRuleText(int location, int storySelection,
                                         const std::vector<MapLocation>& rooms) {
    const int required = requiredStory(location);
    if (location <= 3) return "Finish " + titleOf(rooms, required) + " to open";
    if (storySelection < required) return "Finish " + titleOf(rooms, required) + ", then buy it";
    return "Buy for " + priceText() + " coins";
}

std::string LevelSelection::lockedPopupTitle(int location, bool forSale,
                                             const std::vector<MapLocation>& rooms) {
    const std::string name = titleOf(rooms, location);
    return forSale ? "Open " + name + "?" : name;
}

void LevelSelection::OpenLockedPopup(int x) {
    if (x < 2 || x > 5) return;
    bool forSale = false;
    if (x <= 3) {
        if (Description) Description->setText(lockedText);
        if (BtnUnlockWithCoins) BtnUnlockWithCoins->setActive(false);
    } else {
        if (context().prefs->getInt(Keys::story_selection, 0) < requiredStory(x)) {
            if (Description) Description->setText(lockedCoinsText());
            if (BtnUnlockWithCoins) BtnUnlockWithCoins->setActive(false);
        } else {
            // id is what UnlockLocationbyCoin() will buy, so it changes only when the location is
            // on offer; in the other cases the buy button is hidden.
            id = x;
            forSale = true;
            if (Description) Description->setText(buyText());
            if (BtnUnlockWithCoins) BtnUnlockWithCoins->setActive(true);
        }
    }
    if (LockedTitle) LockedTitle->setText(lockedPopupTitle(x, forSale, rooms));
    if (btnCross) btnCross->setActive(true);
    PopupShow::open(LockedPopup);
}

void LevelSelection::UnlockLocationbyCoin() {
    Wallet wallet(*context().prefs);
    if (wallet.coins() < Economy::current().locationPrice) {
        PopupShow::open(Shop);
        return;
    }
    if (id != 4 && id != 5) return;
    // A location is bought once: a second tap on the closing popup finds it open already.
    const std::string_view key =
        id == 4 ? SharedPreferences::Location4unlocked : SharedPreferences::Location5unlocked;
    if (Keys::isFlagSet(*context().prefs, key, FlagMarker::True)) return;
    // The flag follows only a successful spend, so a refused payment opens nothing.
    if (!wallet.trySpend(WalletCounter::Coins, Economy::current().locationPrice)) return;
    context().prefs->setString(id == 4 ? SharedPreferences::Location4unlocked
                                       : SharedPreferences::Location5unlocked,
                               FlagMarker::True);
    context().prefs->save();
    if (AudioController::Instance)
        AudioController::Instance->PlaySfxSound(SoundsNames::Sound::shopItemBought);
    PopupShow::close(*this, LockedPopup);
    // Reads the flag just written and turns the bought card into an open one.
    activation();
}

void LevelSelection::LoadLevel(const std::string& sceneName) {
    if (overlay_.get()) return; // one entry at a time
    if (hideBanners) hideBanners();
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(SoundsNames::Sound::EnterBtnSound);
    wn::Resources* res = context().resources;
    wn::SceneObject* parent = canvas ? canvas : &object();
    wn::SceneObject* o = res ? res->instantiate(LoadingPrefab, *parent) : nullptr;
    // Without an overlay nothing is stored or started, and overlay_ stays empty, so a later call
    // can try again.
    if (!o) {
        wn::log::error("LevelSelection: no loading overlay template \"" + LoadingPrefab + "\"");
        return;
    }
    overlay_ = o->ref();
    // Loading() reads the name back from the preferences, so it must be stored before the routine
    // starts.
    context().prefs->setString(SharedPreferences::LeveltoLoad, sceneName);
    startRoutine(Loading(), "Loading");
}

wn::Routine LevelSelection::Loading() {
    // The loader sits on the overlay's first child and may not be there at once. A destroyed
    // overlay also ends the wait, hence the second check below.
    co_await wn::waitUntil([this] {
        wn::SceneObject* o = overlay_.get();
        return !o || (o->child(0) && o->child(0)->getComponent<Async_load_scene>());
    });
    wn::SceneObject* o = overlay_.get();
    if (!o) co_return;
    Async_load_scene* loader = o->child(0)->getComponent<Async_load_scene>();
    loader->SceneName = context().prefs->getString(SharedPreferences::LeveltoLoad, "");
    loader->overlay = o;
    if (Async_load_scene::instance) Async_load_scene::instance->LoadLevel();
}

void LevelSelection::PlaySecondaryGame() {
    wn::PreferenceStore& prefs = *context().prefs;
    // adOneID serves as the flag for the introduction having been shown. It is set before the
    // popup opens, so the later call from IntroPlay() passes this test and goes on to load the
    // scene.
    if (!isTrue(prefs, SharedPreferences::adOneID)) {
        prefs.setString(SharedPreferences::adOneID, FlagMarker::True);
        PopupShow::open(RodoZirerIntro);
        return;
    }
    prefs.setString(Keys::Home_Save_Scene, scene().name());
    prefs.setString(SharedPreferences::FromLevelScreen, FlagMarker::True);
    std::string why;
    if (!context().scenes || !context().scenes->loadScene(splashScene, &why))
        wn::log::error("Can't load scene: " + why);
}

void LevelSelection::IntroPlay() {
    PopupShow::close(*this, RodoZirerIntro);
    PlaySecondaryGame();
}

void LevelSelection::CloseLockedPopup() {
    PopupShow::close(*this, LockedPopup);
}

void LevelSelection::CloseShop() {
    PopupShow::close(*this, Shop);
}

void LevelSelection::CloseInitialTut() {
    PopupShow::close(*this, InitialTutPopup);
}
