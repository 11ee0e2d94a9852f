#include "LevelsFixture.h"

#include <vector>

namespace {

using Items = std::vector<std::string>;

struct LevelProgressTest : LevelsFixture {
    LevelsParser* parser = nullptr;
    LevelLists lists;

    void SetUp() override {
        LevelsFixture::SetUp();
        parser = loadScene("Level");
        ASSERT_NE(parser, nullptr);
    }
    // One level screen: set up, then won.
    void playAndWin() {
        parser->SetLevelParameters(lists);
        parser->CheckIfLastLevelWasFinished(lists);
    }
    int stored(std::string_view key) { return prefs.getInt(key, -1); }
};

TEST_F(LevelProgressTest, WinningWalksTheStoryCatalogueAndEveryLoadResumesThere) {
    struct Step {
        int pack, world, level; // the level the start plays
        const char* firstLetter;
        int levelKey, worldKey, packKey, stars; // stored after the win (-1: absent)
    } steps[] = {
        {0, 0, 0, "t", 1, -1, -1, 3},
        // Last level of world 0: the level key starts again at 0 in world 1.
        {0, 0, 1, "o", 0, 1, -1, 5},
        // Last world of pack 0 (a bonus level): on into pack 1.
        {0, 1, 0, "c", 0, 0, 1, 7},
        {1, 0, 0, "b", 1, 0, 1, 9},
        // The very last level keeps the position and pays its one (empty) target word.
        {1, 0, 1, "o", 1, 0, 1, 10},
        // Playing it again is a replay: it pays nothing, its stars neither.
        {1, 0, 1, "o", 1, 0, 1, 10},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "level " << s.pack << "," << s.world << "," << s.level);
        playAndWin();
        EXPECT_EQ(LevelsParser::selectedPack, s.pack);
        EXPECT_EQ(LevelsParser::selectedWorld, s.world);
        EXPECT_EQ(LevelsParser::selectedLevel, s.level);
        ASSERT_FALSE(lists.offeredLetters.empty());
        EXPECT_EQ(lists.offeredLetters[0], s.firstLetter);
        EXPECT_EQ(stored("LastUnlockedLevel"), s.levelKey);
        EXPECT_EQ(stored("LastUnlockedWorld"), s.worldKey);
        EXPECT_EQ(stored("LastUnlockedPack"), s.packKey);
        EXPECT_EQ(stored("Stars"), s.stars);
        EXPECT_EQ(LevelsParser::stars, s.stars);
    }
    EXPECT_EQ(prefs.getString("AllLevelsWon"), "true");
    EXPECT_TRUE(parser->catalogueFinished());
    EXPECT_TRUE(parser->selectedIsReplay());
}

TEST_F(LevelProgressTest, NewRunResumesInTheStoredWorldAndPack) {
    prefs.setInt("LastUnlockedPack", 1);
    prefs.setInt("LastUnlockedWorld", 0);
    prefs.setInt("LastUnlockedLevel", 1);
    scenes = std::make_unique<wn::SceneManager>(ctx); // the game starts again
    ctx.scenes = scenes.get();
    parser = loadScene("Menu");
    EXPECT_EQ(parser->lastUnlockedPack, 1);
    EXPECT_EQ(parser->lastUnlockedWorld, 0);
    EXPECT_EQ(parser->lastUnlockedLevel, 1);
    EXPECT_EQ(LevelsParser::selectedPack, 1);
    EXPECT_EQ(LevelsParser::selectedLevel, 1);
    EXPECT_EQ(parser->nextLevelNumber(), 5);
}

TEST_F(LevelProgressTest, ReplayChosenOnTheSelectionScreenGivesNothing) {
    playAndWin(); // level 0 won: the next level is 1
    ASSERT_EQ(stored("Stars"), 3);

    LevelsParser::selectedPack = LevelsParser::selectedWorld = LevelsParser::selectedLevel = 0;
    LevelsParser::markStartedFromSelection();
    playAndWin();
    EXPECT_EQ(lists.offeredLetters, (Items{"t", "a", "e"}));
    EXPECT_EQ(stored("Stars"), 3);
    EXPECT_EQ(stored("LastUnlockedLevel"), 1);
    EXPECT_FALSE(LevelsParser::startedFromSelection());

    // The choice is used once; the next start is the player's next level again.
    parser->SetLevelParameters(lists);
    EXPECT_EQ(lists.offeredLetters, (Items{"o", "n", "w"}));

    // A selected address without the selection screen's start is not a replay.
    LevelsParser::selectedLevel = 0;
    playAndWin();
    EXPECT_EQ(LevelsParser::selectedLevel, 1);
    EXPECT_EQ(stored("Stars"), 5);
}

TEST_F(LevelProgressTest, EachModeWritesOnlyItsOwnKeys) {
    struct Case {
        bool secondary;
        Items firstLetters; // of the levels won, in order
        std::vector<const char*> written;
        std::vector<const char*> untouched;
    } cases[] = {
        {true,
         {"s", "f", "i"},
         {"secondgameprogress", "secondgameworld"},
         {"LastUnlockedLevel", "LastUnlockedWorld", "LastUnlockedPack"}},
        {false,
         {"t", "o", "c"},
         {"LastUnlockedLevel", "LastUnlockedWorld", "LastUnlockedPack"},
         {"secondgameprogress", "secondgameworld", "secondgamepack"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondary ? "secondary word game" : "story mode");
        prefs.deleteAll();
        setSecondaryMode(c.secondary);
        for (const std::string& letter : c.firstLetters) {
            playAndWin();
            ASSERT_FALSE(lists.offeredLetters.empty());
            EXPECT_EQ(lists.offeredLetters[0], letter);
        }
        for (const char* key : c.written)
            EXPECT_TRUE(prefs.hasKey(key)) << key;
        for (const char* key : c.untouched)
            EXPECT_FALSE(prefs.hasKey(key)) << key;
    }
}

TEST_F(LevelProgressTest, IncrementLastSelectedLevelStepsAcrossWorldsAndPacks) {
    struct Case {
        int from[3];
        int to[3];
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}},
        {{1, 0, 0}, {1, 0, 1}}, {{1, 0, 1}, {1, 0, 1}}, // the very last level stays
    };
    const std::vector<std::string> keysBefore = prefs.keys();
    for (const Case& c : cases) {
        LevelsParser::selectedPack = c.from[0];
        LevelsParser::selectedWorld = c.from[1];
        LevelsParser::selectedLevel = c.from[2];
        parser->IncrementLastSelectedLevel();
        EXPECT_EQ(LevelsParser::selectedPack, c.to[0]) << c.from[0] << c.from[1] << c.from[2];
        EXPECT_EQ(LevelsParser::selectedWorld, c.to[1]) << c.from[0] << c.from[1] << c.from[2];
        EXPECT_EQ(LevelsParser::selectedLevel, c.to[2]) << c.from[0] << c.from[1] << c.from[2];
    }
    EXPECT_EQ(prefs.keys(), keysBefore);
}

} // namespace
