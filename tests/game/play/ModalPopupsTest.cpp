// The word level's popups are modal and never trap or overcharge the player,
// through the real screen and the real pointer: the board behind a popup,
// a level end that finds a popup open, popups over the aid tutorial, a popup
// asked for while another closes, taps on a closing popup, the coin pill,
// the magic button and the leaving cover, replays, and the trail and praise.
#include "PlayFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsHandler.h"
#include "game/core/Economy.h"
#include "game/play/LevelAids.h"
#include "game/play/LevelEnd.h"
#include "game/play/LevelEndTutorials.h"
#include "game/play/LineRenderer.h"
#include "game/scenes/StoryPictures.h"
#include "game/scenes/UiKit.h"
#include "game/shell/MenuManager.h"
#include "game/story/CollectionAnimation.h"

using namespace wn;

namespace {

// Extends the fixture for whole popup journeys: openLevel starts a level, popup and shown address
// things by their path under Canvas/PopUps, and wait lets animations run out. All of it goes
// through the active scene, so pointers taken before a scene load must be fetched again after it.
struct ModalPopups : PlayFixture {
    // The base set-up comes first and resets the run's statics. The scenes a level can leave for
    // are then registered as one-object stubs, so a load by any of these names succeeds without
    // building the real screens.
    void SetUp() override {
        PlayFixture::SetUp();
        for (const char* name : {"Home", "Splash", "MainScene", "Menu"})
            engine.scenes().registerScene(name, [](Scene& s) { s.createObject("Stub"); });
    }
    // Clears the lock before the load, because a level left with a popup open keeps gameFinished
    // true and a test may call this several times. open() also writes LastUnlockedLevel = index,
    // so the call changes the player's progress.
    GameplayManager& openLevel(int index) {
        GameplayManager::gameFinished = false;
        RunFlags::playLoadingDepartAtTheBegining = false;
        GameplayManager& gm = open(index);
        if (!AdsHandler::Instance)
            engine.scenes().activeScene()->createObject("AdsHandler").addComponent<AdsHandler>();
        // Gives a newly added ads handler one frame before the test goes on.
        frames(1);
        return gm;
    }
    // Steps of 0.05 s, coarser than those of frames(), keep long waits cheap. The 1e-9 absorbs
    // rounding: ten additions of 0.05 can end a hair under 0.5, and without it wait(0.5) would
    // take an eleventh step.
    void wait(double s) {
        for (double t = 0; t < s - 1e-9; t += 0.05)
            engine.step(0.05);
    }
    void spellAll() {
        // Works on a copy, so the loop does not depend on the manager's own list while the words
        // are being solved.
        std::vector<std::string> words = GameplayManager::gameplayManager->targetWords;
        for (const std::string& w : words)
            spell(w);
    }
    // The name may go on below the popup, as in "PausePopup/AnimationHolder/ResumeButton". shown()
    // uses the result unchecked, so its popup has to exist in the scene.
    SceneObject* popup(const std::string& name) { return find("Canvas/PopUps/" + name); }
    // Reads the popup's own active flag, which stays set while it animates out: a closing popup
    // still counts as shown.
    bool shown(const std::string& name) { return popup(name)->activeSelf(); }
    // Down and up get a frame each, so the engine steps once with the key held and once with it
    // released.
    void pressBack() {
        input().keyDown(SDLK_ESCAPE);
        frames(1);
        input().keyUp(SDLK_ESCAPE);
        frames(1);
    }
    float groupAlpha(const std::string& path) { return CanvasGroup::alphaOf(*find(path)); }
};

} // namespace

TEST_F(ModalPopups, TheCircleTakesNoDragBehindTheHowToPlayPopup) {
    // The scene is loaded directly, not through openLevel, because open() stores tutpopupShown and
    // so skips the very popup this test needs.
    prefs().setInt("LastUnlockedLevel", 0);
    std::string why;
    ASSERT_TRUE(engine.scenes().loadSceneNow(LevelScene::kName, &why)) << why;
    frames(3);
    ASSERT_TRUE(shown("TutorialPopup"));
    // Real drags over all three words of the level. Had they reached the board, the level would
    // have been won and LastUnlockedLevel would have gone from 0 to 1.
    spellAll();
    wait(1.0);
    EXPECT_TRUE(finger().finishedWords.empty()) << "no word is taken under the popup";
    EXPECT_TRUE(finger().listOfSelectedLetters.empty());
    EXPECT_EQ(prefs().getInt("LastUnlockedLevel"), 0);
    EXPECT_FALSE(shown("LevelFinishedPopup"));
    // Closed, the board answers again.
    tap(find("Canvas/PopUps/TutorialPopup/AnimationHolder/Ok"));
    // Leaves the popup time to close before the next drag. The single finished word expected below
    // also shows that nothing spelled earlier was kept and counted late.
    wait(1.0);
    spell("ate");
    EXPECT_EQ(finger().finishedWords.size(), 1u);
}

TEST_F(ModalPopups, ALevelEndThatFindsAPopupOpenClosesItAndPaysOnce) {
    // Each case pairs a popup with its own way of opening, since the level end has to close it
    // whoever opened it.
    struct Case {
        const char* popup;
        std::function<void(ModalPopups&, GameplayManager&)> openIt;
    };
    const Case cases[] = {
        {"BuyHintsAndShuffles",
         [](ModalPopups& t, GameplayManager& gm) {
             // With no hints left, a tap on the aid offers the purchase instead of using a hint.
             // The button is activated by hand so that the tap has something to hit.
             t.prefs().setInt("HintsCount", 0);
             gm.Hints->setActive(true);
             t.tap(gm.Hints.get());
         }},
        {"TutorialPopup",
         [](ModalPopups&, GameplayManager& gm) {
             // The how-to-play popup is asked for directly from the menu manager, because open()
             // marks it as already shown.
             if (MenuManager::Instance) MenuManager::Instance->ShowPopUpMenu(gm.tutPopup.get());
         }},
        {"ShopMenu", [](ModalPopups& t, GameplayManager&) { t.tap(t.find("Canvas/TopBar/Coins/CoinIcon")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        // Empties the store so that one case's reward and unlocked level do not carry into the
        // next. The known 40 coins and 2 keys are what the payments below are measured against.
        prefs().deleteAll();
        prefs().setInt("CoinsCount", 40);
        prefs().setInt("KeyCount", 2);
        GameplayManager& gm = openLevel(0);
        c.openIt(*this, gm);
        wait(0.5);
        ASSERT_TRUE(shown(c.popup));
        // The level ends while the popup is up, the way the last word ends it.
        GameplayManager::gameFinished = true;
        // Called directly, as the board takes no drag behind a popup and the last word could not
        // be spelled here.
        gm.LevelFinished();
        // Long enough for the open popup to go and the finished popup to take its place. The
        // further 3 s below let the reward reach the store.
        wait(2.5);
        EXPECT_FALSE(shown(c.popup));
        ASSERT_TRUE(shown("LevelFinishedPopup"));
        wait(3.0);
        // The expected sums are read from the current economy, so a changed reward does not break
        // the test.
        EXPECT_EQ(prefs().getInt("CoinsCount"), 40 + Economy::current().levelRewardCoins);
        EXPECT_EQ(prefs().getInt("KeyCount"), 2 + Economy::current().levelRewardKeys);
        EXPECT_EQ(prefs().getInt("LastUnlockedLevel"), 1);
        // The popup's buttons answer: the player is not trapped.
        tap(popup("LevelFinishedPopup/AnimationHolder/HomeButton"));
        // Read before the wait, because leaving the level may replace the scene that gm belongs
        // to.
        EXPECT_TRUE(gm.loadingHolder->activeSelf());
        wait(1.5);
        // Leaving must not pay again: a second payment would show as 40 plus twice the reward.
        EXPECT_EQ(prefs().getInt("CoinsCount"), 40 + Economy::current().levelRewardCoins) << "paid once";
    }
}

TEST_F(ModalPopups, PopupsDrawAndTakeTapsAboveAPendingTutorialWhichTheyHide) {
    prefs().setInt("word_match_level", 2); // the shuffle's tutorial is due
    GameplayManager& gm = openLevel(2);
    LevelEndTutorials* tut = LevelEndTutorials::of(gm);
    ASSERT_TRUE(tut && tut->overlayShowing());
    // Among the canvas's children the larger sibling index is the one on top. Popups therefore has
    // to come after the tutorial's parts, the aids and the top bar.
    SceneObject* popups = find("Canvas/PopUps");
    for (const char* above : {"Canvas/TutBox", "Canvas/TutBlack", "Canvas/Aids", "Canvas/TopBar"})
        EXPECT_LT(find(above)->siblingIndex(), popups->siblingIndex()) << above;
    // The starting value for the two later checks: 1 before the pause, 0 under it, 1 again after
    // Resume.
    EXPECT_FLOAT_EQ(groupAlpha("Canvas/TutBox"), 1.0f);

    tap(find("Canvas/TopBar/Pause"));
    ASSERT_TRUE(shown("PausePopup"));
    // Covered is not finished: the tutorial stays pending and is only made transparent, which is
    // why overlayShowing() still holds once the pause is over.
    EXPECT_TRUE(tut->coveredByPopup());
    for (const char* part : {"Canvas/TutBox", "Canvas/TutBlack", "Canvas/Aids/Shuffle/TutArrow3"})
        EXPECT_FLOAT_EQ(groupAlpha(part), 0.0f) << part;
    wait(0.5);
    tap(popup("PausePopup/AnimationHolder/ResumeButton"));
    // An open popup holds gameFinished true. That it is false right after the tap proves the tap
    // reached Resume and was not caught by the hidden tutorial.
    EXPECT_FALSE(GameplayManager::gameFinished) << "Resume took the tap";
    wait(1.0);
    EXPECT_FALSE(shown("PausePopup"));
    // The tutorial is back as it was, still pointing at its aid.
    EXPECT_TRUE(tut->overlayShowing());
    EXPECT_FALSE(tut->coveredByPopup());
    EXPECT_FLOAT_EQ(groupAlpha("Canvas/TutBox"), 1.0f);
}

TEST_F(ModalPopups, APopupAskedForWhileAnotherClosesIsRefusedAndLeavesTheLockAsItWas) {
    struct Case {
        const char* name;
        std::function<void(ModalPopups&, GameplayManager&)> ask;
    };
    // Four routes to a popup, by callback, pointer and keyboard, which must all be refused in the
    // same way.
    const Case cases[] = {
        {"magic button",
         [](ModalPopups&, GameplayManager& gm) {
             // Runs the magic button's action without the button, which saves waiting for
             // LevelAids::magicDelay.
             if (LevelAids* a = LevelAids::of(gm); a && a->openShop) a->openShop();
         }},
        {"coin pill",
         [](ModalPopups& t, GameplayManager&) { t.tap(t.find("Canvas/TopBar/Coins/CoinIcon")); }},
        {"pause button", [](ModalPopups& t, GameplayManager&) { t.tap(t.find("Canvas/TopBar/Pause")); }},
        {"back key", [](ModalPopups& t, GameplayManager&) { t.pressBack(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayManager& gm = openLevel(0);
        tap(find("Canvas/TopBar/Coins/CoinIcon"));
        wait(0.5);
        ASSERT_TRUE(shown("ShopMenu"));
        tap(popup("ShopMenu/AnimationHolder/BackButton"));
        // The lock is released at the tap on Back, before the popup is gone. That gap is the
        // moment this test is about.
        ASSERT_FALSE(GameplayManager::gameFinished);
        wait(0.2); // the shop is still on its way out
        // Guards the timing: if the closing took less than the 0.2 s waited, the request would
        // come too late to test anything.
        ASSERT_TRUE(MenuManager::Instance->popupClosing());
        c.ask(*this, gm);
        // A refused request that left gameFinished true would lock the board with no popup on
        // screen to unlock it.
        EXPECT_FALSE(GameplayManager::gameFinished) << "the lock is as it was before the request";
        wait(1.0);
        EXPECT_FALSE(shown("ShopMenu"));
        EXPECT_FALSE(shown("PausePopup"));
        // Board, pause and shop all work again on this level.
        spell("ate");
        // Exactly one, since openLevel loads a new scene and with it an empty list of finished
        // words for every case.
        EXPECT_EQ(finger().finishedWords.size(), 1u);
        pressBack();
        EXPECT_TRUE(shown("PausePopup"));
        tap(popup("PausePopup/AnimationHolder/ResumeButton"));
        wait(1.0);
        tap(find("Canvas/TopBar/Coins/CoinsText"));
        EXPECT_TRUE(shown("ShopMenu"));
        tap(popup("ShopMenu/AnimationHolder/BackButton"));
        wait(1.0);
    }
}

TEST_F(ModalPopups, AClosingBuyPopupTakesNoSecondPurchase) {
    GameplayManager& gm = openLevel(0);
    gm.Hints->setActive(true);
    prefs().setInt("HintsCount", 0);
    // Hints and letter picks both start at 0, so goods granted by a wrong purchase show up in
    // either count.
    prefs().setInt("LetterPickCount", 0);
    prefs().setInt("CoinsCount", 1000);
    tap(gm.Hints.get());
    wait(0.5);
    ASSERT_TRUE(shown("BuyHintsAndShuffles"));
    const std::string row1 = "BuyHintsAndShuffles/AnimationHolder/Row1/Buy";
    tap(popup(row1));
    // The first row costs 200 coins and gives 3 hints: 1000 becomes 800, and 0 becomes 3. A second
    // purchase would show as fewer than 800 coins.
    EXPECT_EQ(prefs().getInt("CoinsCount"), 800);
    EXPECT_EQ(prefs().getInt("HintsCount"), 3);
    // Still visible while it closes: a second tap buys nothing, and above all
    // not the letter picks the reset goods selection would now offer.
    ASSERT_TRUE(shown("BuyHintsAndShuffles"));
    // Tapped again at once and once more 0.3 s later, to try both the start and the later part of
    // the closing.
    tap(popup(row1));
    wait(0.3);
    tap(popup(row1));
    EXPECT_EQ(prefs().getInt("CoinsCount"), 800);
    EXPECT_EQ(prefs().getInt("HintsCount"), 3);
    EXPECT_EQ(prefs().getInt("LetterPickCount"), 0);
    wait(1.0);
    EXPECT_FALSE(shown("BuyHintsAndShuffles"));
}

TEST_F(ModalPopups, TheWholeCoinPillOpensTheShop) {
    for (const char* part :
         {"Canvas/TopBar/Coins/CoinIcon", "Canvas/TopBar/Coins/CoinsText", "Canvas/TopBar/Coins"}) {
        SCOPED_TRACE(part);
        // Reopened for every part, because the round before ends with the shop open and the lock
        // set.
        openLevel(0);
        tap(find(part));
        EXPECT_TRUE(shown("ShopMenu"));
        EXPECT_TRUE(GameplayManager::gameFinished);
    }
}

TEST_F(ModalPopups, TheMagicButtonStaysUnderThePopupsAndTheLeavingCoverCovers) {
    prefs().setInt("CoinsCount", 10);
    GameplayManager& gm = openLevel(0);
    // The button appears only after magicDelay; the extra second leaves room for its arrival.
    wait(LevelAids::magicDelay + 1.0);
    SceneObject* magic = find(std::string("Canvas/") + LevelAids::magicTemplate);
    ASSERT_NE(magic, nullptr);
    EXPECT_LT(magic->siblingIndex(), find("Canvas/PopUps")->siblingIndex());

    spellAll();
    wait(1.0);
    ASSERT_TRUE(shown("LevelFinishedPopup"));
    tap(popup("LevelFinishedPopup/AnimationHolder/HomeButton"));
    ASSERT_TRUE(gm.loadingHolder->activeSelf());
    wait(0.5);
    // An active cover alone proves little, as one fading out is active too. Half a second into the
    // leaving it still has to be opaque.
    EXPECT_GE(groupAlpha("Canvas/LoadingHolder"), 0.99f) << "covering, not fading out";
}

TEST_F(ModalPopups, AReplayedLevelPaysNothingAndSaysSo) {
    // Both cases start from the same progress, and only the selected level differs. storyCount is
    // the word_match_level expected after the win: a replay leaves the 5 alone, the player's next
    // level turns it into 3.
    struct Case {
        const char* name;
        int selected; // the level started from the selection screen
        int coinsPaid, keysPaid, storyCount;
    };
    const Case cases[] = {
        {"replay of level 1", 0, 0, 0, 5},
        {"the player's next level", 2, Economy::current().levelRewardCoins,
         Economy::current().levelRewardKeys, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().deleteAll();
        prefs().setInt("word_match_level", 5);
        prefs().setInt("CoinsCount", 30);
        prefs().setInt("KeyCount", 1);
        openLevel(2); // the player's progress: levels 1 and 2 won
        std::string why;
        ASSERT_TRUE(engine.scenes().loadSceneNow("MainScene", &why)) << why;
        frames(2);
        // Then a tile of the selection screen starts level c.selected.
        LevelsParser::selectedPack = 0;
        LevelsParser::selectedWorld = 0;
        LevelsParser::selectedLevel = c.selected;
        // The selection has to be complete and marked before the load below, as the level scene is
        // started from these statics.
        LevelsParser::markStartedFromSelection();
        // Not openLevel: it would store the selected index as LastUnlockedLevel, and level 0 would
        // then be the player's current level instead of a replay.
        ASSERT_TRUE(engine.scenes().loadSceneNow(LevelScene::kName, &why)) << why;
        wait(1.0);
        spellAll();
        wait(1.0);
        ASSERT_TRUE(shown("LevelFinishedPopup"));
        // Taken from the expected payment, so it holds only while levelRewardCoins is not zero.
        const bool replay = c.coinsPaid == 0;
        EXPECT_EQ(LevelEnd::of(*GameplayManager::gameplayManager)->wasReplay(), replay);
        EXPECT_EQ(popup("LevelFinishedPopup/AnimationHolder/Reward/ReplayNote")->activeSelf(), replay);
        wait(4.0);
        EXPECT_EQ(prefs().getInt("CoinsCount"), 30 + c.coinsPaid);
        EXPECT_EQ(prefs().getInt("KeyCount"), 1 + c.keysPaid);
        EXPECT_EQ(prefs().getInt("word_match_level"), c.storyCount);
        // Winning the level at index 2 moves progress from 2 to 3; replaying index 0 leaves it at
        // 2.
        EXPECT_EQ(prefs().getInt("LastUnlockedLevel"), replay ? 2 : 3);
    }
}

TEST_F(ModalPopups, TheTrailIsWideInTheLettersColourBetweenPlateAndLettersAndPraiseClearsTheStrip) {
    GameplayManager& gm = openLevel(0);
    SceneObject* line = find("Canvas/Line");
    LineRenderer* lr = line->getComponent<LineRenderer>();
    ASSERT_NE(lr, nullptr);
    // Sibling order decides what covers what: the line lies over the circle's plate and under the
    // letters.
    EXPECT_GT(line->siblingIndex(), find("Canvas/Circle")->siblingIndex());
    EXPECT_LT(line->siblingIndex(), find("Canvas/OfferedLetters")->siblingIndex());

    std::vector<OfferedLetter*> path = lettersFor("ate");
    // The press is held, not released, so the trail is still there to be measured.
    press(path);
    const float diameter = path.front()->object().rectTransform()->size().x;
    // A third of a letter's diameter, give or take a twentieth of the diameter: for a letter 90
    // wide, between 25.5 and 34.5.
    EXPECT_NEAR(lr->width, diameter / 3, diameter * 0.05f);
    Image* disc = path.front()->getComponent<Image>();
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(lr->color, disc->color) << "the trail wears the selected letters' colour";
    EXPECT_GE(lr->positionCount(), 2);
    release();

    // The praise word at the top of its pop stays clear of the strip.
    RectTransform* praise = find("Canvas/PraiseAnchor")->rectTransform();
    RectTransform* strip = find("Canvas/Strip")->rectTransform();
    // Half the height is scaled by 1.2 for the grown word: one 100 high reaches 60 below its
    // centre instead of 50. Both sums take the anchored position as the object's centre.
    const float praiseBottom = praise->anchoredPosition.y - 0.5f * praise->size().y * 1.2f;
    const float stripTop = strip->anchoredPosition.y + 0.5f * strip->size().y;
    EXPECT_GT(praiseBottom, stripTop);
    (void)gm;
}

TEST_F(ModalPopups, TheLevelFinishedPopupShowsTheRoomsKeyPicture) {
    openLevel(0);
    // The wallet's key, the key the level pays and the one that flies: all the
    // golden key the rooms show on their key counter and price badge.
    for (const char* path : {"Wallet/KeyCollection", "Reward/GainedKey", "Reward/Key"}) {
        SCOPED_TRACE(path);
        // The popup is never opened here; its objects can be read as soon as the level is built.
        SceneObject* o = popup(std::string("LevelFinishedPopup/AnimationHolder/") + path);
        ASSERT_NE(o, nullptr);
        Image* img = o->getComponent<Image>();
        ASSERT_NE(img, nullptr);
        // Compared with the name the story code itself gives for the key, so a changed picture has
        // to change in both places.
        EXPECT_EQ(img->spriteName(), StoryPictures::key(nullptr));
        EXPECT_EQ(o->findOptional("Glyph"), nullptr) << "no lettered stand-in beside the picture";
    }
}
