// The catalogues the game ships, read through the same parser.
#include "LevelsFixture.h"

namespace {

// Keeps the helpers of LevelsFixture but reads the content directory of the source tree, so a
// change to a shipped catalogue is tested without copying it.
struct ShippedCatalogues : LevelsFixture {
    void SetUp() override {
        LevelsFixture::SetUp();
        // Must follow the base SetUp, which would otherwise have the last word on the context. The
        // context keeps a pointer, so the resources live in the fixture.
        ctx.resources = &shipped;
    }
    wn::Resources shipped{std::filesystem::path(WORDNEST_SOURCE_DIR) / "content"};
};

TEST_F(ShippedCatalogues, BothModesHoldTheirFullShapeAndPlayableLevels) {
    for (bool secondary : {false, true}) {
        SCOPED_TRACE(secondary ? "WordSearch 2" : "WordSearch");
        setSecondaryMode(secondary);
        // A fresh scene manager per mode, built after the mode is set, so the second pass does not
        // reuse the first one's scene.
        scenes = std::make_unique<wn::SceneManager>(ctx);
        ctx.scenes = scenes.get();
        wn::log::Capture cap;
        LevelsParser* parser = loadScene("Level");
        ASSERT_NE(parser, nullptr);
        ASSERT_EQ(parser->packCount(), 7);
        for (int p = 0; p < 7; ++p)
            ASSERT_EQ(parser->worldCount(p), 5) << p;
        // One entry per world across the packs: 7 x 5 = 35.
        ASSERT_EQ(parser->starsInWorlds.size(), 35u);
        for (int stars : parser->starsInWorlds)
            EXPECT_GT(stars, 0);
        // Level numbers run on through worlds and packs, so the number of the very last level is
        // also the size of the catalogue.
        EXPECT_EQ(parser->levelNumberOf(6, 4, parser->levelCount(6, 4) - 1), 2100);

        // First, a world's last, the next world's first, and the very last level.
        const int lastOfWorld0 = parser->levelCount(0, 0) - 1;
        const int addresses[][3] = {
            {0, 0, 0}, {0, 0, lastOfWorld0}, {0, 1, 0}, {6, 4, parser->levelCount(6, 4) - 1}};
        for (const auto& a : addresses) {
            LevelsParser::selectedPack = a[0];
            LevelsParser::selectedWorld = a[1];
            LevelsParser::selectedLevel = a[2];
            LevelsParser::markStartedFromSelection();
            LevelLists lists;
            parser->SetLevelParameters(lists);
            EXPECT_GE(lists.offeredLetters.size(), 3u) << a[0] << "," << a[1] << "," << a[2];
            ASSERT_FALSE(lists.targetWords.empty());
            EXPECT_FALSE(lists.targetWords[0].empty());
            if (LevelLists::isBonus) {
                EXPECT_FALSE(lists.offeredBonusLetters.empty());
            }
        }
        EXPECT_FALSE(cap.contains("Level catalogue")) << cap.all();
    }
}

} // namespace
