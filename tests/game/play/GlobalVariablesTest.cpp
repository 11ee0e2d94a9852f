/*
 * Loads small scenes that each hold one GlobalVariables and compares the preference store, the
 * static counters and the run flags afterwards. One test starts without stored values and expects
 * the defaults to be written. The other presets the store, changes the statics in memory and loads
 * a second scene, which shows what is read again and what is left alone.
 */
#include "../levels/LevelsFixture.h"

namespace {

struct GlobalVariablesTest : LevelsFixture {
    void loadHolderScene(const std::string& name) {
        scenes->registerScene(
            name, [](wn::Scene& s) { s.createObject("Globals").addComponent<GlobalVariables>(); });
        std::string why;
        ASSERT_TRUE(scenes->loadSceneNow(name, &why)) << why;
    }
};

TEST_F(GlobalVariablesTest, FirstStartWritesTheStartingValues) {
    loadHolderScene("Menu");
    // The -1 default tells a stored 0 from a key that was not written.
    EXPECT_EQ(prefs.getInt("Stars", -1), 0);
    EXPECT_EQ(prefs.getInt("BonusWordsRequired", -1), 4);
    EXPECT_EQ(prefs.getInt("BonusWordsCollected", -1), 0);
    EXPECT_EQ(prefs.getInt("BonusCoinsAmount", -1), 5);
    EXPECT_EQ(GlobalVariables::bonusWordsRequired, 4);
    EXPECT_EQ(GlobalVariables::bonusCoinsAmount, 5);
    EXPECT_TRUE(RunFlags::playLastLevel);
    EXPECT_FALSE(RunFlags::backFromGameplay);
}

TEST_F(GlobalVariablesTest, EveryHolderRereadsTheStoreButOnlyTheFirstSetsTheRunFlags) {
    prefs.setInt("Stars", 17);
    prefs.setInt("BonusWordsRequired", 6);
    prefs.setInt("BonusWordsCollected", 2);
    prefs.setInt("BonusCoinsAmount", 10);
    loadHolderScene("Menu");
    GlobalVariables* live = GlobalVariables::globalVariables;
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(LevelsParser::stars, 17);
    EXPECT_EQ(GlobalVariables::bonusWordsCollected, 2);

    // A level was played and abandoned: memory and store differ, the flags moved on.
    GlobalVariables::bonusWordsCollected = 5;
    RunFlags::backFromGameplay = true;
    RunFlags::playLastLevel = false;
    loadHolderScene("MainScene");
    EXPECT_EQ(GlobalVariables::globalVariables, live);
    // The store still holds 2, so the second load discards the 5 in memory.
    EXPECT_EQ(GlobalVariables::bonusWordsCollected, 2);
    EXPECT_EQ(GlobalVariables::bonusWordsRequired, 6);
    EXPECT_TRUE(RunFlags::backFromGameplay);
    EXPECT_FALSE(RunFlags::playLastLevel);
}

} // namespace
