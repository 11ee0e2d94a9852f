// The selection screen built by its real scene builder over a small
// catalogue, driven through the real pointer and key input.
#include "engine/anim/Animator.h"
#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/levels/LevelSelectManager.h"
#include "game/levels/LevelsParser.h"
#include "game/levels/RunFlags.h"
#include "game/levels/WorldLevelScript.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/MainSceneIcons.h"
#include "game/shell/MenuManager.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Pack "Spring": Meadow (three levels of 3, 4 and 5 words), Orchard (three
// levels); pack "Summer": Beach (two levels).
const char* kCatalogue = R"(<xml>
  <category name="Spring">
    <world title="Meadow" maxletters="4">
      <level bonus="no"><letters>a,b,c</letters><words>ab,ba,cab</words><additional_words></additional_words><solved_words></solved_words></level>
      <level bonus="no"><letters>a,b,c</letters><words>ab,ba,cab,abc</words><additional_words></additional_words><solved_words></solved_words></level>
      <level bonus="no"><letters>a,b,c</letters><words>ab,ba,cab,abc,bac</words><additional_words></additional_words><solved_words></solved_words></level>
    </world>
    <world title="Orchard" maxletters="5">
      <level bonus="no"><letters>t,e,a</letters><words>tea,eat</words><additional_words></additional_words><solved_words></solved_words></level>
      <level bonus="no"><letters>t,e,a</letters><words>tea</words><additional_words></additional_words><solved_words></solved_words></level>
      <level bonus="no"><letters>t,e,a</letters><words>ate</words><additional_words></additional_words><solved_words></solved_words></level>
    </world>
  </category>
  <category name="Summer">
    <world title="Beach" maxletters="6">
      <level bonus="no"><letters>s,u,n</letters><words>sun</words><additional_words></additional_words><solved_words></solved_words></level>
      <level bonus="no"><letters>s,u,n</letters><words>nus</words><additional_words></additional_words><solved_words></solved_words></level>
    </world>
  </category>
</xml>
)";

// Ends in a slash, so a menu path is built by plain joining, as in kMenus + "MainMenu/PlayButton".
// Code that needs a container itself has to leave off a closing slash.
constexpr const char* kMenus = "Canvas/Menus/";

// Fixture in which each test gets its own temporary content folder and engine. A test writes
// preferences first, then calls open() to build the main scene from them, and after that acts only
// through taps, keys and stepped time. The static flags in LevelsParser and RunFlags live outside
// the fixture, so a test that depends on one sets it or gets there through the screen.
struct SelectionScreen : wn::test::HeadlessEngineTest {
    fs::path content;
    int levelLoads = 0;

    // Delegates so that the folder and its catalogue exist before the base class is given a config
    // that points at them.
    SelectionScreen() : SelectionScreen(makeContent()) {}
    // The base class is initialised before the members, so config(dir) reads the path before
    // std::move empties it into content.
    explicit SelectionScreen(fs::path dir) : HeadlessEngineTest(config(dir)), content(std::move(dir)) {}

    static fs::path makeContent() {
        // mkdtemp overwrites the six X characters in place, so this string must be a writable
        // buffer and afterwards holds the real folder name.
        std::string templ = (fs::temp_directory_path() / "wn-select-XXXXXX").string();
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // function returns a path.
        EXPECT_NE(::mkdtemp(templ.data()), nullptr);
        fs::create_directories(fs::path(templ) / "levels");
        // The stream is a temporary: it is destroyed at the end of the statement, which flushes
        // and closes the file before an engine can read it.
        std::ofstream(fs::path(templ) / "levels" / "WordSearch.xml") << kCatalogue;
        return templ;
    }
    static wn::EngineConfig config(const fs::path& dir) {
        wn::EngineConfig c = wn::test::headlessConfig(3, 270, 480, false);
        c.contentDir = dir;
        return c;
    }
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be checked here before the engine is used.
        if (HasFatalFailure()) return;
        // This mark is static and would otherwise carry over from an earlier test in the same
        // process.
        LevelsParser::clearStartedFromSelection();
        engine.scenes().registerScene(MainScene::kName, MainScene::build);
        // A stand-in level screen: it counts its openings and, like the real
        // one, marks that a level has been played.
        if (withLevelScene())
            engine.scenes().registerScene("Level", [this](wn::Scene& s) {
                ++levelLoads;
                s.createObject("LevelsParser").addComponent<LevelsParser>();
                // This is what the next open() of the main scene finds after a level: the first
                // test relies on it to land on the level list and not on the main menu.
                RunFlags::backFromGameplay = true;
            });
    }
    // SetUp asks this, not the constructor, so an override in a derived fixture takes effect:
    // during base construction the call would still reach this version.
    virtual bool withLevelScene() const { return true; }
    void TearDown() override {
        // The engine is shut down first, and only then is the folder it was configured with
        // deleted.
        HeadlessEngineTest::TearDown();
        fs::remove_all(content);
    }
    wn::PreferenceStore& prefs() { return engine.prefs(); }
    // The three numbers count from 0. With this catalogue progress(0, 1, 1) means Spring, Orchard,
    // second level, so Meadow and Orchard's first level are finished. Call it before open(), so
    // the screen is built from these values.
    void progress(int pack, int world, int level) {
        prefs().setInt("LastUnlockedPack", pack);
        prefs().setInt("LastUnlockedWorld", world);
        prefs().setInt("LastUnlockedLevel", level);
    }
    // Loads the scene at once and steps two frames so that it has started. Calling it again in the
    // same test replaces the screen, which is how a return from a level is played. A failed ASSERT
    // leaves only this helper, not the calling test.
    void open() {
        std::string why;
        ASSERT_TRUE(engine.scenes().loadSceneNow(MainScene::kName, &why)) << why;
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.step(1.0 / 60.0);
    }
    // Steps at 60 frames a second until the summed time reaches s. Rounding can add one frame, so
    // 0.8 s is 48 or 49 steps; checks around a timed event need to keep a margin wider than that.
    void seconds(double s) {
        for (double t = 0; t < s; t += 1.0 / 60.0)
            engine.step(1.0 / 60.0);
    }
    // Needs an open scene, since the pointer is not checked. It is looked up again on each call,
    // so paths resolve in the new scene after a change, while object pointers kept from the old
    // one must not be used.
    wn::Scene& active() { return *engine.scenes().activeScene(); }
    wn::SceneObject* at(const std::string& path) { return active().findPath(path); }
    // A missing object counts as not shown, and so does an active object under an inactive parent.
    // EXPECT_FALSE(shown(...)) therefore says nothing about whether the path exists.
    bool shown(const std::string& path) {
        wn::SceneObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    // A finger press and release on the object's centre, through the input queue.
    void tap(const std::string& path) {
        wn::SceneObject* o = at(path);
        ASSERT_NE(o, nullptr) << path;
        tap(o);
    }
    void tap(wn::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        wn::Vec2 p;
        // The point is taken once, before the press, so that the release lands on the same spot
        // even if the object moves during the frame between.
        ASSERT_TRUE(engine.ui().objectScreenCenter(*o, p)) << o->path();
        engine.input().pointerDownAt(p);
        // Press and release each get their own frame, so the click has been handled when tap()
        // returns and its direct effects can be checked without waiting.
        frames(1);
        engine.input().pointerUpAt(p);
        frames(1);
    }
    void backKey() {
        engine.input().keyDown(SDLK_ESCAPE);
        frames(1);
        engine.input().keyUp(SDLK_ESCAPE);
        frames(1);
    }
    std::string text(const std::string& path) {
        wn::SceneObject* o = at(path);
        auto* t = o ? o->getComponent<wn::Text>() : nullptr;
        // Returns the path inside a marker and not an empty string, so that a failed comparison
        // names the object that was not found.
        return t ? t->text : "<no text at " + path + ">";
    }
    float alpha(const std::string& path) {
        wn::SceneObject* o = at(path);
        auto* g = o ? o->getComponent<wn::CanvasGroup>() : nullptr;
        // No real alpha is negative, so -1 cannot be mistaken for a faded or invisible group.
        return g ? g->alpha : -1;
    }
    std::string coverState() {
        wn::SceneObject* o = at("Canvas/LoadingHolder/Cover");
        auto* an = o ? o->getComponent<wn::Animator>() : nullptr;
        return an ? an->currentStateName() : "";
    }
    // The index counts the list's direct children from 0, title rows included, so in the world
    // list Beach is 4 and not 2.
    wn::SceneObject* listItem(const std::string& list, int i) {
        wn::SceneObject* c = at(std::string(kMenus) + list);
        return c ? c->child(i) : nullptr;
    }
    void openWorldList() {
        // With this flag set Play goes straight into the next level, as the first test shows.
        // Clearing it makes Play open the world list. The scene must already be open.
        RunFlags::playLastLevel = false;
        tap(std::string(kMenus) + "MainMenu/PlayButton");
        // Leaves time for the change of menus to finish before the list is checked or tapped.
        seconds(2.0);
        ASSERT_TRUE(shown(std::string(kMenus) + "WorldSelectMenu"));
    }
};

TEST_F(SelectionScreen, FirstPlayStartsTheNextLevelAndTheLevelReturnsToItsWorld) {
    progress(0, 1, 1);
    open();
    tap(std::string(kMenus) + "MainMenu/PlayButton");
    // Checked without waiting: the cover, the blocker and the chosen address must be in place by
    // the frame that handles the release.
    EXPECT_EQ(coverState(), "LoadingArrive");
    EXPECT_TRUE(shown("Canvas/ClicksBlocker"));
    EXPECT_EQ(prefs().getString("Home_Save_Scene"), "MainScene");
    EXPECT_TRUE(LevelsParser::startedFromSelection());
    EXPECT_EQ(LevelsParser::selectedPack, 0);
    EXPECT_EQ(LevelsParser::selectedWorld, 1);
    EXPECT_EQ(LevelsParser::selectedLevel, 1);
    EXPECT_TRUE(RunFlags::playLoadingDepartAtTheBegining);
    // The level is built behind the cover but only shown after 0.9 s.
    seconds(0.8);
    // The two waits bracket the delay: at 0.8 s the old screen is still active, and at 1.0 s the
    // level has taken over.
    EXPECT_EQ(active().name(), "MainScene");
    seconds(0.2);
    EXPECT_EQ(active().name(), "Level");
    EXPECT_EQ(levelLoads, 1);

    // Back from the level: its world's level list, without the world list.
    open();
    EXPECT_TRUE(shown(std::string(kMenus) + "LevelSelectMenu"));
    EXPECT_FALSE(shown(std::string(kMenus) + "WorldSelectMenu"));
    EXPECT_EQ(coverState(), "LoadingDepart");
    EXPECT_EQ(text(std::string(kMenus) +
                   "LevelSelectMenu/LevelsHolder/Levels/Content/ListTitle/WorldTitle/TitleHolder"),
              "Orchard");
    seconds(0.9);
    EXPECT_FALSE(shown("Canvas/LoadingHolder"));

    // Home, then Play again: this time the world list.
    tap(std::string(kMenus) + "LevelSelectMenu/Header/HomeButton");
    seconds(2.0);
    EXPECT_TRUE(shown(std::string(kMenus) + "MainMenu"));
    tap(std::string(kMenus) + "MainMenu/PlayButton");
    seconds(2.0);
    EXPECT_TRUE(shown(std::string(kMenus) + "WorldSelectMenu"));
    // Still the one opening from the first Play: the second went to the list and started nothing.
    EXPECT_EQ(levelLoads, 1);
}

TEST_F(SelectionScreen, WorldListShowsLocksBadgesAndStarTotals) {
    progress(0, 1, 1);
    open();
    openWorldList();
    const std::string c = std::string(kMenus) + "WorldSelectMenu/WorldsHolder/Worlds/Content/";
    wn::SceneObject* list = at(c.substr(0, c.size() - 1));
    ASSERT_NE(list, nullptr);
    // Titles and tabs share one row of children: 0 Spring, 1 Meadow, 2 Orchard, 3 Summer, 4 Beach.
    // The child numbers below rely on this order.
    ASSERT_EQ(list->childCount(), 5); // two titles and three tabs
    struct Row {
        int child;
        std::string name, letters, stars;
        bool badge;
        float alpha;
    };
    // A world's star total is its number of target words: Meadow 3 + 4 + 5 = 12, Orchard 2 + 1 + 1
    // = 4, Beach 1 + 1 = 2.
    const Row rows[] = {
        {1, "Meadow", "4 letters max", "12", true, 1.0f},  // before the current world: done
        {2, "Orchard", "5 letters max", "4", false, 1.0f}, // the current world: plain
        {4, "Beach", "6 letters max", "2", false, 0.3f},   // a later pack: locked
    };
    for (const Row& r : rows) {
        wn::SceneObject* tab = list->child(r.child);
        ASSERT_NE(tab, nullptr);
        SCOPED_TRACE(r.name);
        EXPECT_EQ(tab->find("AnimationHolder/WorldName")->getComponent<wn::Text>()->text, r.name);
        EXPECT_EQ(tab->find("AnimationHolder/LetterNumberText")->getComponent<wn::Text>()->text, r.letters);
        EXPECT_EQ(tab->find("AnimationHolder/StarNumber")->getComponent<wn::Text>()->text, r.stars);
        EXPECT_EQ(tab->find("AnimationHolder/BadgeImage")->activeSelf(), r.badge);
        EXPECT_FLOAT_EQ(tab->getComponent<wn::CanvasGroup>()->alpha, r.alpha);
        // Child 1 of a tab carries the script with the tab's address, and it is also the part that
        // other tests tap.
        auto* s = tab->child(1)->getComponent<WorldLevelScript>();
        EXPECT_EQ(s->packIndex, r.child == 4 ? 1 : 0);
    }
    EXPECT_EQ(list->child(0)->find("WorldTitle/TitleHolder")->getComponent<wn::Text>()->text, "Spring");
    EXPECT_EQ(list->child(3)->find("WorldTitle/TitleHolder")->getComponent<wn::Text>()->text, "Summer");

    // Back and Play again: the list is built once per screen, not again.
    backKey();
    seconds(2.0);
    tap(std::string(kMenus) + "MainMenu/PlayButton");
    seconds(2.0);
    // The pointer is still good because the scene was never reloaded. Rows appended by a second
    // build would raise the count above 5.
    EXPECT_EQ(list->childCount(), 5);
}

TEST_F(SelectionScreen, FinishedPacksShowTheirCompletedTitle) {
    // Progress at the start of Summer puts the whole of Spring behind the player, and makes Beach
    // the current world, so it is no longer faded.
    progress(1, 0, 0);
    open();
    openWorldList();
    wn::SceneObject* list = at(std::string(kMenus) + "WorldSelectMenu/WorldsHolder/Worlds/Content");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->child(0)->find("WorldTitle/TitleHolder/WorldCompletedHolder")->activeSelf());
    EXPECT_FALSE(list->child(3)->find("WorldTitle/TitleHolder/WorldCompletedHolder")->activeSelf());
    EXPECT_TRUE(list->child(2)->find("AnimationHolder/BadgeImage")->activeSelf());
    EXPECT_FLOAT_EQ(list->child(4)->getComponent<wn::CanvasGroup>()->alpha, 1.0f);
}

TEST_F(SelectionScreen, LockedWorldTabDoesNothingAndAnOpenWorldListsItsLevels) {
    progress(0, 1, 1);
    open();
    openWorldList();
    tap(listItem("WorldSelectMenu/WorldsHolder/Worlds/Content", 4)->child(1)); // Beach: not reached yet
    seconds(2.0);
    EXPECT_TRUE(shown(std::string(kMenus) + "WorldSelectMenu"));
    EXPECT_FALSE(shown(std::string(kMenus) + "LevelSelectMenu"));

    tap(listItem("WorldSelectMenu/WorldsHolder/Worlds/Content", 2)->child(1)); // Orchard
    // The cover also hides the change from the world list to the level list. It has to be gone
    // again, with the blocker, once the list is up.
    EXPECT_TRUE(shown("Canvas/LoadingHolder"));
    seconds(2.0);
    EXPECT_TRUE(shown(std::string(kMenus) + "LevelSelectMenu"));
    EXPECT_FALSE(shown("Canvas/LoadingHolder"));
    EXPECT_FALSE(shown("Canvas/ClicksBlocker"));
    const std::string c = std::string(kMenus) + "LevelSelectMenu/LevelsHolder/Levels/Content/";
    struct Tile {
        const char* name;
        const char* label;
        float alpha;
        const char* playSprite;
    };
    const Tile tiles[] = {
        // Orchard follows Meadow's three levels: its tiles carry the numbers
        // the level screen shows, counted across worlds.
        {"Level1", "Level 4", 1.0f, MainSceneIcons::replay}, // finished: replay
        {"Level2", "Level 5", 1.0f, MainSceneIcons::play},   // the next level
        {"Level3", "Level 6", 0.3f, MainSceneIcons::play},   // locked
    };
    for (const Tile& t : tiles) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(text(c + t.name + "/AnimationHolder/LevelNumberName"), t.label);
        EXPECT_FLOAT_EQ(alpha(c + t.name), t.alpha);
        EXPECT_EQ(at(c + t.name + "/AnimationHolder/PlayButton")->getComponent<wn::Image>()->spriteName(),
                  t.playSprite);
    }
    // Tile names count from 1 but the stored index from 0, so Level3 holds 2.
    EXPECT_EQ(at(c + "Level3/Button")->getComponent<WorldLevelScript>()->levelIndex, 2);

    // A locked tile: nothing starts.
    tap(c + "Level3/Button");
    // Longer than the 0.9 s a start needs, so a level wrongly started here would already have
    // replaced the screen.
    seconds(1.5);
    EXPECT_EQ(active().name(), "MainScene");
    EXPECT_EQ(levelLoads, 0);
    EXPECT_FALSE(shown("Canvas/ClicksBlocker"));

    // A finished one is replayed at its own address.
    tap(c + "Level1/Button");
    EXPECT_TRUE(shown("Canvas/ClicksBlocker"));
    EXPECT_EQ(coverState(), "LoadingArrive");
    // Orchard is world 1 and its first level is 0. The stored progress is level 1, so this shows
    // that the tapped tile decides, not the progress.
    EXPECT_EQ(LevelsParser::selectedWorld, 1);
    EXPECT_EQ(LevelsParser::selectedLevel, 0);
    EXPECT_TRUE(LevelsParser::startedFromSelection());
    EXPECT_EQ(prefs().getString("Home_Save_Scene"), "MainScene");
    seconds(1.0);
    EXPECT_EQ(active().name(), "Level");
}

TEST_F(SelectionScreen, BackKeyClosesAnOpenPopupBeforeLeavingAList) {
    open();
    openWorldList();
    // Opened through the manager, because the button that normally asks for this popup sits on the
    // main menu and not on the world list.
    MenuManager::Instance->ShowPopUpMenu(at("Canvas/PopUps/ResetConfirm"));
    frames(1);
    backKey();
    seconds(1.0);
    EXPECT_FALSE(shown("Canvas/PopUps/ResetConfirm"));
    EXPECT_TRUE(shown(std::string(kMenus) + "WorldSelectMenu"));
    backKey();
    seconds(2.0);
    EXPECT_TRUE(shown(std::string(kMenus) + "MainMenu"));
    EXPECT_FALSE(shown(std::string(kMenus) + "WorldSelectMenu"));
    // On the main menu the key does nothing.
    backKey();
    seconds(1.0);
    EXPECT_TRUE(shown(std::string(kMenus) + "MainMenu"));
    EXPECT_FALSE(shown("Canvas/LoadingHolder"));
}

TEST_F(SelectionScreen, SoundButtonWritesBothKeysAndShowsTheMarker) {
    open();
    const std::string button = "Canvas/TopBar/SoundButton";
    tap(button);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(prefs().getInt("SoundOn", -1), 0);
    EXPECT_EQ(prefs().getInt("MusicOn", -1), 0);
    EXPECT_TRUE(shown(button + "/SoundOff"));
    tap(button);
    EXPECT_EQ(prefs().getInt("SoundOn", -1), 1);
    EXPECT_EQ(prefs().getInt("MusicOn", -1), 1);
    EXPECT_FALSE(shown(button + "/SoundOff"));
}

TEST_F(SelectionScreen, ResetAsksFirstThenDeletesEverythingAndReopens) {
    progress(0, 1, 1);
    // Values that differ from a fresh start, so that both keeping them after No and losing them
    // after Yes can be seen.
    prefs().setInt("CoinsCount", 250);
    prefs().setInt("Stars", 7);
    open();
    tap("Canvas/TopBar/SoundButton"); // sound off before the reset
    tap(std::string(kMenus) + "MainMenu/ResetButton");
    seconds(0.5);
    EXPECT_TRUE(shown("Canvas/PopUps/ResetConfirm"));
    tap("Canvas/PopUps/ResetConfirm/AnimationHolder/No");
    seconds(1.0);
    EXPECT_FALSE(shown("Canvas/PopUps/ResetConfirm"));
    EXPECT_EQ(prefs().getInt("CoinsCount"), 250);

    tap(std::string(kMenus) + "MainMenu/ResetButton");
    seconds(0.5);
    wn::Scene* before = &active();
    tap("Canvas/PopUps/ResetConfirm/AnimationHolder/Yes");
    frames(2);
    EXPECT_NE(&active(), before);
    EXPECT_EQ(active().name(), "MainScene");
    // Asks hasKey and not getInt, since a missing key and a stored 0 could read the same.
    for (const char* gone : {"CoinsCount", "LastUnlockedLevel", "LastUnlockedWorld", "LastUnlockedPack"})
        EXPECT_FALSE(prefs().hasKey(gone)) << gone;
    // Unlike the keys above, this one is present again after the reopening: with -1 as the
    // default, 0 can only be a stored value.
    EXPECT_EQ(prefs().getInt("Stars", -1), 0);
    // What a first start reads: the first level, sound on, Play going straight in.
    EXPECT_EQ(LevelsParser::levelParser->lastUnlockedWorld, 0);
    EXPECT_EQ(LevelsParser::levelParser->lastUnlockedLevel, 0);
    EXPECT_EQ(prefs().getInt("MusicOn", -1), 1);
    EXPECT_EQ(prefs().getInt("SoundOn", -1), 1);
    EXPECT_FALSE(shown("Canvas/TopBar/SoundButton/SoundOff"));
    EXPECT_TRUE(RunFlags::playLastLevel);
    EXPECT_EQ(text("Canvas/TopBar/Coins/CoinsText"), "0");
    EXPECT_EQ(text("Canvas/TopBar/StarBar/LevelBadge/LevelText"), "1");
}

TEST_F(SelectionScreen, StarBarAndCoinsFollowTheStore) {
    progress(0, 1, 0);
    prefs().setInt("Stars", 8);
    prefs().setInt("CoinsCount", 42);
    open();
    auto* bar = at("Canvas/TopBar/StarBar/BarTrack/BarFill")->getComponent<wn::Image>();
    EXPECT_EQ(text("Canvas/TopBar/StarBar/LevelBadge/LevelText"), "2");
    EXPECT_EQ(text("Canvas/TopBar/StarBar/StarNumberText"), "8");
    EXPECT_EQ(text("Canvas/TopBar/Coins/CoinsText"), "42");
    // Meadow's 12 stars and Orchard's 4: 8 of 16.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    // The goal adds up the worlds up to and including the current one. Beach's 2 stars are left
    // out, otherwise it would be 18.
    EXPECT_EQ(LevelSelectManager::levelSelectManager->totalStarsToGet, 16);
    // Stars are changed in the parser's static field and coins in the store. One refresh has to
    // pick up both without rebuilding the scene.
    LevelsParser::stars = 16;
    prefs().setInt("CoinsCount", 47);
    LevelSelectManager::levelSelectManager->RefreshStarsAndCoins();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f); // a full ratio shows an empty bar
    EXPECT_EQ(text("Canvas/TopBar/Coins/CoinsText"), "47");
}

// A build without the level scene.
struct SelectionWithoutLevel : SelectionScreen {
    // Leaves "Level" unregistered, so the load fails while the rest of the screen is set up as in
    // the other tests.
    bool withLevelScene() const override { return false; }
};

TEST_F(SelectionWithoutLevel, StartingALevelLiftsTheCoverAgain) {
    open();
    // Has to exist before the tap, so that it is already listening when the delayed load reports
    // its failure.
    wn::log::Capture cap;
    tap(std::string(kMenus) + "MainMenu/PlayButton");
    EXPECT_TRUE(shown("Canvas/ClicksBlocker"));
    seconds(2.0);
    EXPECT_TRUE(cap.contains("Can't load scene"));
    EXPECT_EQ(active().name(), "MainScene");
    EXPECT_FALSE(shown("Canvas/LoadingHolder"));
    EXPECT_FALSE(shown("Canvas/ClicksBlocker"));
    // The mark set when Play was pressed must be taken back, as no level was entered.
    EXPECT_FALSE(LevelsParser::startedFromSelection());
    // The screen still answers: Play now opens the world list.
    tap(std::string(kMenus) + "MainMenu/PlayButton");
    seconds(2.0);
    // openWorldList() is not used here, because it would clear the flag itself. The point is that
    // the failed start already used up the direct way in.
    EXPECT_TRUE(shown(std::string(kMenus) + "WorldSelectMenu"));
}

} // namespace
