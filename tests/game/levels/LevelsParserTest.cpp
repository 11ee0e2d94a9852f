/*
 * Checks how the parser turns an XML catalogue and the stored progress into the lists a level is
 * played from. Most tests follow one path: write preferences or a catalogue, load a scene so that
 * the parser is created and reads the file, then call SetLevelParameters, which looks up mode and
 * position again and fills the lists. The parser outlives scene loads and keeps what it has
 * parsed, so a test that needs another file under the same name replaces the scene manager or
 * makes the parser forget. The selection and the bonus flag are static and shared by all tests;
 * the fixture resets them before each one.
 */
#include "LevelsFixture.h"

#include <vector>

namespace {

using Items = std::vector<std::string>;

// A list has one item more than it has commas, so empty text gives one empty item and "a," gives
// two. Nothing is trimmed or dropped. The counting function has to agree with the split for every
// text, the empty one included.
TEST(LevelListSplit, KeepsItemsExactlyAsWritten) {
    struct Case {
        const char* text;
        Items items;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"ate,eat,tea", {"ate", "eat", "tea"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {" a,b ", {" a", "b "}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelsParser::splitList(c.text), c.items) << '"' << c.text << '"';
        EXPECT_EQ(LevelsParser::countListItems(c.text), int(c.items.size())) << '"' << c.text << '"';
    }
}

struct LevelsParserTest : LevelsFixture {};

// With no position stored the first level of the first world is played, and the mode alone decides
// from which catalogue. The letters differ between the two files, so they show which one was
// really read.
TEST_F(LevelsParserTest, FirstStartPlaysTheFirstLevelOfTheModesCatalogue) {
    struct Case {
        const char* fromLevelScreen; // null: key absent
        const char* catalogue;
        Items letters;
    } cases[] = {
        {nullptr, "WordSearch", {"t", "a", "e"}},
        {"false", "WordSearch", {"t", "a", "e"}},
        {"True", "WordSearch", {"t", "a", "e"}}, // only the exact marker selects the second game
        {"true", "WordSearch 2", {"s", "k", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromLevelScreen ? c.fromLevelScreen : "(absent)");
        // Removes the mode left by the previous case; the first case needs the key to be absent,
        // not empty.
        prefs.deleteAll();
        if (c.fromLevelScreen) prefs.setString("FromLevelScreen", c.fromLevelScreen);
        LevelsParser* parser = loadScene("Level");
        ASSERT_NE(parser, nullptr);
        LevelLists lists;
        parser->SetLevelParameters(lists);
        EXPECT_EQ(parser->catalogueName(), c.catalogue);
        EXPECT_EQ(LevelsParser::selectedPack, 0);
        EXPECT_EQ(LevelsParser::selectedWorld, 0);
        EXPECT_EQ(LevelsParser::selectedLevel, 0);
        EXPECT_EQ(lists.offeredLetters, c.letters);
        EXPECT_FALSE(LevelLists::isBonus);
        scenes.reset(); // a fresh run of the game for the next case
        scenes = std::make_unique<wn::SceneManager>(ctx);
        // The context holds a plain pointer, which would still point at the destroyed manager if
        // it were not set again.
        ctx.scenes = scenes.get();
    }
}

// All of this is ready once the scene has loaded, without a level being started. Stars are one per
// target word, kept in one flat list over all packs: Meadow has 3 + 2 = 5, Orchard 2 and Harbour 2
// + 1 = 3.
TEST_F(LevelsParserTest, CreationIndexesPacksWorldsAndStars) {
    LevelsParser* parser = loadScene("Menu");
    ASSERT_NE(parser, nullptr);
    // The root's other children are not packs.
    ASSERT_EQ(parser->packCount(), 2);
    // The <notapack> element stands between the two categories, so index 1 is "Second" only if it
    // is skipped and takes up no index.
    EXPECT_STREQ(parser->packs[1].attribute("name").value(), "Second");
    EXPECT_EQ(parser->worldCount(0), 2);
    EXPECT_EQ(parser->worldCount(1), 1);
    EXPECT_EQ(parser->levelCount(0, 0), 2);
    EXPECT_EQ(parser->levelCount(0, 1), 1);
    EXPECT_EQ(parser->levelCount(1, 0), 2);
    EXPECT_STREQ(parser->worldNode(0, 1).attribute("title").value(), "Orchard");
    // The empty words element of the last level counts as one star.
    EXPECT_EQ(parser->starsInWorlds, (std::vector<int>{5, 2, 3}));
}

// Numbers start at 1, which leaves 0 free to mean that there is no such level. Pack 1, world 0,
// level 0 is number 4 because pack 0 holds 2 + 1 levels. A level past the end of its world gives 0
// and does not run on into the next world.
TEST_F(LevelsParserTest, LevelNumbersCountAcrossWorldsAndPacks) {
    LevelsParser* parser = loadScene("Menu");
    struct Case {
        int pack, world, level, number;
    } cases[] = {
        {0, 0, 0, 1},
        {0, 0, 1, 2},
        {0, 1, 0, 3},
        {1, 0, 0, 4},
        {1, 0, 1, 5},
        // Addresses the catalogue does not have.
        {0, 0, 2, 0},
        {0, 2, 0, 0},
        {2, 0, 0, 0},
        {-1, 0, 0, 0},
        {0, -1, 0, 0},
        {0, 0, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parser->levelNumberOf(c.pack, c.world, c.level), c.number)
            << c.pack << "," << c.world << "," << c.level;
}

// The won-level picture matters only where tiles are painted: a parser that a
// word level brings (started from a room, with no selection screen before it)
// has none and must not log an error for it.
TEST_F(LevelsParserTest, AParserWithoutTilesNeedsNoTilePicture) {
    {
        // The capture has to be open before the load, since the message would be logged while the
        // parser is being created.
        wn::log::Capture cap;
        loadScene("A", /*withImage=*/false);
        EXPECT_FALSE(cap.contains("Add Image referance in editor"));
    }
    {
        // A new manager is needed because the parser from scene A would otherwise remain the live
        // one, and the parser of scene B would only be a surplus copy.
        scenes = std::make_unique<wn::SceneManager>(ctx);
        ctx.scenes = scenes.get();
        wn::log::Capture cap;
        loadScene("B", /*withImage=*/true);
        EXPECT_FALSE(cap.contains("Add Image referance in editor"));
    }
}

// The first parser moves to the persistent scene and stays the live one; a later scene's parser is
// discarded and must not reset the static selection on its way.
TEST_F(LevelsParserTest, OneLiveParserSurvivesLoadsAndCopiesLeaveTheSelectionAlone) {
    LevelsParser* live = loadScene("MainScene");
    ASSERT_NE(live, nullptr);
    // The selection screen chose a level, then the level scene brings its own copy.
    LevelsParser::selectedWorld = 1;
    LevelsParser::selectedLevel = 0;
    LevelsParser::markStartedFromSelection();
    loadScene("Level");
    // Carries out the scene's pending destroys, so that the counts below no longer see the
    // discarded copy.
    scenes->activeScene()->processDestroys();
    EXPECT_EQ(LevelsParser::levelParser, live);
    EXPECT_TRUE(scenes->activeScene()->findObjectsOfType<LevelsParser>(true).empty());
    EXPECT_EQ(scenes->persistentScene().findObjectsOfType<LevelsParser>(true).size(), 1u);

    LevelLists lists;
    // The selected address is pack 0, world 1, level 0, the Orchard level with c, a, r. Had the
    // copy reset the selection, this would give the first level's t, a, e.
    live->SetLevelParameters(lists);
    EXPECT_EQ(lists.offeredLetters, (Items{"c", "a", "r"}));
}

// The parse counter shows when the file is really read: once at the first load, once more when the
// mode changes, and again after the parsed catalogue is forgotten. Later scenes and later starts
// in the same mode leave it alone.
TEST_F(LevelsParserTest, EachCatalogueIsParsedOncePerModeAcrossLevelStarts) {
    LevelsParser* live = loadScene("MainScene");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->cataloguesParsed(), 1);
    LevelLists lists;
    std::vector<Items> letters;
    for (int start = 0; start < 2; ++start) {
        loadScene("Level");
        prefs.setInt("LastUnlockedLevel", start);
        live->SetLevelParameters(lists);
        letters.push_back(lists.offeredLetters);
    }
    // Progress still moves the level each start, without reading the file again.
    EXPECT_EQ(live->cataloguesParsed(), 1);
    // An empty second list would also differ from the first, so the comparison below needs this
    // check to mean anything.
    EXPECT_FALSE(letters[1].empty());
    EXPECT_NE(letters[0], letters[1]);
    prefs.setString("FromLevelScreen", "true");
    live->SetLevelParameters(lists);
    EXPECT_EQ(live->catalogueName(), "WordSearch 2");
    EXPECT_EQ(live->cataloguesParsed(), 2);
    live->SetLevelParameters(lists);
    EXPECT_EQ(live->cataloguesParsed(), 2);
    live->forgetParsedCatalogue();
    live->SetLevelParameters(lists);
    EXPECT_EQ(live->cataloguesParsed(), 3);
}

TEST_F(LevelsParserTest, FillsEveryListInDocumentOrder) {
    LevelsParser* parser = loadScene("Level");
    LevelLists lists;
    parser->SetLevelParameters(lists);
    EXPECT_EQ(lists.targetWords, (Items{"ate", "eat", "tea"}));
    EXPECT_EQ(lists.additionalWords, (Items{"eta"}));
    // An empty element gives one empty item, not an empty list. Only the bonus letters, which an
    // ordinary level does not have, are truly empty.
    EXPECT_EQ(lists.solvedWords, (Items{""}));
    EXPECT_TRUE(lists.offeredBonusLetters.empty());

    // Elements are found by name in any order.
    prefs.setInt("LastUnlockedLevel", 1);
    // The same lists are passed again, so the exact comparisons below also show that a start
    // replaces the old contents and does not append to them.
    parser->SetLevelParameters(lists);
    EXPECT_EQ(lists.offeredLetters, (Items{"o", "n", "w"}));
    EXPECT_EQ(lists.targetWords, (Items{"now", "own"}));
    EXPECT_EQ(lists.additionalWords, (Items{""}));
}

TEST_F(LevelsParserTest, OrdinaryLevelAfterBonusLevelIsOrdinary) {
    LevelsParser* parser = loadScene("Level");
    LevelLists lists; // one controller's lists, filled twice
    // Only the world is stored; the absent pack and level count as 0, which leads to the bonus
    // level of Orchard.
    prefs.setInt("LastUnlockedWorld", 1);
    parser->SetLevelParameters(lists);
    EXPECT_TRUE(LevelLists::isBonus);
    EXPECT_EQ(lists.offeredBonusLetters, (Items{"s", "x"}));
    EXPECT_EQ(lists.solvedWords, (Items{"scar", "cars"}));

    prefs.setInt("LastUnlockedWorld", 0);
    parser->SetLevelParameters(lists);
    // The flag is static and the lists are reused, so both would still describe the bonus level if
    // a start did not reset them.
    EXPECT_FALSE(LevelLists::isBonus);
    EXPECT_TRUE(lists.offeredBonusLetters.empty());
    EXPECT_EQ(lists.offeredLetters, (Items{"t", "a", "e"}));
}

// In the fault table a level with empty <words> and empty <additional_words> is refused as having
// no words. This one has dog and god as additional words and is filled, with a single empty
// target.
TEST_F(LevelsParserTest, EmptyWordsElementGivesOneEmptyTarget) {
    LevelsParser* parser = loadScene("Level");
    prefs.setInt("LastUnlockedPack", 1);
    prefs.setInt("LastUnlockedLevel", 1);
    LevelLists lists;
    parser->SetLevelParameters(lists);
    EXPECT_EQ(lists.targetWords, (Items{""}));
    EXPECT_EQ(lists.additionalWords, (Items{"dog", "god"}));
}

// Catalogue faults never crash: the level is played empty and the log names where.
TEST_F(LevelsParserTest, MalformedContentLogsTheAddressAndLeavesTheLevelEmpty) {
    const std::string missingLetters =
        R"(<xml><category><world><level bonus="no"><words>a</words><additional_words/>)"
        R"(<solved_words/></level></world></category></xml>)";
    const std::string bonusWithoutExtraLetters =
        R"(<xml><category><world><level bonus="yes"><letters>a</letters><words>a</words>)"
        R"(<additional_words/><solved_words/></level></world></category></xml>)";
    // The stray text is taken as the world's level 0, so the message is about missing letters and
    // not about a missing level.
    const std::string textAsLevel = R"(<xml><category><world>stray</world></category></xml>)";
    // The faults appear at different stages. The truncated text ends while the first level is
    // still open, so the document cannot be parsed at all; the others parse but fail at the
    // address asked for. Level 7 in a world of two is reported as absent and is not replaced by
    // another level.
    struct Case {
        const char* name;
        std::string catalogue; // empty: the resource is missing
        int level;             // stored LastUnlockedLevel
        const char* logged;
    } cases[] = {
        {"missing letters", missingLetters, 0, "pack 0, world 0, level 0 (line 1) lacks <letters>"},
        {"bonus level without extra letters", bonusWithoutExtraLetters, 0, "lacks <additional_letters>"},
        {"text where a level belongs", textAsLevel, 0, "pack 0, world 0, level 0 (line 1) lacks <letters>"},
        {"address past the end", kStoryCatalogue, 7, "pack 0, world 0, level 7: no such level"},
        {"truncated document", std::string(kStoryCatalogue).substr(0, 300), 0,
         "Level catalogue WordSearch line"},
        {"missing resource", "", 0, "Level catalogue WordSearch could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file has to be deleted, not just left unwritten, because the previous case has put
        // one there.
        if (c.catalogue.empty())
            removeCatalogue("WordSearch");
        else
            writeCatalogue("WordSearch", c.catalogue);
        prefs.setInt("LastUnlockedLevel", c.level);
        // Opened before the load so that it covers both the reading of the file and the start of
        // the level, whichever of them logs the fault.
        wn::log::Capture cap;
        LevelsParser* parser = loadScene(c.name);
        ASSERT_NE(parser, nullptr);
        LevelLists lists;
        // Old contents are planted here and in the flag below. With fresh lists the checks for
        // emptiness would pass even if a failed start cleared nothing.
        lists.targetWords = {"stale"};
        LevelLists::isBonus = true;
        parser->SetLevelParameters(lists);
        EXPECT_TRUE(cap.contains(c.logged)) << cap.all();
        EXPECT_TRUE(lists.offeredLetters.empty());
        EXPECT_TRUE(lists.targetWords.empty());
        EXPECT_TRUE(lists.offeredBonusLetters.empty());
        EXPECT_FALSE(LevelLists::isBonus);
        // Winning and moving on over a broken catalogue stay harmless.
        parser->CheckIfLastLevelWasFinished(lists);
        parser->IncrementLastSelectedLevel();
        EXPECT_EQ(parser->levelNumberOf(9, 9, 9), 0);
        // A catalogue is read once per run, so each broken file gets a fresh run.
        scenes.reset();
        scenes = std::make_unique<wn::SceneManager>(ctx);
        ctx.scenes = scenes.get();
    }
}

} // namespace
