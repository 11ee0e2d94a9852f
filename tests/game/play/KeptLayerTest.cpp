// The level screen's still part (background, top bar, board, the circle's
// plate) is kept between frames: a drag draws only the trail, the strip and the
// letters over it, and every frame shows what drawing it whole would show.
#include "PlayFixture.h"

#include "engine/render/Renderer.h"
#include "tests/support/WholeFrame.h"

using namespace wn;

namespace {

struct KeptLayer : PlayFixture {
    KeptLayer() : PlayFixture(540, 960) {}
    void SetUp() override {
        // The game's fonts, so that the words and counters are drawn too.
        std::filesystem::create_directory_symlink(
            std::filesystem::path(WORDNEST_BINARY_DIR) / "content" / "fonts", contentDir / "fonts");
        PlayFixture::SetUp();
    }
    Renderer& renderer() { return engine.renderer(); }

    // The frame on screen now against the same moment drawn whole.
    void expectSameAsDrawnWhole(const std::string& what) {
        EXPECT_EQ(wn::test::differenceFromWholeFrame(engine, contentDir / "whole.png").bytes, 0u)
            << what << ": bytes that differ from the frame drawn whole";
        frames(3); // direct once, then kept again
    }
};

TEST_F(KeptLayer, ADragRedrawsNothingOfTheStillPartAndShowsWhatDrawingWholeShows) {
    open(2); // now, own, won, snow
    frames(30);
    const std::vector<OfferedLetter*> path = lettersFor("snow");
    const int before = renderer().layerChanges();
    const int reusedBefore = renderer().layerReuses();
    press({path[0], path[1], path[2]});
    EXPECT_EQ(finger().listOfSelectedLetters.size(), 3u);
    EXPECT_EQ(renderer().layerChanges(), before) << "the trail, strip and letters are drawn over the layer";
    EXPECT_GE(renderer().layerReuses() - reusedBefore, 12);
    EXPECT_TRUE(renderer().stats().layerReused);
    expectSameAsDrawnWhole("three letters picked, the finger down");
    input().pointerMoveTo(input().pointerPosition() + Vec2{30, -20});
    frames(1);
    EXPECT_TRUE(renderer().stats().layerReused);
    expectSameAsDrawnWhole("the finger off the letters");
    release();
}

TEST_F(KeptLayer, ARevealedWordShowsInTheFrameItIsJudgedAndTheLayerSettlesAfterwards) {
    open(2);
    frames(30);
    ASSERT_TRUE(renderer().stats().layerReused);
    press(lettersFor("own"));
    input().pointerUpAt(input().pointerPosition());
    frames(1);
    bool solved = false;
    for (TargetWord* w : engine.scenes().activeScene()->findObjectsOfType<TargetWord>())
        solved = solved || (w->word == "own" && w->wordSolved);
    ASSERT_TRUE(solved);
    EXPECT_FALSE(renderer().stats().layerReused) << "the board changed in the frame of the judgement";
    expectSameAsDrawnWhole("the frame the word is revealed in");
    // While the tiles play their reveal the board changes every frame; once
    // they rest the layer is kept again.
    bool settled = false;
    for (int k = 0; k < 240 && !settled; ++k) {
        frames(1);
        settled = renderer().stats().layerReused;
    }
    EXPECT_TRUE(settled) << "the board kept changing after its reveal ended";
    expectSameAsDrawnWhole("the revealed word at rest");
    const int redraws = renderer().layerChanges();
    frames(20);
    EXPECT_EQ(renderer().layerChanges(), redraws) << "a still screen redraws nothing";
}

// A hinted letter glows on in its tile: drawn over the kept board, it shows at
// once and its glow draws nothing of the rest again.
TEST_F(KeptLayer, AHintedLetterShowsAtOnceAndGlowsWithoutRedrawingTheBoard) {
    GameplayManager& gm = open(2);
    prefs().setInt("HintsCount", 3);
    frames(30);
    ASSERT_TRUE(gm.Hints);
    gm.Hints->setActive(true);
    frames(2);
    tap(gm.Hints.get());
    int hinted = 0;
    for (SceneObject* row : gm.wordRows())
        for (int n = 0; n < row->childCount(); ++n)
            if (row->child(n)->findOptional("AnimationHolder"))
                hinted += tileState(*row->child(n)) == "Hinted";
    ASSERT_EQ(hinted, 1);
    expectSameAsDrawnWhole("a letter hinted");
    const int redraws = renderer().layerChanges();
    seconds(1);
    EXPECT_EQ(renderer().layerChanges(), redraws) << "the glow is drawn over the board";
    expectSameAsDrawnWhole("the hinted letter glowing");
}

} // namespace
