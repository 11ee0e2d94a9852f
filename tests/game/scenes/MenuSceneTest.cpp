// The home screen "Menu" built by its real scene builder, driven through the
// real pointer input: the first-start flow, the opening story's timing, the
// main menu and the location map, the entry into a location.
#include "game/scenes/MenuScene.h"
#include "engine/anim/Animator.h"
#include "engine/app/Engine.h"
#include "engine/app/ScriptUiQuery.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/BannerSettings.h"
#include "game/ads/BannerState.h"
#include "game/core/Economy.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/Async_load_scene.h"
#include "game/shell/CounterText.h"
#include "game/story/LevelSelection.h"
#include "game/story/Menu_Animations_UI.h"
#include "game/story/Story_at_start.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The two path prefixes end in a slash, so a test appends an object's name directly, as in kMap +
// "Location2/EnterButton". The paths start at the scene's root, not at the canvas.
constexpr const char* kMap = "Canvas/LocationMap/ScrollView/Viewport/Content/";
constexpr const char* kPopups = "Canvas/PopUps/";

// SetUp registers the scene but does not open it, so a test can first write the stored values the
// scene is to find. The usual order is preferences, then open(), then openMap() or tap().
struct MenuFixture : wn::test::HeadlessEngineTest {
    MenuFixture() : HeadlessEngineTest(config()) {}

    static wn::EngineConfig config() { return wn::test::headlessConfig(5, 270, 480, false); }
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the registration would go on with an engine that may not have started.
        if (HasFatalFailure()) return;
        engine.scenes().registerScene(MenuScene::kName, MenuScene::build);
    }
    wn::PreferenceStore& prefs() { return engine.prefs(); }
    // A later start: consent given already.
    void consented() { prefs().setString("story_at_game_start", "ss"); }
    // It may be called several times in one test: the scene is built anew while the preferences
    // stay, which is how a later start is imitated. A failed ASSERT here leaves this helper, not
    // the calling test.
    void open() {
        std::string why;
        ASSERT_TRUE(engine.scenes().loadSceneNow(MenuScene::kName, &why)) << why;
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.step(1.0 / 60.0);
    }
    void seconds(double s) {
        double start = engine.context().time.time;
        // The small allowance keeps rounding in the summed sixtieths from costing an extra frame:
        // seconds(0.5) should be 30 steps, even if the sum ends a hair under 0.5.
        while (engine.context().time.time - start < s - 1e-9)
            engine.step(1.0 / 60.0);
    }
    std::string sceneName() { return engine.scenes().activeScene()->name(); }
    wn::SceneObject* at(const std::string& path) { return engine.scenes().activeScene()->findPath(path); }
    // A path that doesn't exist counts as not shown, so EXPECT_FALSE(shown(...)) also passes on a
    // misspelt path. The tests mostly pair it with a check that the same path is shown at another
    // moment.
    bool shown(const std::string& path) {
        wn::SceneObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    // What a player needs of a button: seen, and the first thing a finger at it touches.
    bool tappable(const std::string& path) {
        wn::SceneObject* o = at(path);
        wn::ScriptUiQuery q(engine.scenes(), engine.ui(),
                            {float(engine.context().screenWidth), float(engine.context().screenHeight)});
        return o && q.tappable(*o);
    }
    // A tap goes through the pointer at a screen point, not to the object itself, so whatever lies
    // on top there receives it. The object must be active, but being tappable is not checked. Each
    // tap takes two frames, about 0.033 s, which the timing tests have to allow for.
    void tap(const std::string& path) {
        wn::SceneObject* o = at(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        wn::Vec2 p;
        // The point is worked out once, so the release lands where the press did even if the
        // object moves or scales in between.
        ASSERT_TRUE(engine.ui().objectScreenCenter(*o, p)) << path;
        engine.input().pointerDownAt(p);
        // A frame runs between press and release so that the interface sees them as two separate
        // changes.
        frames(1);
        engine.input().pointerUpAt(p);
        frames(1);
    }
    // This and map() follow the pointers unchecked, so they need an open home scene. The
    // references belong to the scene active at the call, so fetch them again after another open().
    Menu_Animations_UI& menu() { return *at("Canvas/MainMenu")->getComponent<Menu_Animations_UI>(); }
    LevelSelection& map() { return *at("Canvas/LocationMap")->getComponent<LevelSelection>(); }
    std::string text(const std::string& path) { return at(path)->getComponent<wn::Text>()->text; }
    // Reads the picture button's own flag, not its visibility, so it gives an answer while the map
    // is still closed. Location numbers start at 1.
    bool interactable(int location) {
        return at(std::string(kMap) + "Location" + std::to_string(location) + "/Art/Picture")
            ->getComponent<wn::Button>()
            ->interactable;
    }
    // Opens the map and closes its first-visit popup.
    void openMap() {
        tap("Canvas/MainMenu/PlayButton");
        frames(2);
        // The popup comes up only on a first visit; tests that store "savedDate" as "true"
        // beforehand skip this branch. The half second lets the popup finish closing before the
        // caller taps anything beneath it.
        if (shown(std::string(kPopups) + "InitialTutPopup")) {
            tap(std::string(kPopups) + "InitialTutPopup/AnimationHolder/OkButton");
            seconds(0.5);
        }
    }
};

std::string page(int n) {
    return "Canvas/StoryAtStart/Page" + std::to_string(n);
}

TEST_F(MenuFixture, TheHomeScreenIsTheFirstSceneOfTheBuild) {
    // A second engine is used because the fixture's own already has the home scene registered by
    // SetUp, so finding it at index 0 there would say nothing about registerGameScenes.
    wn::Engine e(config());
    std::string why;
    ASSERT_TRUE(e.init(&why)) << why;
    registerGameScenes(e);
    EXPECT_EQ(e.scenes().sceneNameAt(0), "Menu");
    EXPECT_EQ(firstSceneName(), "Menu");
    EXPECT_TRUE(e.scenes().hasScene("Loading"));
    e.shutdown();
}

TEST_F(MenuFixture, FirstStartAsksConsentThenPlaysTheStoryLaterStartsGoStraightToTheMenu) {
    open();
    EXPECT_TRUE(shown(std::string(kPopups) + "PrivacyPopup"));
    EXPECT_FALSE(shown("Canvas/StoryAtStart"));
    tap(std::string(kPopups) + "PrivacyPopup/AnimationHolder/AcceptButton");
    // Accepting stores the same value that consented() writes, which is what lets the other tests
    // skip the consent popup.
    EXPECT_EQ(prefs().getString("story_at_game_start"), "ss");
    EXPECT_FALSE(shown(std::string(kPopups) + "PrivacyPopup"));
    EXPECT_TRUE(shown(page(1)));
    EXPECT_FALSE(shown("Canvas/MainMenu"));

    // Nothing is cleared before this second open(), so the stored consent alone makes the
    // difference between the two starts.
    open();
    EXPECT_FALSE(shown(std::string(kPopups) + "PrivacyPopup"));
    EXPECT_FALSE(shown("Canvas/StoryAtStart"));
    EXPECT_TRUE(tappable("Canvas/MainMenu/PlayButton"));
}

TEST_F(MenuFixture, OpeningStoryPagesSpeakAfterThreeSecondsAndMoveOnTenSecondsLater) {
    open();
    tap(std::string(kPopups) + "PrivacyPopup/AnimationHolder/AcceptButton");
    const std::string dialogue = page(1) + "/Story/Dialogue";
    // The pointer is kept for the whole test, which holds because no scene is loaded in between.
    wn::Animator* anim = at(page(1) + "/Story")->getComponent<wn::Animator>();
    // Times from the frame the page opened (the one after the tap).
    const double t0 = engine.context().time.time - 1.0 / 60.0;
    // Takes moments counted from t0, not durations, so overshoot does not add up over the steps.
    // The checks sit 0.1 s, or six frames, on either side of the expected 3, 11 and 13 s, which
    // leaves room for a frame of rounding.
    auto until = [&](double t) {
        while (engine.context().time.time - t0 < t)
            engine.step(1.0 / 60.0);
    };
    until(2.9);
    EXPECT_FALSE(shown(dialogue));
    until(3.1);
    EXPECT_TRUE(shown(dialogue)) << "3 s after the page opened";
    until(10.9);
    EXPECT_FALSE(anim->isInState(Story_at_start::endState));
    until(11.1);
    EXPECT_TRUE(anim->isInState(Story_at_start::endState)) << "8 s of speaking, then the leaving animation";
    until(12.9);
    EXPECT_TRUE(shown(page(1)));
    until(13.1);
    EXPECT_FALSE(shown(page(1))) << "2 s of leaving";
    EXPECT_TRUE(shown(page(2)));
}

TEST_F(MenuFixture, NextTwiceMovesOnceAndSkipEndsOnTheMainMenu) {
    open();
    tap(std::string(kPopups) + "PrivacyPopup/AnimationHolder/AcceptButton");
    seconds(0.5);
    tap(page(1) + "/Story/NextButton");
    // The second press comes while page 1 is already leaving. It must neither restart the leaving
    // time nor be saved up for page 2.
    tap(page(1) + "/Story/NextButton");
    // With the two frames of the second tap this is about 1.93 s after the first press, just short
    // of the 2 s of leaving; the next 0.2 s goes past it.
    seconds(1.9);
    EXPECT_TRUE(shown(page(1)));
    seconds(0.2);
    EXPECT_FALSE(shown(page(1)));
    EXPECT_TRUE(shown(page(2)));
    // Page 2 has now been open for about 2.6 s. Had the second press counted for it, its 2 s of
    // leaving would be over; its dialogue is still hidden because that takes 3 s.
    seconds(2.5);
    EXPECT_TRUE(shown(page(2))) << "the second press moved nothing further";
    EXPECT_FALSE(shown(page(3)));
    EXPECT_FALSE(shown(page(2) + "/Story/Dialogue"));

    tap(page(2) + "/Story/SkipButton");
    EXPECT_FALSE(shown("Canvas/StoryAtStart"));
    EXPECT_TRUE(shown("Canvas/MainMenu"));
    // A whole page lasts 3 + 8 + 2 = 13 s, so in 14 s any timer left running by the skipped page
    // would have fired and shown itself.
    seconds(14);
    EXPECT_FALSE(shown("Canvas/StoryAtStart")) << "the skipped page's timers stopped";
    EXPECT_TRUE(shown("Canvas/MainMenu"));
}

// Read to its end, by Next on every page or by letting the pages play by
// themselves, the story leaves a main menu the player can use.
TEST_F(MenuFixture, TheLastPageEndsOnAUsableMainMenu) {
    for (bool tapNext : {true, false}) {
        SCOPED_TRACE(tapNext ? "Next on every page" : "no taps");
        // Brings back the consent popup for the second round; without it open() would go straight
        // to the main menu and the tap on Accept would fail.
        prefs().deleteAll();
        open();
        tap(std::string(kPopups) + "PrivacyPopup/AnimationHolder/AcceptButton");
        for (int n = 1; n <= 5; ++n) {
            if (tapNext) {
                // Each round lasts slightly longer than the page's 2 s of leaving after the tap,
                // so the next round begins with page n + 1 already open and its Next button
                // active.
                seconds(0.7);
                tap(page(n) + "/Story/NextButton");
                seconds(2.1);
            } else
                seconds(Story_at_start::dialogueDelay + Story_at_start::speakingTime +
                        Story_at_start::leavingTime + 0.1);
        }
        EXPECT_FALSE(shown("Canvas/StoryAtStart"));
        // Being shown is not enough here: a leftover overlay above the menu would leave the button
        // visible but out of reach.
        EXPECT_TRUE(tappable("Canvas/MainMenu/PlayButton"));
    }
}

TEST_F(MenuFixture, PrivacyAndFeedbackLinksOpenOnlyWhenTheyAreWebAddresses) {
    open();
    tap(std::string(kPopups) + "PrivacyPopup/AnimationHolder/PrivacyButton");
    ASSERT_EQ(engine.platform().openedLinks().size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(engine.platform().openedLinks()[0].rfind("http://", 0), 0u)
        << "the setting of the content folder";
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "ftp://example.com/policy"}) {
        // A fresh capture for each address keeps the count at two: one line from PrivacyPolicy and
        // one from FeedbackForm. The number of opened links stays at the one from the tap above.
        wn::log::Capture cap;
        menu().privacyLink = bad;
        menu().feedbackLink = bad;
        menu().PrivacyPolicy();
        menu().FeedbackForm();
        EXPECT_EQ(engine.platform().openedLinks().size(), 1u) << bad;
        EXPECT_EQ(cap.count("not an http or https address"), 2) << bad;
    }
    menu().feedbackLink = "https://example.com/form";
    // A proper address still opens after all the refusals, so a refused link does not block later
    // ones.
    menu().FeedbackForm();
    EXPECT_EQ(engine.platform().openedLinks().back(), "https://example.com/form");
}

TEST_F(MenuFixture, FinishedStoriesOpenLocationsAndScrollTheMap) {
    struct Case {
        int story;
        bool open2, open3;
        // The scroll position is normalized, with 1 at the top, so any negative number can serve
        // as the mark for "not moved" and is compared with 1.0 below.
        float scroll; // < 0: the authored position (the top)
    };
    // The positions for a map whose viewport ends above the banner's strip.
    const Case cases[] = {{0, false, false, -1},       {1, true, false, 0.870231f},
                          {2, true, true, 0.7379885f}, {3, true, true, 0.6081022f},
                          {4, true, true, 0.4788385f}, {5, true, true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        prefs().deleteAll();
        consented();
        prefs().setInt("story_selection", c.story);
        open();
        EXPECT_TRUE(interactable(1));
        EXPECT_EQ(interactable(2), c.open2);
        EXPECT_EQ(interactable(3), c.open3);
        // The picture buttons are already set while the map is closed; the enter and lock buttons
        // can be judged by shown() only once openMap() has made their parents active.
        EXPECT_FALSE(interactable(4));
        EXPECT_EQ(shown(std::string(kMap) + "Location2/EnterButton"), false) << "the map is closed";
        openMap();
        EXPECT_EQ(shown(std::string(kMap) + "Location2/EnterButton"), c.open2);
        EXPECT_EQ(shown(std::string(kMap) + "Location2/LockButton"), !c.open2);
        EXPECT_EQ(shown(std::string(kMap) + "Location3/EnterButton"), c.open3);
        EXPECT_TRUE(shown(std::string(kMap) + "Location1/EnterButton"));
        float y = menu().ScrollRect->verticalNormalizedPosition();
        EXPECT_NEAR(y, c.scroll < 0 ? 1.0f : c.scroll, 0.002f);
    }
}

TEST_F(MenuFixture, AFinishedLocationOpensTheMapAndAnnouncesTheNextOne) {
    struct Case {
        int story;
        const char* announcement; // null: none
    };
    // Finishing the third story announces nothing, as location 4 is bought with coins and does not
    // open by itself.
    const Case cases[] = {
        {1, "Let's Start Renovating Pool"}, {2, "Let's Start Renovating Bed-Room"}, {3, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        prefs().deleteAll();
        consented();
        // Marks the first visit as done, so that its popup does not get in the way of the
        // announcement.
        prefs().setString("savedDate", "true");
        prefs().setInt("story_selection", c.story);
        prefs().setString("MoveLocation", "true");
        open();
        EXPECT_TRUE(shown("Canvas/LocationMap"));
        // The request to open the map is used up on opening; left at "true" it would bring the map
        // up again on the next start.
        EXPECT_EQ(prefs().getString("MoveLocation"), "false");
        EXPECT_EQ(shown(std::string(kPopups) + "NewLevelTut"), c.announcement != nullptr);
        if (!c.announcement) continue;
        EXPECT_EQ(text(std::string(kPopups) + "NewLevelTut/AnimationHolder/Body"), c.announcement);
        // Back (the device's back as well as the map's) takes the announcement with it.
        menu().BackPressed();
        seconds(0.5);
        EXPECT_FALSE(shown(std::string(kPopups) + "NewLevelTut"));
        EXPECT_FALSE(shown("Canvas/LocationMap"));
        EXPECT_TRUE(shown("Canvas/MainMenu"));
    }
}

TEST_F(MenuFixture, TheFirstVisitPopupShowsOnce) {
    consented();
    open();
    tap("Canvas/MainMenu/PlayButton");
    frames(2);
    ASSERT_TRUE(shown(std::string(kPopups) + "InitialTutPopup"));
    EXPECT_EQ(text(std::string(kPopups) + "InitialTutPopup/AnimationHolder/Body"),
              LevelSelection::firstVisitText);
    // The visit is recorded as soon as the popup shows, before OK is tapped, so a player who quits
    // at this point won't see it again.
    EXPECT_EQ(prefs().getString("savedDate"), "true");
    tap(std::string(kPopups) + "InitialTutPopup/AnimationHolder/OkButton");
    seconds(0.5);
    EXPECT_FALSE(shown(std::string(kPopups) + "InitialTutPopup"));
    tap("Canvas/LocationMap/Header/BackButton");
    tap("Canvas/MainMenu/PlayButton");
    frames(2);
    EXPECT_FALSE(shown(std::string(kPopups) + "InitialTutPopup"));
}

TEST_F(MenuFixture, SecondaryGameFillsUntilEightWinsThenBouncesOnceAndIntroducesItself) {
    struct Case {
        int wins;
        float fill;
        bool open;
    };
    // The fill is wins / 8, so 3 gives 0.375 and 7 gives 0.875. With no wins it is 0.1 and not 0,
    // which leaves a sliver of the picture filled.
    const Case cases[] = {{0, 0.1f, false}, {3, 0.375f, false}, {7, 0.875f, false}, {8, 1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins);
        prefs().deleteAll();
        consented();
        prefs().setInt("word_match_level", c.wins);
        open();
        openMap();
        EXPECT_NEAR(map().PlayBtnImage->fillAmount(), c.fill, 1e-5f);
        EXPECT_EQ(shown(std::string(kMap) + "SecondaryGame/PlayButton"), c.open);
        EXPECT_EQ(shown(std::string(kMap) + "SecondaryGame/Locked"), !c.open);
        EXPECT_EQ(map().bounce, c.open);
    }
    // A later visit: open, no bounce.
    open();
    openMap();
    EXPECT_FALSE(map().bounce);
    // Open, further down the map than the first screen shows.
    EXPECT_TRUE(shown(std::string(kMap) + "SecondaryGame/PlayButton"));

    // An empty scene under this name makes the load possible, so still being on "Menu" after the
    // first press means that no load was asked for, not that one failed.
    engine.scenes().registerScene("Splash", [](wn::Scene&) {});
    // Called directly because the button lies below the visible part of the map, where a tap at
    // its centre would not reach it.
    map().PlaySecondaryGame();
    frames(2);
    EXPECT_EQ(sceneName(), "Menu") << "the first press only introduces it";
    ASSERT_TRUE(shown(std::string(kPopups) + "RodoZirerIntro"));
    EXPECT_EQ(prefs().getString("adOneID"), "true");
    tap(std::string(kPopups) + "RodoZirerIntro/AnimationHolder/OkButton");
    frames(2);
    EXPECT_EQ(sceneName(), "Splash");
    EXPECT_EQ(prefs().getString("Home_Save_Scene"), "Menu");
    EXPECT_EQ(prefs().getString("FromLevelScreen"), "true");
}

TEST_F(MenuFixture, LockedLocationsExplainTheRuleOrOfferThePurchase) {
    struct Case {
        int location, story;
        std::string description;
        bool offer;
    };
    const std::string lockedCoins =
        "Complete Renovating previous Locations to unlock this Location with 1000 Coins";
    const std::string buy = "Unlock this location with 1000 Coins";
    EXPECT_EQ(LevelSelection::lockedCoinsText(), lockedCoins);
    EXPECT_EQ(LevelSelection::buyText(), buy);
    // Locations 2 and 3 open through the story, so their text speaks of no price. Locations 4 and
    // 5 are offered once the location before them is finished: 4 needs 3 stories and 5 needs 4,
    // and one fewer gives the longer text without the unlock button.
    const Case cases[] = {
        {2, 0, LevelSelection::lockedText, false},
        {3, 1, LevelSelection::lockedText, false},
        {4, 2, lockedCoins, false},
        {4, 3, buy, true},
        {5, 3, lockedCoins, false},
        {5, 4, buy, true},
    };
    for (const Case& c : cases) {
        // Joins both numbers into one readable label: location 4 with 3 stories is traced as 43.
        SCOPED_TRACE(c.location * 10 + c.story);
        prefs().deleteAll();
        consented();
        prefs().setString("savedDate", "true");
        prefs().setInt("story_selection", c.story);
        open();
        openMap();
        map().OpenLockedPopup(c.location);
        frames(1);
        ASSERT_TRUE(shown(std::string(kPopups) + "LockedPopup"));
        EXPECT_EQ(text(std::string(kPopups) + "LockedPopup/AnimationHolder/Description"), c.description);
        EXPECT_EQ(shown(std::string(kPopups) + "LockedPopup/AnimationHolder/UnlockButton"), c.offer);
        EXPECT_TRUE(shown(std::string(kPopups) + "LockedPopup/AnimationHolder/CloseButton"));
        tap(std::string(kPopups) + "LockedPopup/AnimationHolder/CloseButton");
        seconds(0.5);
        EXPECT_FALSE(shown(std::string(kPopups) + "LockedPopup"));
    }
    // Location 1 is never locked and 0, 6 and -3 do not exist, so the call must do nothing. The
    // last case above closed the popup, so one seen here could only come from these calls.
    for (int ignored : {0, 1, 6, -3}) {
        map().OpenLockedPopup(ignored);
        EXPECT_FALSE(shown(std::string(kPopups) + "LockedPopup")) << ignored;
    }
}

TEST_F(MenuFixture, BuyingALocationTakesExactlyItsPriceOrOpensTheShop) {
    struct Case {
        int location, coins;
        bool bought;
    };
    // The cases surround the price of 1000: exactly enough, more than enough (2500 leaves 1500),
    // one coin short, and nothing at all. A refused purchase must leave the coins untouched.
    const Case cases[] = {{4, 1000, true}, {5, 2500, true}, {4, 999, false}, {5, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location * 10000 + c.coins);
        prefs().deleteAll();
        consented();
        prefs().setString("savedDate", "true");
        // Four finished stories make both location 4 and location 5 available to buy, so the coins
        // alone decide the outcome.
        prefs().setInt("story_selection", 4);
        prefs().setInt("CoinsCount", c.coins);
        open();
        openMap();
        const std::string card = std::string(kMap) + "Location" + std::to_string(c.location);
        tap(card + "/LockedStrip");
        tap(std::string(kPopups) + "LockedPopup/AnimationHolder/UnlockButton");
        seconds(0.5);
        const char* key = c.location == 4 ? "Location4unlocked" : "Location5unlocked";
        EXPECT_EQ(prefs().getString(key) == "true", c.bought);
        EXPECT_EQ(prefs().getInt("CoinsCount"), c.bought ? c.coins - 1000 : c.coins);
        EXPECT_EQ(shown(std::string(kPopups) + "ShopMenu"), !c.bought);
        EXPECT_EQ(shown(card + "/EnterButton"), c.bought) << "the enter button shows at once";
        EXPECT_EQ(shown(card + "/LockedStrip"), !c.bought);
        EXPECT_EQ(interactable(c.location), c.bought);
        // The header must follow the stored amount without the scene being reopened, whether or
        // not coins were spent.
        EXPECT_EQ(text("Canvas/LocationMap/Header/Coins/CoinsText"),
                  CounterText::grouped(prefs().getInt("CoinsCount")));
    }
}

// A popup that is closing takes no taps: "Close" and then a quick tap where
// "Unlock" still fades out buys nothing, and opening it again makes it answer.
TEST_F(MenuFixture, AClosingPopupTakesNoTaps) {
    consented();
    prefs().setString("savedDate", "true");
    // Stories and coins both suffice for the purchase, so the closing popup is the only thing that
    // can stop it.
    prefs().setInt("story_selection", 4);
    prefs().setInt("CoinsCount", 2500);
    open();
    openMap();
    const std::string card = std::string(kMap) + "Location4";
    const std::string unlock = std::string(kPopups) + "LockedPopup/AnimationHolder/UnlockButton";
    tap(card + "/LockedStrip");
    // Called directly so that no frame passes before the next tap. That tap requires the unlock
    // button to be active still, which confirms that the popup is fading and not yet gone.
    map().CloseLockedPopup();
    tap(unlock);
    seconds(0.5);
    EXPECT_EQ(prefs().getString("Location4unlocked"), "");
    EXPECT_EQ(prefs().getInt("CoinsCount"), 2500);
    tap(card + "/LockedStrip");
    EXPECT_TRUE(tappable(unlock));
    tap(unlock);
    // The first tap buys and starts the closing, and the second falls on the closing popup. Taken
    // twice, the price would leave 500 coins instead of 1500.
    tap(unlock);
    seconds(0.5);
    EXPECT_EQ(prefs().getString("Location4unlocked"), "true");
    EXPECT_EQ(prefs().getInt("CoinsCount"), 1500) << "bought once";
}

TEST_F(MenuFixture, TheLocationPriceComesFromTheEconomyFile) {
    Economy e;
    e.locationPrice = 300;
    // The economy is shared by the whole process and not owned by the scene. It is installed
    // before open() so that the cards are built with the price of 300.
    Economy::install(e);
    consented();
    prefs().setString("savedDate", "true");
    prefs().setInt("story_selection", 4);
    prefs().setInt("CoinsCount", 500);
    open();
    openMap();
    const std::string card = std::string(kMap) + "Location4";
    EXPECT_EQ(text(card + "/LockedStrip/Tag/Amount"), "300");
    tap(card + "/LockedStrip");
    EXPECT_EQ(text(std::string(kPopups) + "LockedPopup/AnimationHolder/Description"),
              "Unlock this location with 300 Coins");
    tap(std::string(kPopups) + "LockedPopup/AnimationHolder/UnlockButton");
    seconds(0.5);
    // Puts the default prices back for the tests that follow. Failures inside open() and tap()
    // return only from those helpers, so this line is still reached after them.
    Economy::install(Economy{});
    EXPECT_EQ(prefs().getString("Location4unlocked"), "true");
    // 500 coins less the installed price of 300; the default price of 1000 would have refused the
    // purchase.
    EXPECT_EQ(prefs().getInt("CoinsCount"), 200);
}

TEST_F(MenuFixture, ABannerKeepsTheBottomStripFreeOnTheMenuTheStoryAndTheMap) {
    open(); // a first start: the consent popup, then the opening story
    wn::SceneObject* holder = at("BannerSettings");
    ASSERT_NE(holder, nullptr);
    BannerSettings* banner = holder->getComponent<BannerSettings>();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->Show);
    // Canvas space starts at the screen's bottom edge, so a bottom at or above
    // the strip's height is clear of the banner. The strip is free before any
    // banner comes, and nothing moves when one comes or goes.
    const std::string controls[] = {"Canvas/MainMenu/PlayButton", "Canvas/MainMenu/LevelsButton",
                                    "Canvas/StoryAtStart/Page1/Story/NextButton",
                                    "Canvas/StoryAtStart/Page3/Story/NextButton"};
    wn::RectTransform* scroll = at("Canvas/LocationMap/ScrollView")->rectTransform();
    const float scrollBottom = scroll->offsetMin().y, scrollTop = scroll->offsetMax().y;
    EXPECT_GE(scrollBottom, BannerState::stripHeight) << "the map's cards end above the strip";
    std::vector<float> bottoms;
    // Taken before any banner is reported, as the reference for "nothing moved". The positions can
    // be read although the main menu and the story are hidden at this point.
    for (const std::string& path : controls)
        bottoms.push_back(at(path)->rectTransform()->worldRect().y);
    // First the banner comes, then it goes, so both changes are compared with the same reference.
    for (bool showing : {true, false}) {
        SCOPED_TRACE(showing);
        // What the network binding reports when its strip appears or goes.
        BannerState::setShowing(showing);
        frames(1);
        EXPECT_TRUE(banner->insetApplied());
        for (size_t n = 0; n < std::size(controls); ++n) {
            const float y = at(controls[n])->rectTransform()->worldRect().y;
            // Half a unit of tolerance absorbs rounding in the layout; the next check still
            // demands that the control has not shifted.
            EXPECT_GE(y, BannerState::stripHeight - 0.5f) << controls[n];
            EXPECT_FLOAT_EQ(y, bottoms[n]) << controls[n] << " moved";
        }
        EXPECT_FLOAT_EQ(scroll->offsetMin().y, scrollBottom);
        EXPECT_FLOAT_EQ(scroll->offsetMax().y, scrollTop) << "under the header as before";
    }
    BannerState::setShowing(false);
}

TEST_F(MenuFixture, EnterLoadsTheLocationBehindTheOverlay) {
    int builds = 0;
    // A stand-in location for this test only; the real ones come with the story.
    engine.scenes().registerScene("decor1", [&builds](wn::Scene&) { ++builds; });
    consented();
    prefs().setString("savedDate", "true");
    open();
    openMap();
    tap(std::string(kMap) + "Location1/EnterButton");
    EXPECT_EQ(prefs().getString("LeveltoLoad"), "decor1");
    ASSERT_NE(map().loadingOverlay(), nullptr);
    EXPECT_TRUE(shown("Canvas/LocationLoading/Loader"));
    ASSERT_NE(Async_load_scene::instance, nullptr);
    // Ten frames are about 0.17 s: the loader already knows its target but must not start, or the
    // map would vanish before the overlay covers it.
    frames(10);
    EXPECT_EQ(Async_load_scene::instance->SceneName, "decor1");
    EXPECT_FALSE(Async_load_scene::instance->startLoading) << "waits for the overlay's arrival";
    seconds(1.5);
    EXPECT_EQ(sceneName(), "decor1");
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(Async_load_scene::instance, nullptr) << "the loader went with its scene";
}

TEST_F(MenuFixture, AnUnknownLocationFailsInTheLoaderAndLeavesThePlayerOnTheMap) {
    consented();
    prefs().setString("savedDate", "true");
    open();
    openMap();
    wn::log::Capture cap;
    // No scene is registered under this name, so the load itself fails. The overlay must then be
    // removed again, or it would stay over the map and block the player.
    map().LoadLevel("decor9");
    seconds(1.5);
    EXPECT_TRUE(cap.contains("Can't load scene"));
    EXPECT_EQ(sceneName(), "Menu");
    EXPECT_EQ(map().loadingOverlay(), nullptr);
    EXPECT_TRUE(shown("Canvas/LocationMap"));
}

TEST_F(MenuFixture, TheDailyPanelPaysIntoTheMenuCounter) {
    consented();
    // The clock is set before open() because the scene compares it with the stored quit time. That
    // time is on the previous day but only 15.5 hours earlier, so a new calendar day is enough and
    // a full 24 hours are not needed.
    engine.platform().setClock([] { return *wn::LocalDateTime::make(2026, 3, 11, 10, 0, 0); });
    prefs().setString("VremeQuit", "2026-03-10T18:30:00");
    // A stored level of 2 makes the third day's reward the one to collect, so the button shows on
    // Day3 and not on Day2.
    prefs().setInt("LevelReward", 2);
    prefs().setInt("CoinsCount", 40);
    open();
    seconds(0.6);
    ASSERT_TRUE(shown("Canvas/DailyReward"));
    EXPECT_TRUE(tappable("Canvas/DailyReward/Card/Day3/CollectButton"));
    EXPECT_FALSE(shown("Canvas/DailyReward/Card/Day2/CollectButton"));
    tap("Canvas/DailyReward/Card/Day3/CollectButton");
    // The third day pays 60 on top of the 40 stored. The coins are booked right at the tap, while
    // the panel takes up to another 1.6 s to go away.
    EXPECT_EQ(prefs().getInt("CoinsCount"), 100);
    seconds(1.6);
    EXPECT_FALSE(shown("Canvas/DailyReward"));
    EXPECT_EQ(text("Canvas/MainMenu/TopBar/Coins/CoinsText"), "100");
}

} // namespace
