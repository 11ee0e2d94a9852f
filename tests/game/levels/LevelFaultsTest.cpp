// A catalogue level the screen cannot lay out or the player cannot win says
// so when it is loaded: one line with the catalogue, its line, the address
// and the fault. A sound level says nothing.
#include "LevelsFixture.h"

#include <vector>

namespace {

// The position of a row in the table is also its level number in the generated world, and the line
// on which the level stands is worked out from it. A row whose level held a line break would shift
// the expected line numbers of all the rows after it.
struct FaultCase {
    const char* name;
    const char* level; // the <level> element, written on one line
    const char* fault; // expected in the line; null for a playable level
};

// Each faulty row breaks one limit and stays inside the others, so the reason logged is
// unambiguous. "tee" needs two e's while the circle has one, so a letter serves once per word.
// Bonus letters count towards the circle (9 + 2 = 11) and towards the words: "cars" is playable
// through the extra s. "strengthe" has 9 letters, which the circle accepts but the grid does not;
// "planters" has 8, which would fit one column but not two.
const FaultCase kCases[] = {
    {"playable",
     R"(<level bonus="no"><letters>t,a,e</letters><words>ate,eat,tea</words><additional_words></additional_words><solved_words></solved_words></level>)",
     nullptr},
    {"playable bonus",
     R"(<level bonus="yes"><letters>c,a,r</letters><words>car,arc,cars</words><additional_words></additional_words><solved_words>scar</solved_words><additional_letters>s</additional_letters></level>)",
     nullptr},
    {"letters cannot form a word",
     R"(<level bonus="no"><letters>t,a,e</letters><words>ate,tee</words><additional_words></additional_words><solved_words></solved_words></level>)",
     "word \"tee\" cannot be formed from the letters"},
    {"no letters",
     R"(<level bonus="no"><letters></letters><words>ate</words><additional_words></additional_words><solved_words></solved_words></level>)",
     "no letters"},
    {"no words",
     R"(<level bonus="no"><letters>t,a,e</letters><words></words><additional_words></additional_words><solved_words></solved_words></level>)",
     "no words"},
    {"more letters than the circle holds",
     R"(<level bonus="no"><letters>a,b,c,d,e,f,g,h,i,j,k</letters><words>bad</words><additional_words></additional_words><solved_words></solved_words></level>)",
     "11 letters; the circle holds at most 10"},
    {"bonus letters overfill the circle",
     R"(<level bonus="yes"><letters>a,b,c,d,e,f,g,h,i</letters><words>bad</words><additional_words></additional_words><solved_words></solved_words><additional_letters>j,k</additional_letters></level>)",
     "11 letters; the circle holds at most 10"},
    {"upper-case letter",
     R"(<level bonus="no"><letters>T,a,e</letters><words>ate</words><additional_words></additional_words><solved_words></solved_words></level>)",
     "<letters> item \"T\" is not one lower-case letter"},
    {"two characters in one item",
     R"(<level bonus="no"><letters>ta,e</letters><words>tea</words><additional_words></additional_words><solved_words></solved_words></level>)",
     "<letters> item \"ta\" is not one lower-case letter"},
    {"word longer than the grid",
     R"(<level bonus="no"><letters>s,t,r,e,n,g,t,h,e</letters><words>strengthe</words><additional_words></additional_words><solved_words></solved_words></level>)",
     "word \"strengthe\" has 9 letters; a one-column grid takes at most 8"},
    {"two-column grid is narrower",
     R"(<level bonus="no"><letters>p,l,a,n,t,e,r,s</letters><words>planters,plan,ant,pants</words><additional_words></additional_words><solved_words></solved_words></level>)",
     "word \"planters\" has 8 letters; a two-column grid takes at most 7"},
};

struct LevelFaultsTest : LevelsFixture {};

// A single parser goes through the whole table. Moving the stored level number selects the next
// row, and since no win is reported the position changes only where the loop sets it.
TEST_F(LevelFaultsTest, AnUnplayableLevelSaysWhereAndWhy) {
    // One world holding every case, each level on its own line.
    std::string catalogue = "<xml>\n<category name=\"Faults\">\n<world title=\"All\" maxletters=\"9\">\n";
    for (const FaultCase& c : kCases)
        catalogue += std::string(c.level) + "\n";
    catalogue += "</world>\n</category>\n</xml>\n";
    // The fixture has already written its own story catalogue under this name. It has to be
    // replaced before the scene loads, because the parser reads the file then and keeps the
    // result.
    writeCatalogue("WordSearch", catalogue);
    LevelsParser* parser = loadScene("Level");
    ASSERT_NE(parser, nullptr);

    int index = 0;
    for (const FaultCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The pack and world keys stay absent, which means pack 0, world 0, so the index alone
        // picks the row.
        prefs.setInt("LastUnlockedLevel", index);
        // A new capture for each row keeps the lines of earlier rows out of the count below.
        wn::log::Capture log;
        LevelLists lists;
        parser->SetLevelParameters(lists);
        const std::string where = "Level catalogue WordSearch, pack 0, world 0, level " +
                                  std::to_string(index) + " (line " + std::to_string(index + 4) + "): ";
        // For a playable level the whole log must be empty, not merely free of catalogue lines.
        if (!c.fault) {
            EXPECT_EQ(log.all(), "") << log.all();
        } else {
            // Many faulty rows are followed by another faulty one, yet only the level asked for
            // gets a line; those passed over in the search for a playable one add none.
            EXPECT_EQ(log.count("Level catalogue"), 1) << log.all();
            EXPECT_TRUE(log.contains(where)) << log.all();
            EXPECT_TRUE(log.contains(c.fault)) << log.all();
        }
        ++index;
    }
}

// Levels 1 and 2 are refused, so a start at level 1 has to land on level 3. Level 4 is there so
// that level 3 is not the last one: a win on the very last level would leave the stored position
// where it was.
TEST_F(LevelFaultsTest, ARefusedLevelGivesWayToTheNextPlayableOne) {
    // Five thousand letters on the circle once took the level screen minutes
    // a frame; such a level, and one with a word too long for the grid after
    // it, are not played.
    std::string huge = "a";
    // Counting starts at 1 because the string already holds the first letter, which makes exactly
    // 5000 items.
    for (int i = 1; i < 5000; ++i)
        huge += ",a";
    const std::string ordinary = "<additional_words></additional_words><solved_words></solved_words>";
    // As in the table test, level n stands on line n + 4. The world's maxletters is 3, yet the
    // message expected below speaks of 10: the circle's limit does not come from that attribute.
    const std::string catalogue =
        "<xml>\n<category name=\"Faults\">\n<world title=\"All\" maxletters=\"3\">\n"
        "<level bonus=\"no\"><letters>t,a,e</letters><words>ate,eat,tea</words>" +
        ordinary +
        "</level>\n"
        "<level bonus=\"no\"><letters>" +
        huge + "</letters><words>aaa</words>" + ordinary +
        "</level>\n"
        "<level bonus=\"no\"><letters>s,t,r,e,n,g,t,h,e</letters><words>strengthe</words>" +
        ordinary +
        "</level>\n"
        "<level bonus=\"no\"><letters>o,n,w</letters><words>now,own</words>" +
        ordinary +
        "</level>\n"
        "<level bonus=\"no\"><letters>b,u,s</letters><words>bus,sub</words>" +
        ordinary +
        "</level>\n"
        "</world>\n</category>\n</xml>\n";
    writeCatalogue("WordSearch", catalogue);
    LevelsParser* parser = loadScene("Level");
    ASSERT_NE(parser, nullptr);

    prefs.setInt("LastUnlockedLevel", 1);
    wn::log::Capture log;
    LevelLists lists;
    parser->SetLevelParameters(lists);
    // Level 2 is faulty as well, but the single line names only the level that was asked for and
    // the one played in its place.
    EXPECT_EQ(log.count("Level catalogue"), 1) << log.all();
    EXPECT_TRUE(log.contains("level 1 (line 5): 5000 letters; the circle holds at most 10")) << log.all();
    EXPECT_TRUE(log.contains("level 3 is played instead")) << log.all();
    EXPECT_EQ(lists.offeredLetters, (std::vector<std::string>{"o", "n", "w"}));
    EXPECT_EQ(lists.targetWords, (std::vector<std::string>{"now", "own"}));
    // The selection moves to the level really played. The win below depends on this, since it
    // counts on from the selected level and not from the stored one.
    EXPECT_EQ(LevelsParser::selectedLevel, 3);
    // Nothing is stored for the skip; winning the level played instead moves
    // the player on past it.
    EXPECT_EQ(prefs.getInt("LastUnlockedLevel", -1), 1);
    // The win is credited to level 3, so the stored position goes from 1 to 4. Stepping to 2 would
    // bring the player back to a refused level.
    parser->CheckIfLastLevelWasFinished(lists);
    EXPECT_EQ(prefs.getInt("LastUnlockedLevel", -1), 4);

    // A replay of the refused level from the selection screen plays the same one.
    LevelsParser::selectedLevel = 2;
    // Without this mark the next start would ignore the selected level and play the stored one,
    // level 4 with "bus" and "sub".
    LevelsParser::markStartedFromSelection();
    parser->SetLevelParameters(lists);
    EXPECT_EQ(lists.targetWords, (std::vector<std::string>{"now", "own"}));
    EXPECT_EQ(prefs.getInt("LastUnlockedLevel", -1), 4);
}

// The refused level is the last one and the only playable level comes before it. The search runs
// forward only, so level 0 is not offered in its place.
TEST_F(LevelFaultsTest, WithNoPlayableLevelAfterItTheLevelIsLeftEmpty) {
    const std::string ordinary = "<additional_words></additional_words><solved_words></solved_words>";
    writeCatalogue(
        "WordSearch",
        "<xml><category name=\"F\"><world title=\"W\" maxletters=\"3\">"
        "<level bonus=\"no\"><letters>t,a,e</letters><words>ate</words>" +
            ordinary +
            "</level><level bonus=\"no\"><letters>t,a,e,t,a,e,t,a,e,t,a</letters><words>tea</words>" +
            ordinary + "</level></world></category></xml>");
    LevelsParser* parser = loadScene("Level");
    ASSERT_NE(parser, nullptr);
    prefs.setInt("LastUnlockedLevel", 1);
    wn::log::Capture log;
    LevelLists lists;
    parser->SetLevelParameters(lists);
    // The fault and the failed search share one message, joined by a semicolon.
    EXPECT_TRUE(log.contains("11 letters; the circle holds at most 10; no playable level follows"))
        << log.all();
    EXPECT_TRUE(lists.targetWords.empty());
    EXPECT_TRUE(lists.offeredLetters.empty());
}

} // namespace
