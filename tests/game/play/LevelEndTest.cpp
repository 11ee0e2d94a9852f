// The level's end through the real screen: the won level's writes, the two
// ways on, the rate schedule, pause and home, the sound button and the reward.
#include "PlayFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/res/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsHandler.h"
#include "game/core/Economy.h"
#include "game/engagement/ShopManager.h"
#include "game/levels/LevelsParser.h"
#include "game/play/LevelEnd.h"
#include "game/play/LevelEndDefinition.h"
#include "game/play/LevelEndJar.h"
#include "game/play/LevelEndPopup.h"
#include "game/play/LevelEndTutorials.h"
#include "game/story/CollectionAnimation.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <set>

using namespace wn;

namespace {

// Sits on top of PlayFixture and drives a real level scene through taps, spelled words and
// simulated time. A test may open many levels in a row, so anything kept in statics or prefs
// carries over from one case to the next unless it is reset.
struct LevelEndFixture : PlayFixture {
    void SetUp() override {
        PlayFixture::SetUp();
        // Stand-ins for the scenes a level leaves for; "Menu" stays missing.
        for (const char* name : {"Home", "Splash", "MainScene"})
            engine.scenes().registerScene(name, [](Scene& s) { s.createObject("Stub"); });
    }
    // Each case of a table starts as a level entered afresh; the lock and the
    // cover flag are process statics a won level leaves set.
    GameplayManager& openLevel(int index) {
        GameplayManager::gameFinished = false;
        RunFlags::playLoadingDepartAtTheBegining = false;
        GameplayManager& gm = open(index);
        // The ad policy is a long-lived controller an earlier scene brings.
        if (!AdsHandler::Instance)
            engine.scenes().activeScene()->createObject("AdsHandler").addComponent<AdsHandler>();
        // Callers read buttons, popups and prefs straight after this returns, so the new scene
        // gets one frame first.
        frames(1);
        return gm;
    }
    // Both the manager and the component are dereferenced unchecked, so this may only be called
    // while a level scene is open.
    LevelEnd& end() { return *LevelEnd::of(*GameplayManager::gameplayManager); }
    // Advances in steps of 0.05 s and rounds up to whole steps: 0.55 runs 11 steps, 0.32 runs 7
    // and so lasts 0.35. The 1e-9 stops the rounding error piled up in t from adding one step too
    // many, which would blur the checks made just before a delay runs out.
    void wait(double s) {
        for (double t = 0; t < s - 1e-9; t += 0.05)
            engine.step(0.05);
    }
    // Spells every target word not found yet; the level ends on the last.
    void win() {
        // Iterates over a copy, because spelling drives the live game while the loop runs. The
        // list of finished words is read anew for each word, so a test may spell some targets
        // itself before calling this.
        std::vector<std::string> words = GameplayManager::gameplayManager->targetWords;
        for (const std::string& w : words)
            if (std::find(finger().finishedWords.begin(), finger().finishedWords.end(), w) ==
                finger().finishedWords.end())
                spell(w);
    }
    std::string sceneName() { return engine.scenes().activeScene()->name(); }
    int ads(std::string_view placement) { return AdsHandler::Instance->requestCount(placement); }
    // Takes a deeper path as well as a popup's name, for example
    // "RateUsPopup/AnimationHolder/LaterButton". The result goes unchecked into most callers, so a
    // renamed scene object shows up here first.
    SceneObject* popup(const std::string& name) { return find("Canvas/PopUps/" + name); }
    // A missing object or Text yields a marker string holding the path, so a comparison fails with
    // the path in its message instead of crashing on a null pointer.
    std::string text(const std::string& path) {
        SceneObject* o = find(path);
        return o && o->getComponent<Text>() ? o->getComponent<Text>()->text : "<no text at " + path + ">";
    }
    // The two coin counters a player sees at the level's end: the top bar's
    // and the level-finished popup's wallet.
    std::string topBarCoins() { return GameplayManager::gameplayManager->coinsText->text; }
    std::string popupCoins() {
        return text("Canvas/PopUps/LevelFinishedPopup/AnimationHolder/Wallet/CoinsCurrent");
    }
};

} // namespace

// Each row prepares the prefs, plays the level to its win and compares what was stored. The rows
// cover the story, a move into the second world and the secondary game, which keeps its progress
// under its own keys.
TEST_F(LevelEndFixture, WonLevelSavesJarProgressStarsAndTheStoryCount) {
    struct Case {
        const char* name;
        bool secondary;
        int world, level;
        int wordMatchLevel; // -1: not written
        const char* progressKey;
        int progressAfter;
    };
    // The story count is the won level's 1-based number across worlds, so it
    // keeps growing when world 1 starts its levels at 0 again.
    const Case cases[] = {
        {"first story level", false, 0, 0, 1, "LastUnlockedLevel", 1},
        {"first level of the second world", false, 1, 0, 5, "LastUnlockedLevel", 0},
        {"secondary game", true, 0, 0, -1, "secondgameprogress", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prefs outlive the scene, so without this a row would inherit the progress, jar and
        // counters of the row before it.
        prefs().deleteAll();
        // This flag chooses between the story and the secondary game. It is written before the
        // level opens, as are the world and progress keys below.
        prefs().setString("FromLevelScreen", c.secondary ? "true" : "false");
        prefs().setInt(c.secondary ? "secondgameworld" : "LastUnlockedWorld", c.world);
        if (c.secondary) prefs().setInt("secondgameprogress", c.level);
        prefs().setInt("BonusWordsRequired", 4);
        prefs().setInt("BonusWordsCollected", 2);
        GameplayManager& gm = openLevel(c.level);
        // Taken before the first word is spelled, so the check further down measures only what
        // this level adds: one star for each target word.
        int stars = LevelsParser::stars;
        if (c.world == 0) spell("eta"); // an extra word: into the jar with the level
        win();
        EXPECT_FALSE(popup("LevelFinishedPopup")->activeSelf()) << "opens after a short pause";
        // Eleven steps of 0.05 s, enough to pass the short pause between the win and the popup.
        wait(0.55);
        EXPECT_TRUE(popup("LevelFinishedPopup")->activeSelf());
        // The fallback of -1 tells a key that was never written from a stored 0, which is what the
        // secondary game's row relies on.
        EXPECT_EQ(prefs().getInt("word_match_level", -1), c.wordMatchLevel);
        // The jar starts at 2 and the extra word "eta" makes it 3. That word is spelled only in
        // world 0, so the second world's row must still read 2.
        EXPECT_EQ(prefs().getInt("BonusWordsCollected"), c.world == 0 ? 3 : 2);
        EXPECT_EQ(prefs().getInt(c.progressKey, -1), c.progressAfter);
        if (c.world == 1 && !c.secondary)
            EXPECT_EQ(prefs().getInt("LastUnlockedWorld"), 1) << "last level stays";
        EXPECT_EQ(prefs().getInt("Stars"), stars + int(gm.targetWords.size()));
        EXPECT_TRUE(GameplayManager::gameFinished) << "the popup keeps the board locked";
    }
}

// At a level's end either the rate prompt opens or the game-win advertisement is requested, not
// both at once. The rows vary the permission, the two counters, the rated mark and the level, and
// the end of the loop checks what Later does.
TEST_F(LevelEndFixture, RateScheduleDecidesBetweenPromptAndGameWinAd) {
    struct Case {
        const char* name;
        const char* canRate;
        int rateCounter, ratedCounter; // -1: absent
        bool rated;
        int level;
        bool prompt;
        int ratedAfter; // -1: absent
        int gameWinAds;
    };
    // The prompt needs rating allowed, no rated mark, a threshold above zero and a counter that
    // has reached it. With threshold 10, a counter of 10 prompts and restarts at 1, while 4 just
    // becomes 5. With rating off the counter is left alone, and once rated it still climbs from 10
    // to 11. The early level asks for no advertisement even though it shows no prompt.
    const Case cases[] = {
        {"rating off, early level", "NO", -1, -1, false, 0, false, -1, 0},
        {"rating off, third level", "NO", 10, 10, false, 2, false, 10, 1},
        {"tenth level end", "YES", 10, 10, false, 2, true, 1, 0},
        {"counting on", "YES", 10, 4, false, 2, false, 5, 1},
        {"fresh counter", "YES", -1, -1, false, 2, false, 1, 1},
        {"already rated", "YES", 10, 10, true, 2, false, 11, 1},
        {"threshold zero", "YES", 0, 3, false, 2, false, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().deleteAll();
        prefs().setString("canRate", c.canRate);
        // Negative table values leave the key unwritten, so the rows also cover a player who has
        // no counters stored yet.
        if (c.rateCounter >= 0) prefs().setInt("rateCounter", c.rateCounter);
        if (c.ratedCounter >= 0) prefs().setInt("ratedCounter", c.ratedCounter);
        if (c.rated) prefs().setString("rateUs", "true");
        openLevel(c.level);
        // The ads controller can outlive a level, so its request counts are cleared to keep each
        // row's numbers its own.
        AdsHandler::Instance->clearRequests();
        win();
        wait(0.55);
        EXPECT_EQ(end().rateOpened(), c.prompt);
        EXPECT_EQ(popup("RateUsPopup")->activeSelf(), c.prompt);
        EXPECT_EQ(prefs().getInt("ratedCounter", -1), c.ratedAfter);
        EXPECT_EQ(ads(AdsHandler::gameWinPlacement), c.gameWinAds);
        if (c.prompt) {
            // Later closes the prompt and only then asks for the advertisement.
            tap(popup("RateUsPopup/AnimationHolder/LaterButton"));
            EXPECT_FALSE(popup("RateUsPopup")->activeSelf());
            EXPECT_EQ(ads(AdsHandler::gameWinPlacement), 1);
        }
        // The handler is called directly because there is no visible button to tap. In the prompt
        // row the earlier tap has already closed the prompt, so this second call must not ask
        // again.
        end().LaterClicked(); // with no prompt showing: nothing
        // The prompt row expects 0 + 1 = 1, the one request made by its Later tap. The other rows
        // keep the 0 or 1 they had right after the win.
        EXPECT_EQ(ads(AdsHandler::gameWinPlacement), c.gameWinAds + (c.prompt ? 1 : 0));
    }
}

// The two buttons of the finished popup differ only in how they treat the "upgradeFrom" mark.
// HomeButton leads home and leaves the mark as it is. NextButton leads home and sets it the first
// time, then leads to "Splash" after its own delay on later uses.
TEST_F(LevelEndFixture, NextGoesHomeAndContinueGoesHomeOnlyTheFirstTime) {
    struct Case {
        const char* name;
        const char* button;
        bool continuedBefore;
        double delay;
        const char* scene;
    };
    const Case cases[] = {
        {"next level", "HomeButton", false, LevelEnd::leaveDelay, "Home"},
        {"next level after a continue", "HomeButton", true, LevelEnd::leaveDelay, "Home"},
        {"first continue ever", "NextButton", false, LevelEnd::leaveDelay, "Home"},
        {"later continue", "NextButton", true, LevelEnd::continueDelay, "Splash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().deleteAll();
        // Names the scene that going home leads to. "Home" is registered in the fixture's set-up,
        // so the change of scene can really happen.
        prefs().setString("Home_Save_Scene", "Home");
        if (c.continuedBefore) prefs().setString("upgradeFrom", "true");
        RunFlags::playLoadingDepartAtTheBegining = false;
        GameplayManager& gm = openLevel(0);
        win();
        // Lets the popup open before its button is tapped.
        wait(1.0);
        tap(popup(std::string("LevelFinishedPopup/AnimationHolder/") + c.button));
        // The lock is released and the loading cover shown with the tap itself, well before the
        // scene changes. The cover flag is set too, so that it is there for the scene that
        // follows.
        EXPECT_FALSE(GameplayManager::gameFinished);
        EXPECT_TRUE(gm.loadingHolder->activeSelf());
        EXPECT_TRUE(RunFlags::playLoadingDepartAtTheBegining);
        // The mark is expected if it was there beforehand or if this tap has just set it. Only the
        // first row ends without it.
        const bool continued = c.continuedBefore || std::string(c.button) == "NextButton";
        EXPECT_EQ(prefs().getString("upgradeFrom"), continued ? "true" : "");
        // Checks the delay from both sides: about 0.1 s before it ends the level is still open,
        // and a further 0.25 s carries the clock past it.
        wait(c.delay - 0.1);
        EXPECT_EQ(sceneName(), "Level");
        wait(0.25);
        EXPECT_EQ(sceneName(), c.scene);
    }
}

// The pause button does two separate things: it asks for the pause advertisement on every call,
// and it opens the popup and locks the board only if the board was free.
TEST_F(LevelEndFixture, PauseLocksAndAsksForItsAdEvenWhenLocked) {
    GameplayManager& gm = openLevel(0);
    tap(find("Canvas/TopBar/Pause"));
    EXPECT_EQ(ads(AdsHandler::pausePlacement), 1);
    EXPECT_TRUE(GameplayManager::gameFinished);
    EXPECT_TRUE(popup("PausePopup")->activeSelf());
    // Already locked: only the advertisement request.
    end().PauseGame();
    EXPECT_EQ(ads(AdsHandler::pausePlacement), 2);
    tap(popup("PausePopup/AnimationHolder/ResumeButton"));
    EXPECT_FALSE(GameplayManager::gameFinished);
    // The lock is gone as soon as Resume is tapped, but the popup needs some time to close, so its
    // visibility is checked only after a wait.
    wait(1.0);
    EXPECT_FALSE(popup("PausePopup")->activeSelf());
    // Unlocked again: the board takes words.
    spell("ate");
    // A board that was still locked would have ignored the word and left this list empty.
    EXPECT_EQ(finger().finishedWords.size(), 1u);
    (void)gm;
}

// Extra words go into an in-memory jar count first and reach the prefs only with a won level.
// Leaving through Home must therefore take this level's words out of the in-memory count, or they
// would be carried into the next level.
TEST_F(LevelEndFixture, HomeDropsTheAbandonedLevelsExtraWordsFromTheJar) {
    struct Case {
        const char* homeSaveScene; // null: none remembered
        const char* expectedScene; // "" : "Menu" is missing, so the level stays
    };
    // Home leads back to where the level was entered from, or to "Menu" when
    // nothing is remembered; this fixture has no "Menu".
    const Case cases[] = {{"Home", "Home"}, {"MainScene", "MainScene"}, {nullptr, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.homeSaveScene ? c.homeSaveScene : "none");
        prefs().deleteAll();
        prefs().setInt("BonusWordsRequired", 4);
        prefs().setInt("BonusWordsCollected", 2);
        if (c.homeSaveScene) prefs().setString("Home_Save_Scene", c.homeSaveScene);
        GameplayManager& gm = openLevel(1);
        spell("pots"); // an extra word
        // The count in memory is now 2 + 1 = 3, while the stored one is still 2. The checks after
        // the Home tap rely on that difference.
        EXPECT_EQ(GlobalVariables::bonusWordsCollected, 3);
        tap(find("Canvas/TopBar/Pause"));
        // Starts capturing before the tap, because the failed load of "Menu" is logged only once
        // the delay has run out.
        log::Capture cap;
        tap(popup("PausePopup/AnimationHolder/HomeButton"));
        // The word added on this level is taken off again, 3 - 1 = 2, and the level's own tally is
        // zeroed with it, so a second subtraction would find nothing to remove.
        EXPECT_EQ(GlobalVariables::bonusWordsCollected, 2);
        EXPECT_EQ(gm.bonusWordsCollecedOnThisLevel, 0);
        // The blocker is up at once, which keeps further taps from landing while the level waits
        // to leave.
        EXPECT_TRUE(gm.clicksBlocker->activeSelf());
        EXPECT_EQ(prefs().getInt("BonusWordsCollected"), 2) << "nothing written";
        wait(LevelEnd::homeDelay + 0.1);
        // An empty name marks the row whose target scene cannot be loaded. There the level must
        // stay open and the log must name the scene.
        if (*c.expectedScene) {
            EXPECT_EQ(sceneName(), c.expectedScene);
        } else {
            EXPECT_EQ(sceneName(), "Level");
            EXPECT_TRUE(cap.contains("Can't load scene"));
            EXPECT_TRUE(cap.contains("Menu"));
        }
    }
}

// One button drives both the sound and the music switch, so the two stored values must agree after
// each tap.
TEST_F(LevelEndFixture, SoundButtonFlipsBothSwitchesAndTheMarker) {
    openLevel(0);
    SceneObject* marker = find("Canvas/TopBar/SoundButton/SoundOff");
    ASSERT_NE(marker, nullptr);
    // With nothing stored the sound starts switched on, so the first tap must store 0 and the
    // second 1. The order of this list matters.
    for (int expected : {0, 1}) {
        tap(find("Canvas/TopBar/SoundButton"));
        // A fallback of -1 makes sure the tap really wrote the value, since a missing key would
        // otherwise pass for a switched-off 0.
        EXPECT_EQ(prefs().getInt("SoundOn", -1), expected);
        EXPECT_EQ(prefs().getInt("MusicOn", -1), expected);
        // Off: nothing heard, the button's own click included; on: the level's music again.
        EXPECT_EQ(engine.audio().audibleCount() > 0, expected == 1);
        EXPECT_EQ(marker->activeSelf(), expected == 0);
    }
}

// Separates the payment from its animation. The balance is stored in full in the frame of the win,
// and the popup afterwards only plays the change from the old balance to the new one.
TEST_F(LevelEndFixture, RewardPaysInTheFrameOfTheWinThenFliesToTheCounters) {
    struct Case {
        bool secondary;
        int keys;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.secondary ? "secondary game" : "story");
        prefs().deleteAll();
        prefs().setString("FromLevelScreen", c.secondary ? "true" : "false");
        prefs().setInt("CoinsCount", 40);
        openLevel(0);
        win();
        // Stored with the progress before another frame runs: a process
        // killed now keeps the reward of the level it keeps as won.
        EXPECT_EQ(prefs().getInt("CoinsCount"), 55);
        // Only the story pays a key. Both games pay the same coins, 40 + 15 = 55.
        EXPECT_EQ(prefs().getInt("KeyCount", 0), c.keys);
        EXPECT_EQ(prefs().getInt(c.secondary ? "secondgameprogress" : "LastUnlockedLevel"), 1);
        wait(0.55);
        auto* ca = popup("LevelFinishedPopup")->getComponent<CollectionAnimation>();
        EXPECT_EQ(text("Canvas/PopUps/LevelFinishedPopup/AnimationHolder/Wallet/CoinsCurrent"), "40")
            << "the show counts from the old balance";
        // Once the popup has finished opening, no coin may have landed yet and the stored balance
        // must not have moved again.
        wait(LevelEndPopup::openSeconds);
        EXPECT_EQ(prefs().getInt("CoinsCount"), 55);
        EXPECT_EQ(prefs().getInt("KeyCount", 0), c.keys);
        EXPECT_EQ(ca->landedCount(), 0);
        wait(3.0);
        // Every flying coin and key must have arrived. The story expects one landing more than the
        // secondary game because of its key.
        EXPECT_EQ(ca->landedCount(), CollectionAnimation::coinCount + c.keys);
        // Hides the fixture's function of the same name inside this loop and takes paths relative
        // to the popup's AnimationHolder.
        auto text = [&](const char* p) {
            return popup(std::string("LevelFinishedPopup/AnimationHolder/") + p)->getComponent<Text>()->text;
        };
        EXPECT_EQ(text("Wallet/CoinsCurrent"), "55");
        // What is still to be gained runs down to zero while the wallet runs up from 40 to 55.
        EXPECT_EQ(text("Reward/CoinsGained"), "0");
        EXPECT_EQ(text("Reward/KeyGained"), "0");
        EXPECT_EQ(prefs().getInt("CoinsCount"), 55) << "paid once";
    }
}

// Runs one jar through three stages in a single level: partly filled, then claimed twice with
// rising demands, then refused while another popup holds the lock.
TEST_F(LevelEndFixture, JarShowsItsFillAndEachClaimNeedsMoreAndPaysMore) {
    prefs().setInt("BonusWordsRequired", 4);
    prefs().setInt("BonusWordsCollected", 2);
    prefs().setInt("BonusCoinsAmount", 5);
    prefs().setInt("CoinsCount", 100);
    GameplayManager& gm = openLevel(0);
    LevelEndJar& jar = *LevelEndJar::of(gm);
    SceneObject* p = popup("ExtraWordsPopup");
    auto part = [&](const char* path) { return p->find(path); };
    auto progress = [&] { return part(LevelEndJar::progressTextPath)->getComponent<Text>()->text; };
    auto fillAmount = [&] {
        return part(LevelEndJar::progressSpritePath)->getComponent<Image>()->fillAmount();
    };
    // The lock must be free right after the tap, and the wait then lets the popup finish closing.
    // Each stage ends with this, since the jar does not open on a locked board.
    auto close = [&] {
        tap(p->find("AnimationHolder/Background/BtnClose"));
        EXPECT_FALSE(GameplayManager::gameFinished);
        wait(1.0);
    };

    jar.ExtraButtonClicked();
    wait(0.5); // opened
    EXPECT_TRUE(GameplayManager::gameFinished);
    EXPECT_TRUE(p->activeSelf());
    EXPECT_FALSE(part(LevelEndJar::claimPath)->activeSelf());
    EXPECT_EQ(progress(), "2/4");
    // Two words out of the four required fill half of the jar, which matches the "2/4" text.
    EXPECT_FLOAT_EQ(fillAmount(), 0.5f);
    close();

    struct Claim {
        int collected, pays, requiredAfter, coinsAfter;
    };
    // Each claim raises the requirement by 2 and the next payment by 5. The first takes 4 words
    // and pays 5, so 100 becomes 105 and 6 words are needed. The second pays 10, so 105 becomes
    // 115 and 8 are needed.
    const Claim claims[] = {{4, 5, 6, 105}, {6, 10, 8, 115}};
    // The prefs are not reset between these rows. The second row starts from what the first claim
    // stored, so their order must be kept.
    for (const Claim& c : claims) {
        SCOPED_TRACE(c.pays);
        // Fills the jar directly instead of spelling words. The popup takes the count when it
        // opens, so this has to come before the button.
        GlobalVariables::bonusWordsCollected = c.collected;
        jar.ExtraButtonClicked();
        wait(0.5);
        // A full jar offers the claim button in place of the progress text. After the claim the
        // two swap back.
        EXPECT_TRUE(part(LevelEndJar::claimPath)->activeSelf());
        EXPECT_FALSE(part(LevelEndJar::progressTextPath)->activeSelf());
        EXPECT_FLOAT_EQ(fillAmount(), 1.0f);
        tap(part(LevelEndJar::claimPath));
        EXPECT_EQ(prefs().getInt("CoinsCount"), c.coinsAfter);
        EXPECT_EQ(gm.coinsText->text, std::to_string(c.coinsAfter));
        EXPECT_EQ(part(LevelEndJar::addCoinsTextPath)->getComponent<Text>()->text,
                  "+" + std::to_string(c.pays));
        EXPECT_EQ(part(LevelEndJar::addCoinsPath)->getComponent<Animator>()->currentStateName(),
                  "AddCoinsAnimation");
        // The -1 fallback proves that the emptied jar was stored, not merely reset in memory.
        EXPECT_EQ(prefs().getInt("BonusWordsCollected", -1), 0);
        EXPECT_EQ(prefs().getInt("BonusWordsRequired"), c.requiredAfter);
        EXPECT_EQ(prefs().getInt("BonusCoinsAmount"), c.pays + 5);
        EXPECT_FALSE(part(LevelEndJar::claimPath)->activeSelf());
        EXPECT_EQ(progress(), "0/" + std::to_string(c.requiredAfter));
        EXPECT_FLOAT_EQ(fillAmount(), 0.0f);
        // A second press on a button that is gone pays nothing.
        jar.ClaimBonus();
        EXPECT_EQ(prefs().getInt("CoinsCount"), c.coinsAfter);
        close();
    }

    // Locked by another popup: the jar stays shut.
    end().PauseGame();
    jar.ExtraButtonClicked();
    EXPECT_FALSE(p->activeSelf());
}

// Two things follow from the number of levels won: which aid buttons are visible, and which single
// tutorial is on show. The tutorials already seen affect only the second.
TEST_F(LevelEndFixture, TutorialScheduleUnlocksAidsOneTutorialAtATime) {
    struct Case {
        const char* name;
        int wordMatchLevel, secondProgress;
        bool secondary;
        std::array<bool, 4> seen;  // Tut1Shown..Tut4Shown
        std::array<bool, 4> shown; // Shuffle, Hints, HandPick, ExtraWords
        const char* message;       // "" : no overlay
        int arrow;                 // 1..4, 0: none
        int i;
    };
    const char* mix = "Mix Unlocked. Tap on Mix Button to Shuffle the Letters";
    const char* hint = "Hint Unlocked. Tap on Hint Button to Get a Hint for Remaining Words";
    const char* pick = "Pick Unlocked. Tap on Pick Button to View any of the Letters From Remaining Words";
    const char* jar = "Jar Unlocked. Tap on Jar Button to view And collect Reward";
    const std::array<bool, 4> none{}, all{true, true, true, true};
    // Tutorials come in the order mix, hint, pick, jar, and the first one that is unlocked and
    // unseen wins. Their arrows are numbered differently: 3, 2, 4, 1. The secondary game goes by
    // its own progress, where 4 levels unlock everything except the pick button.
    const Case cases[] = {
        {"new player", 0, 0, false, none, {false, false, false, false}, "", 0, 0},
        {"after two levels", 2, 0, false, none, {true, false, false, false}, mix, 3, 3},
        {"eight levels, none seen: the first only", 8, 0, false, none, {true, true, true, true}, mix, 3, 3},
        {"eight levels, mix seen", 8, 0, false, {true, false, false, false}, all, hint, 2, 2},
        {"eight levels, mix and hint seen", 8, 0, false, {true, true, false, false}, all, pick, 4, 4},
        {"eight levels, only the jar left", 8, 0, false, {true, true, true, false}, all, jar, 1, 1},
        {"eight levels, all seen", 8, 0, false, all, all, "", 0, 0},
        {"secondary game", 0, 4, true, {true, false, false, false}, {true, true, false, true}, hint, 2, 2},
    };
    const char* keys[] = {"Tut1Shown", "Tut2Shown", "Tut3Shown", "Tut4Shown"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().deleteAll();
        prefs().setInt("word_match_level", c.wordMatchLevel);
        // Both progress counters are written in every row, so a level that read the wrong game's
        // counter would show the wrong buttons.
        prefs().setInt("secondgameprogress", c.secondProgress);
        prefs().setString("FromLevelScreen", c.secondary ? "true" : "false");
        prefs().setInt("HintsCount", 0);
        for (int n = 0; n < 4; ++n)
            if (c.seen[size_t(n)]) prefs().setString(keys[n], "true");
        GameplayManager& gm = openLevel(0);
        // Follows the order of the shown column. The arrow table below uses another order, so the
        // two arrays cannot share an index.
        const Ref<SceneObject>* buttons[] = {&gm.Shuffle, &gm.Hints, &gm.HandPick, &gm.ExtraWords};
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ((*buttons[n])->activeSelf(), c.shown[size_t(n)]) << n;
        // TutArrow1..4 belong to the jar, hint, mix and pick buttons.
        const Ref<SceneObject>* arrowButton[] = {&gm.ExtraWords, &gm.Hints, &gm.Shuffle, &gm.HandPick};
        LevelEndTutorials& tut = *LevelEndTutorials::of(gm);
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(tut.TutArrows[size_t(n)]->activeInHierarchy(), c.arrow == n + 1) << "arrow " << n + 1;
        // An empty message marks a row without a tutorial, so looking at its first character is
        // enough.
        const bool overlay = *c.message != 0;
        EXPECT_EQ(find("Canvas/TutBlack")->activeSelf(), overlay);
        EXPECT_EQ(find("Canvas/TutBox")->activeSelf(), overlay);
        EXPECT_EQ(gm.i, c.i);
        // The checks below index the arrow tables with c.arrow - 1, which would be out of range
        // for rows whose arrow is 0.
        if (!overlay) continue;
        EXPECT_EQ(find("Canvas/TutBox/TutText")->getComponent<Text>()->text, c.message);
        // The arrow sits on the button the message names, right above it.
        SceneObject& button = **arrowButton[size_t(c.arrow - 1)];
        const std::string label = button.find("Label")->getComponent<Text>()->text;
        // Ties the wording to the scene: the button's visible label must be the very word the
        // message tells the player to tap.
        EXPECT_NE(std::string(c.message).find("Tap on " + label + " Button"), std::string::npos) << label;
        const Rect b = button.rectTransform()->worldRect();
        const Rect a = tut.TutArrows[size_t(c.arrow - 1)]->rectTransform()->worldRect();
        EXPECT_NEAR(a.x + a.w / 2, b.x + b.w / 2, 0.5f);
        // Together with the next line this bounds the arrow's height. For a button at y 100 that
        // is 60 high, the arrow's y may lie from 130 to 180.
        EXPECT_GE(a.y, b.y + b.h / 2);
        EXPECT_LE(a.y, b.y + b.h + 20);
    }
}

TEST_F(LevelEndFixture, HintTutorialTopsHintsUpOnlyTheFirstTimeItShows) {
    // Four won levels with the mix tutorial seen make the hint tutorial the next one due.
    prefs().setInt("word_match_level", 4);
    prefs().setString("Tut1Shown", "true");
    prefs().setInt("HintsCount", 0);
    openLevel(0);
    EXPECT_EQ(find("Canvas/TutBox/TutText")->getComponent<Text>()->text.substr(0, 4), "Hint");
    EXPECT_EQ(prefs().getInt("HintsCount"), 3);
    // Left without using a hint: the message comes back, the free hints do not.
    prefs().setInt("HintsCount", 0);
    // The prefs are kept on purpose between the two openings. Showing the message does not mark it
    // as seen, so it is due again, while the free hints must have been remembered as given.
    openLevel(0);
    EXPECT_TRUE(find("Canvas/TutBox")->activeSelf());
    EXPECT_EQ(prefs().getInt("HintsCount"), 0);
}

// Using any aid ends the tutorial on show and also marks that aid's own tutorial as seen. No
// second message follows in the same level; the next one appears when a level is opened again.
TEST_F(LevelEndFixture, EachAidMarksItsOwnTutorialSeenAndTheNextWaitsForTheNextLevel) {
    struct Case {
        const char* name;
        const char* tapped;            // a path under the canvas
        std::array<bool, 4> seenAfter; // Tut1Shown..Tut4Shown
        int nextArrow;                 // the arrow the next level start shows
    };
    // Eight levels in, nothing seen: the mix tutorial is on show.
    const Case cases[] = {
        {"mix", "Aids/Shuffle", {true, false, false, false}, 2},
        {"hint", "Aids/Hints", {true, true, false, false}, 4},
        {"pick", "Aids/HandPick", {true, false, true, false}, 2},
        {"jar", "Aids/ExtraWords", {true, false, false, true}, 2},
        {"dismissed", "TutBox/OkButton", {true, false, false, false}, 2},
    };
    const char* keys[] = {"Tut1Shown", "Tut2Shown", "Tut3Shown", "Tut4Shown"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().deleteAll();
        prefs().setInt("word_match_level", 8);
        GameplayManager& gm = openLevel(0);
        // Stops the test if no tutorial is open, since the checks after the tap would then pass
        // without proving anything.
        ASSERT_TRUE(find("Canvas/TutBox")->activeSelf());
        tap(find(std::string("Canvas/") + c.tapped));
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(prefs().getString(keys[n]) == "true", c.seenAfter[size_t(n)]) << keys[n];
        EXPECT_FALSE(find("Canvas/TutBlack")->activeSelf());
        EXPECT_FALSE(find("Canvas/TutBox")->activeSelf());
        for (const Ref<SceneObject>& arrow : LevelEndTutorials::of(gm)->TutArrows)
            EXPECT_FALSE(arrow->activeSelf()) << arrow->name() << " outlives its message";
        wait(1.5); // a shuffle holds the input for a second
        // The prefs are left alone here, so this start reads the marks that the tap has just
        // written.
        GameplayManager& next = openLevel(0);
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(LevelEndTutorials::of(next)->TutArrows[size_t(n)]->activeSelf(), c.nextArrow == n + 1)
                << "arrow " << n + 1;
    }
}

// The definition card is reached by tapping a row of the word list, and it opens only for words
// already found. While open it holds the same lock as the other popups.
TEST_F(LevelEndFixture, TappingAFoundWordShowsWhatItMeans) {
    std::filesystem::create_directories(contentDir / "words");
    // Each line covers a case of the parser: the carriage return must not end up in the text, a
    // line without tabs is skipped, and the two rows for "eat" are joined in file order. The file
    // is written before the level opens so that the table can be found.
    std::ofstream(contentDir / "words" / "definitions.tsv") << "ate\tverb\ttook food\r\n"
                                                               "a line without tabs\n"
                                                               "eat\tverb\ttake in food\n"
                                                               "eat\tverb\tuse up\n";
    GameplayManager& gm = openLevel(0);
    // Looks the row up by its word, not by position, and gives null for a word that is not a
    // target of this level.
    auto rowOf = [&](const std::string& w) -> SceneObject* {
        for (SceneObject* r : gm.wordRows())
            if (r->getComponent<TargetWord>()->word == w) return r;
        return nullptr;
    };
    SceneObject* p = popup("DefinitionPopup");
    auto text = [&](const char* path) { return p->find(path)->getComponent<Text>()->text; };

    tap(rowOf("ate"));
    EXPECT_FALSE(p->activeSelf()) << "a hidden word gives nothing away";
    EXPECT_FALSE(GameplayManager::gameFinished);

    struct Case {
        const char* word;
        const char* shown;
        const char* definition;
    };
    const Case cases[] = {{"ate", "ATE", "verb: took food"},
                          {"eat", "EAT", "verb: take in food\nverb: use up"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        spell(c.word);
        // Lets the spelled word settle into its row before the row is tapped.
        wait(1.0);
        tap(rowOf(c.word));
        EXPECT_TRUE(p->activeSelf());
        EXPECT_TRUE(GameplayManager::gameFinished);
        // The card shows the word in capitals, although the table and the target list hold it in
        // lower case.
        EXPECT_EQ(text("AnimationHolder/Word"), c.shown);
        EXPECT_EQ(text("AnimationHolder/Definition"), c.definition);
        wait(0.5);
        tap(p->find("AnimationHolder/CloseButton"));
        EXPECT_FALSE(GameplayManager::gameFinished);
        wait(1.0);
        EXPECT_FALSE(p->activeSelf());
    }
    // A word without a row in the table gets this fixed sentence, not an empty card.
    EXPECT_EQ(gm.object().getComponent<LevelEndDefinition>()->definitionOf("tea"),
              "No definition for this word yet.");
}

// In the browser the definitions come after the first frame: a card opened
// before they are there says so without an error, and shows the senses as
// soon as the table arrives, while it is still open.
struct LateDefinitionsFixture : LevelEndFixture {
    // Done in the constructor so that the list is in place before SetUp runs. It names the table
    // as a resource that is still to come.
    LateDefinitionsFixture() { std::ofstream(contentDir / "late.txt") << "words/definitions.tsv\n"; }
};

TEST_F(LateDefinitionsFixture, ACardOpenedBeforeTheTableArrivesShowsItWhenItComes) {
    GameplayManager& gm = openLevel(0);
    SceneObject* row = nullptr;
    for (SceneObject* r : gm.wordRows())
        if (r->getComponent<TargetWord>()->word == "ate") row = r;
    // Stops here if "ate" is not a target, because the tap below needs a valid row.
    ASSERT_NE(row, nullptr);
    SceneObject* p = popup("DefinitionPopup");
    auto definition = [&] { return p->find("AnimationHolder/Definition")->getComponent<Text>()->text; };
    // Opened before the word is spelled, so any complaint about the table logged from here until
    // the card is open would be counted.
    log::Capture cap;
    spell("ate");
    wait(1.0);
    tap(row);
    ASSERT_TRUE(p->activeSelf());
    EXPECT_EQ(definition(), "No definition for this word yet.");
    wait(0.5);
    // A table that is merely late is not an error, so no logged line may mention it.
    EXPECT_EQ(cap.count("definitions"), 0) << cap.all();

    std::filesystem::create_directories(contentDir / "words");
    std::ofstream(contentDir / "words" / "definitions.tsv") << "ate\tverb\ttook food\n";
    // The file has to exist before its arrival is announced, since the announcement is what makes
    // the open card look again.
    engine.context().resources->noteArrived("words/definitions.tsv");
    wait(0.1);
    EXPECT_TRUE(p->activeSelf());
    // The text changed without a second tap, so the card that was already open refreshed itself.
    EXPECT_EQ(definition(), "verb: took food");
}

// The very last level of the catalogue (world 1, level 0 here) pays once; the
// player is then told there is no next level, and playing it again is a
// replay that pays nothing.
TEST_F(LevelEndFixture, TheLastLevelPaysOnceThenSaysAllLevelsAreWon) {
    // World 1 has a single level, so opening its level 0 puts the player on the last level of all.
    prefs().setInt("LastUnlockedWorld", 1);
    prefs().setInt("CoinsCount", 100);
    openLevel(0);
    EXPECT_FALSE(GameplayManager::gameplayManager->replay);
    win();
    // The usual reward, 100 + 15 = 115, together with one key and a star for each of the two
    // target words. The replays below must leave all three figures unchanged.
    EXPECT_EQ(prefs().getInt("CoinsCount"), 115);
    EXPECT_EQ(prefs().getInt("KeyCount"), 1);
    EXPECT_EQ(prefs().getInt("Stars"), 2);
    EXPECT_EQ(prefs().getString("AllLevelsWon"), "true");
    wait(3.0);
    tap(popup("LevelFinishedPopup/AnimationHolder/NextButton"));
    // The first tap already starts closing the finished popup. The second must neither leave the
    // level nor disturb the popup that follows.
    tap(popup("LevelFinishedPopup/AnimationHolder/NextButton")); // a double tap
    wait(1.5);
    EXPECT_EQ(sceneName(), "Level") << "no next level to go to";
    EXPECT_FALSE(popup("LevelFinishedPopup")->activeSelf());
    ASSERT_TRUE(popup("AllLevelsWonPopup")->activeSelf());
    EXPECT_EQ(text("Canvas/PopUps/AllLevelsWonPopup/AnimationHolder/Header"), "All Levels Won!");

    // Two rounds, because a replay must go on being recognised and must not open the way to
    // payment for the next one. The prefs are kept, so each round starts with every level won.
    for (int replay = 1; replay <= 2; ++replay) {
        SCOPED_TRACE("replay " + std::to_string(replay));
        openLevel(0);
        EXPECT_TRUE(GameplayManager::gameplayManager->replay);
        win();
        wait(3.0);
        EXPECT_EQ(prefs().getInt("CoinsCount"), 115);
        EXPECT_EQ(prefs().getInt("KeyCount"), 1);
        EXPECT_EQ(prefs().getInt("Stars"), 2);
        // The note stands where the reward would be, so the player can see why nothing was
        // counted.
        EXPECT_TRUE(popup("LevelFinishedPopup/AnimationHolder/Reward/ReplayNote")->activeInHierarchy());
        tap(popup("LevelFinishedPopup/AnimationHolder/NextButton"));
        wait(1.5);
        EXPECT_TRUE(popup("AllLevelsWonPopup")->activeSelf());
    }
    // Its ways on: the selection screen to replay levels, or the rooms.
    tap(popup("AllLevelsWonPopup/AnimationHolder/ReplayLevelsButton"));
    wait(1.5);
    EXPECT_EQ(sceneName(), "MainScene");
}

// A replayed level pays nothing at all, its bonus letters neither; the
// level's first win pays both. Level 3 is a bonus level.
TEST_F(LevelEndFixture, AReplayPaysNeitherItsRewardNorItsBonusLetters) {
    struct Case {
        const char* name;
        bool replay;
    };
    for (const Case& c : {Case{"first win", false}, Case{"replay from the selection", true}}) {
        SCOPED_TRACE(c.name);
        prefs().deleteAll();
        prefs().setInt("CoinsCount", 100);
        // Progress is put in world 1 so that level 3 of world 0 already lies behind the player.
        // The selection is filled in first and then marked as the way the level was started.
        if (c.replay) {
            prefs().setInt("LastUnlockedWorld", 1);
            LevelsParser::selectedPack = 0;
            LevelsParser::selectedWorld = 0;
            LevelsParser::selectedLevel = 3;
            LevelsParser::markStartedFromSelection();
        }
        GameplayManager& gm = openLevel(c.replay ? 0 : 3);
        // Confirms that both routes reached the same level. In the replay row the index passed
        // above is 0, so the selection must have taken precedence over it.
        ASSERT_EQ(gm.targetWords, (std::vector<std::string>{"car", "arc"}));
        // Counted before the level is played, while the letters are still on the board. The
        // payment check below needs the original number.
        const int bonusLetters = int(gm.bonusLetters.size());
        ASSERT_GT(bonusLetters, 0);
        wait(2.2); // the bonus level's extra letter flies in first
        win();
        wait(4.0);
        // A first win pays 15 for the level and one coin for each bonus letter, so two letters
        // would give 100 + 15 + 2 = 117. A replay leaves the 100 untouched.
        EXPECT_EQ(prefs().getInt("CoinsCount"), c.replay ? 100 : 115 + bonusLetters);
        EXPECT_EQ(prefs().getInt("KeyCount"), c.replay ? 0 : 1);
        EXPECT_EQ(popupCoins(), std::to_string(prefs().getInt("CoinsCount")));
    }
}

// Every coin counter on screen shows the same number at every frame: while
// the reward counts in, and when the rate prompt pays its coins with its show
// (which plays on the level screen, the shop being closed).
TEST_F(LevelEndFixture, EveryCoinCounterAgreesThroughTheRewardAndTheRatingShow) {
    // Counter and threshold are equal, so this level's end brings up the rate prompt.
    prefs().setInt("rateCounter", 10);
    prefs().setInt("ratedCounter", 10);
    prefs().setInt("CoinsCount", 40);
    openLevel(2);
    // Written after the start-up's remote settings, which say no offline.
    prefs().setString("canRate", "YES");
    win();
    std::set<std::string> seen;
    for (int f = 0; f < 160; ++f) {
        frames(1);
        // The popup's wallet is compared only while it is visible; before that only the top bar is
        // on screen.
        if (popup("LevelFinishedPopup")->activeInHierarchy()) {
            // An assertion instead of an expectation, so the first differing frame ends the test
            // and does not repeat the failure for every later frame.
            ASSERT_EQ(topBarCoins(), popupCoins()) << "frame " << f;
            seen.insert(topBarCoins());
        }
    }
    // A counter that jumped straight to the new balance would show only two values. Going from 40
    // to at least 55 one by one passes through 16 or more.
    EXPECT_GT(seen.size(), 5u) << "the counters count up together";
    const int paid = prefs().getInt("CoinsCount"); // 55 and the grid's bonus letters
    EXPECT_EQ(topBarCoins(), std::to_string(paid));
    ASSERT_TRUE(popup("RateUsPopup")->activeInHierarchy());
    tap(popup("RateUsPopup/AnimationHolder/RateButton"));
    // The rating's 200 coins are stored with the tap, before their show has played.
    EXPECT_EQ(prefs().getInt("CoinsCount"), paid + 200);
    SceneObject* show = popup("AddCoinsAnimationHolder");
    EXPECT_TRUE(show->activeInHierarchy()) << "the rating's show plays";
    EXPECT_EQ(text("Canvas/PopUps/AddCoinsAnimationHolder/AnimationHolder/CoinsHolder/CoinsNumberTextShop"),
              "200");
    for (int f = 0; f < 60; ++f) {
        frames(1);
        ASSERT_EQ(topBarCoins(), popupCoins()) << "frame " << f;
    }
    EXPECT_EQ(topBarCoins(), std::to_string(paid + 200));
    wait(ShopManager::showSeconds);
    EXPECT_FALSE(show->activeInHierarchy());
}

// What the popup counts comes from the economy, whatever it says.
TEST_F(LevelEndFixture, TheRewardShowCountsTheEconomysReward) {
    struct Case {
        int coins, keys;
    };
    // The economy is shared by the whole process, so the original is kept here and put back after
    // the loop. Without that, later tests would run with the last row's reward.
    const Economy shipped = Economy::current();
    for (const Case& c : {Case{20, 2}, Case{15, 1}, Case{7, 0}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.keys) + " keys");
        // Starts from the shipped values, so only the two reward fields differ from what the other
        // tests use.
        Economy e = shipped;
        e.levelRewardCoins = c.coins;
        e.levelRewardKeys = c.keys;
        // Installed before the level opens, so the payment and the popup both work from the same
        // figures.
        Economy::install(e);
        prefs().deleteAll();
        prefs().setInt("CoinsCount", 100);
        prefs().setInt("KeyCount", 3);
        openLevel(0);
        win();
        EXPECT_EQ(prefs().getInt("CoinsCount"), 100 + c.coins);
        EXPECT_EQ(prefs().getInt("KeyCount"), 3 + c.keys);
        wait(0.55);
        const std::string reward = "Canvas/PopUps/LevelFinishedPopup/AnimationHolder/Reward/";
        // Read before the coins start flying, when the popup still shows the whole reward. In the
        // last row the key text must read "0" from the start.
        EXPECT_EQ(text(reward + "CoinsGained"), std::to_string(c.coins));
        EXPECT_EQ(text(reward + "KeyGained"), std::to_string(c.keys));
        wait(3.0);
        EXPECT_EQ(text(reward + "CoinsGained"), "0");
        EXPECT_EQ(text(reward + "KeyGained"), "0");
        EXPECT_EQ(popupCoins(), std::to_string(100 + c.coins));
        EXPECT_EQ(text("Canvas/PopUps/LevelFinishedPopup/AnimationHolder/Wallet/KeysCurrent"),
                  std::to_string(3 + c.keys));
    }
    Economy::install(shipped);
}

// The shop sells keys for coins: each tap buys one key and is charged once;
// too few coins buy nothing, and a closing shop takes no taps.
TEST_F(LevelEndFixture, TheShopSellsOneKeyPerTap) {
    // Read from the economy, so the rows stay right if the price changes.
    const int price = Economy::current().keyPriceCoins;
    struct Case {
        const char* name;
        int coins;
        int taps;
        bool closeFirst;
        int keysAfter;
    };
    // With 2 * price + 5 coins two taps buy two keys and leave 5. With price + 5 the first tap
    // leaves 5, which is too little for the second. One coin short buys nothing.
    const Case cases[] = {
        {"one tap", price, 1, false, 1},
        {"a double tap with coins for two", 2 * price + 5, 2, false, 2},
        {"a double tap with coins for one", price + 5, 2, false, 1},
        {"too few coins", price - 1, 1, false, 0},
        {"a tap on the closing shop", 2 * price, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().deleteAll();
        prefs().setInt("CoinsCount", c.coins);
        openLevel(0);
        end().OpenShop();
        wait(0.6);
        SceneObject* buy = popup("ShopMenu/AnimationHolder/BuyKeyButton");
        ASSERT_TRUE(buy && buy->activeInHierarchy());
        // The buy button is still in the scene while the shop closes, so the tap that follows can
        // reach it and must be ignored.
        if (c.closeFirst) tap(popup("ShopMenu/AnimationHolder/BackButton"));
        for (int t = 0; t < c.taps; ++t)
            tap(buy);
        EXPECT_EQ(prefs().getInt("KeyCount"), c.keysAfter);
        // The charge is worked out from the keys received, so a tap that took coins without giving
        // a key, or gave one for free, fails here.
        EXPECT_EQ(prefs().getInt("CoinsCount"), c.coins - c.keysAfter * price);
        EXPECT_EQ(text("Canvas/PopUps/ShopMenu/AnimationHolder/BuyKeyButton/KeysHeld/Count"),
                  std::to_string(c.keysAfter));
        end().CloseShop();
        wait(0.6);
    }
}
