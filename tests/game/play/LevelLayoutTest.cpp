// Level set-up: the grid in one or two columns with the filler row, bonus
// levels, the offered-letter circle, the strip tiles and the level label.
#include "PlayFixture.h"

#include "engine/ui/Text.h"
#include "game/play/HideProgressCircle.h"
#include "game/play/LevelNumberShow.h"
#include "game/play/LevelTextDisplay.h"

#include <cmath>

using namespace wn;

namespace {

// Reads the words top to bottom as the children stand. Every child of the column must carry a
// TargetWord, because the component is used without a null check. A column the level doesn't use
// has to be empty, not just hidden, to give an empty list, and a filler row shows up as "".
std::vector<std::string> rowWords(SceneObject* column) {
    std::vector<std::string> out;
    for (int n = 0; n < column->childCount(); ++n)
        out.push_back(column->child(n)->getComponent<TargetWord>()->word);
    return out;
}

} // namespace

TEST_F(PlayFixture, GridColumnsAndFillerRowFollowTheWordCount) {
    struct Case {
        int level;
        bool twoColumns;
        std::vector<std::string> single, first, second; // "" is the filler row
    };
    // Five words split three and two, so the second column gets a filler row to reach three. Four
    // words split two and two and need none. Three words stay in the single column.
    const Case cases[] = {
        {0, false, {"tea", "eat", "ate"}, {}, {}},
        {1, true, {}, {"spot", "stop", "opt"}, {"pot", "top", ""}},
        {2, true, {}, {"snow", "won"}, {"own", "now"}},
    };
    for (const Case& c : cases) {
        GameplayManager& gm = open(c.level);
        SCOPED_TRACE(c.level);
        EXPECT_EQ(gm.usesTwoColumns(), c.twoColumns);
        EXPECT_EQ(gm.targetWordsHolder->activeSelf(), !c.twoColumns);
        EXPECT_EQ(gm.targetWordsHolder1->activeSelf(), c.twoColumns);
        EXPECT_EQ(rowWords(gm.targetWordsHolder.get()), c.single);
        EXPECT_EQ(rowWords(gm.targetWordsHolder1.get()), c.first);
        EXPECT_EQ(rowWords(gm.targetWordsHolder2.get()), c.second);
        for (SceneObject* row : gm.wordRows()) {
            const std::string& w = row->getComponent<TargetWord>()->word;
            if (w.empty()) {
                // A filler row has one placeholder child and no letter tiles, so the letter checks
                // below are skipped for it.
                ASSERT_EQ(row->childCount(), 1);
                EXPECT_EQ(row->child(0)->name(), "EmptyLetter");
                continue;
            }
            ASSERT_EQ(row->childCount(), int(w.size()));
            for (int n = 0; n < row->childCount(); ++n) {
                // The upper-case letter is already set on an unsolved tile; it is the disabled
                // Text component that keeps it from showing. Solving a word therefore has to
                // enable the component, not fill in the text.
                Text* t = row->child(n)->find("AnimationHolder/LetterImage")->getComponent<Text>();
                EXPECT_EQ(t->text, std::string(1, char(std::toupper(w[size_t(n)]))));
                EXPECT_FALSE(t->enabled()) << w;
            }
        }
        // One column never gets bonus letters.
        if (!c.twoColumns) EXPECT_TRUE(gm.bonusLetters.empty());
        // Two columns end with every tile at the narrowest first tile's width.
        if (c.twoColumns) {
            // Sizes are read only after two frames, so that the layout has run.
            frames(2);
            // The value -1 means that no tile has been measured yet. The first tile met sets the
            // reference width, and every later one must be within half a unit of it, including the
            // placeholder of a filler row.
            float w = -1;
            for (SceneObject* row : gm.wordRows())
                for (int n = 0; n < row->childCount(); ++n) {
                    float tw = row->child(n)->rectTransform()->size().x;
                    if (w < 0) w = tw;
                    EXPECT_NEAR(tw, w, 0.5f);
                }
        }
    }
}

TEST_F(PlayFixture, BonusLevelShowsSolvedWordsAndFliesItsBonusLetterIn) {
    GameplayManager& gm = open(3);
    EXPECT_TRUE(GameplayManager::isBonus);
    ASSERT_TRUE(gm.usesTwoColumns());
    // Sorted by length, created from the longest: "car"/"arc" first, the
    // two-letter solved word last, in the second column.
    std::vector<std::string> first = rowWords(gm.targetWordsHolder1.get());
    std::vector<std::string> second = rowWords(gm.targetWordsHolder2.get());
    // Only the count is checked here, so either order of the two three-letter words passes.
    EXPECT_EQ(first.size(), 2u);
    // Three words split two and one, yet no filler row is expected, unlike the five-word level
    // above.
    EXPECT_EQ(second, std::vector<std::string>{"ac"});
    SceneObject* solved = gm.targetWordsHolder2->child(0);
    EXPECT_TRUE(solved->getComponent<TargetWord>()->wordSolved);
    for (int n = 0; n < solved->childCount(); ++n)
        EXPECT_EQ(tileState(*solved->child(n)), "Solved");

    // Two letters and one bonus letter stand at 0, 120 and 240 degrees, kept upright.
    SceneObject& holder = *gm.offeredLettersHolder;
    ASSERT_EQ(holder.childCount(), 3);
    for (int n = 0; n < 3; ++n) {
        // An angle may be reported as 240 or as -120. std::remainder folds the difference into
        // -180 to 180, so both pass: -120 - 240 = -360, which gives 0.
        float a = holder.child(n)->transform().localEulerAngles().z;
        float want = 120.0f * float(n);
        EXPECT_NEAR(std::remainder(a - want, 360.0f), 0, 0.01f) << n;
        // The inner holder is turned by the opposite angle, which is why the wanted angle is
        // added: 240 + 120 = 360, which gives 0 for the second letter.
        float back = holder.child(n)->find("AnimationHolder/LetterHolder")->transform().localEulerAngles().z;
        EXPECT_NEAR(std::remainder(back + want, 360.0f), 0, 0.01f) << n;
    }
    auto anim = [&](int n) { return holder.child(n)->find("AnimationHolder")->getComponent<Animator>(); };
    EXPECT_EQ(anim(2)->currentStateName(), "BonusLetterIdle");
    // The bonus letter is already the third child of the circle, but it joins offeredLetters only
    // once its flight is over. Until then the two counts differ.
    EXPECT_EQ(gm.offeredLetters, (std::vector<std::string>{"c", "a"}));
    EXPECT_TRUE(GameplayManager::gameFinished); // locked while it flies in
    seconds(1.1);
    EXPECT_EQ(anim(2)->currentStateName(), "BonusIdleToPosition");
    for (int n = 0; n < solved->childCount(); ++n) // turned face up by now
        EXPECT_TRUE(solved->child(n)->find("AnimationHolder/LetterImage")->getComponent<Text>()->enabled());
    // About 2.1 seconds after opening, the flight has ended: the lock is released and "r" is on
    // offer.
    seconds(1.0);
    EXPECT_FALSE(GameplayManager::gameFinished);
    EXPECT_EQ(gm.offeredLetters, (std::vector<std::string>{"c", "a", "r"}));

    // A found target word is revealed although the level has only two.
    spell("car");
    seconds(1);
    bool revealed = false;
    for (SceneObject* row : gm.wordRows())
        if (row->getComponent<TargetWord>()->word == "car")
            revealed = row->getComponent<TargetWord>()->wordSolved;
    EXPECT_TRUE(revealed);
}

TEST_F(PlayFixture, StripHasOneHiddenTilePerOfferedLetterNamedByIt) {
    GameplayManager& gm = open(1);
    SceneObject& strip = *gm.selectedLettersHolder;
    ASSERT_EQ(strip.childCount(), 4);
    const char* letters[] = {"s", "t", "o", "p"};
    for (int n = 0; n < 4; ++n) {
        // The object's name keeps the lower-case letter while the text shown is upper case, so a
        // lookup by name must use lower case.
        EXPECT_EQ(strip.child(n)->name(), letters[n]);
        EXPECT_FALSE(strip.child(n)->activeSelf());
        EXPECT_EQ(strip.child(n)->find("LetterImage")->getComponent<Text>()->text,
                  std::string(1, char(std::toupper(letters[n][0]))));
    }
}

TEST_F(PlayFixture, LetterPicturesFollowTheCatalogueIndexRule) {
    GameplayManager& gm = open(0);
    // A single lower-case letter gets its own face. "Q" gives A and not Q, so upper case is not
    // folded, and the empty string falls back to A as well.
    const std::pair<const char*, const char*> cases[] = {{"a", "A"}, {"q", "Q"},  {"z", "Z"},
                                                         {"Q", "A"}, {"ab", "A"}, {"", "A"}};
    for (auto [letter, face] : cases) {
        EXPECT_EQ(gm.GetLetterSprite(letter), face) << letter;
        EXPECT_EQ(gm.GetLetterSpriteForOfferedLetter(letter), face) << letter;
    }
}

TEST_F(PlayFixture, LevelLabelCountsAcrossWorldsForTheLevelPlayed) {
    open(2);
    EXPECT_EQ(find("Canvas/TopBar/LevelNameAndNumber")->getComponent<Text>()->text, "Level 3");
    // Started from the selection screen: the chosen level of the second world.
    LevelsParser::selectedPack = 0;
    // The selection has to be in place before open. The same open(2) gave "Level 3" above, so the
    // choice wins over the player's progress. The label adds the first world's four levels to the
    // index: 4 + 0 + 1 = 5.
    LevelsParser::selectedWorld = 1;
    LevelsParser::selectedLevel = 0;
    LevelsParser::markStartedFromSelection();
    GameplayManager& gm = open(2);
    // The words prove that the chosen level itself was loaded, not just its label.
    EXPECT_EQ(gm.targetWords, (std::vector<std::string>{"dog", "god"}));
    EXPECT_EQ(gm.LevelNameAndNumber(), "Level 5");
    EXPECT_EQ(find("Canvas/TopBar/LevelNameAndNumber")->getComponent<Text>()->text, "Level 5");
}

TEST_F(PlayFixture, FirstLevelScreenShowsTheTutorialAndGrantsLetterPicks) {
    std::string why;
    ASSERT_TRUE(engine.scenes().loadSceneNow(LevelScene::kName, &why)) << why;
    frames(2);
    EXPECT_TRUE(find("Canvas/PopUps/TutorialPopup")->activeSelf());
    EXPECT_EQ(prefs().getInt("LetterPickCount"), 2);
    EXPECT_EQ(prefs().getString("tutpopupShown"), "true");
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs().getInt("Stars", -1), 0);
    EXPECT_EQ(prefs().getInt("BonusWordsRequired"), 4);
}

TEST_F(PlayFixture, LabelWidgetsShowTheLevelNumbers) {
    open(2);
    Scene& s = *engine.scenes().activeScene();
    // The object is off while the widget is added, so addWidget can still set fields such as
    // isLevelScreen before activation. The label is read right after activation, with no frame in
    // between.
    auto labelWith = [&](const std::string& name, auto&& addWidget) -> Text& {
        SceneObject& o = s.createObject(name, true);
        Text& t = o.addComponent<Text>();
        o.setActive(false);
        addWidget(o);
        o.setActive(true);
        return t;
    };
    Text& shown = labelWith("Show", [](SceneObject& o) { o.addComponent<LevelNumberShow>(); });
    EXPECT_EQ(shown.text, "Level 3");
    // Must be set before the third label is activated, which shows 6 + 1 = 7. The second label
    // ignores it and shows the level played, 2 + 1 = 3.
    prefs().setInt("secondgameprogress", 6);
    Text& story = labelWith("Story", [](SceneObject& o) { o.addComponent<LevelTextDisplay>(); });
    EXPECT_EQ(story.text, "3");
    Text& second =
        labelWith("Second", [](SceneObject& o) { o.addComponent<LevelTextDisplay>().isLevelScreen = true; });
    EXPECT_EQ(second.text, "7");

    SceneObject& circle = s.createObject("ProgressCircle", true);
    circle.addComponent<HideProgressCircle>();
    frames(1);
    // The circle has already run for a frame, so the widget must notice the change later and not
    // only when it starts. The result is looked up by path because the object may be gone by then.
    prefs().setString("isProgressCircleActive", "false");
    frames(2);
    EXPECT_EQ(s.findPath("ProgressCircle"), nullptr);
}

TEST_F(PlayFixture, LoadingCoverLeavesAndUnlocksInput) {
    // A later level screen opens behind the cover the previous screen asked for.
    RunFlags::playLoadingDepartAtTheBegining = true;
    // Starts locked, so the unlocked state below can only come from the cover leaving.
    GameplayManager::gameFinished = true;
    GameplayManager& gm = open(0);
    EXPECT_TRUE(gm.loadingHolder->activeSelf());
    seconds(1.2);
    EXPECT_FALSE(gm.loadingHolder->activeSelf());
    EXPECT_FALSE(GameplayManager::gameFinished);
    spell("ate");
    EXPECT_EQ(finger().finishedWords, std::vector<std::string>{"ate"});
}
