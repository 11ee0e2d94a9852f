// Letter selection through the real pointer and keyboard paths, and the
// judging of the spelled word.
#include "PlayFixture.h"

#include "engine/ui/Text.h"
#include "game/play/LineRenderer.h"
#include "game/play/Main.h"

using namespace wn;

TEST_F(PlayFixture, JudgingTellsEveryKindOfWordApart) {
    GameplayManager& gm = open(0);
    using S = SoundsNames::Sound;
    struct Step {
        std::string word;
        std::string state;
        int targetsFound, extrasFound;
        S sound; // letterSelected: the judgement itself stays silent
    };
    const Step steps[] = {
        {"ate", "CorrectWord", 1, 0, S::wordSolved},
        {"ate", "AlreadyFoundWord", 1, 0, S::letterSelected},
        {"eta", "AdditionalWord", 1, 1, S::wordSolved},
        {"eta", "AlreadyFoundWord", 1, 1, S::letterSelected},
        {"tae", "AlreadyFoundWord", 1, 1, S::letterSelected},
        {"tea", "CorrectWord", 2, 1, S::wordSolved},
        {"aet", "WrongWord", 2, 1, S::wrongWord},
        {"t", "WrongWord", 2, 1, S::wrongWord},
    };
    int jar = GlobalVariables::bonusWordsCollected;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.word);
        spell(s.word);
        EXPECT_EQ(stripState(), s.state);
        EXPECT_EQ(lastSfx(), s.sound);
        EXPECT_EQ(int(finger().finishedWords.size()), s.targetsFound);
        EXPECT_EQ(int(finger().finishedAdditionalWords.size()), s.extrasFound);
        EXPECT_TRUE(finger().listOfSelectedLetters.empty());
        seconds(0.8);
    }
    EXPECT_EQ(GlobalVariables::bonusWordsCollected, jar + 1);
    EXPECT_EQ(gm.bonusWordsCollecedOnThisLevel, 1);
    // The jar count is saved by the level end, not by the judge.
    EXPECT_EQ(prefs().getInt("BonusWordsCollected"), 0);

    // A release with nothing selected plays nothing.
    std::string before = stripState();
    input().pointerMoveTo({10, 10});
    input().pointerDownAt({10, 10});
    frames(2);
    release();
    EXPECT_EQ(stripState(), before);
}

TEST_F(PlayFixture, FoundWordIsRevealedTileByTile) {
    GameplayManager& gm = open(0);
    SceneObject* row = nullptr;
    for (SceneObject* r : gm.wordRows())
        if (r->getComponent<TargetWord>()->word == "eat") row = r;
    ASSERT_NE(row, nullptr);
    // One tile hinted, one paying a coin.
    row->child(1)->find("AnimationHolder")->getComponent<Animator>()->play("Hinted");
    row->child(2)->find("AnimationHolder")->getComponent<Animator>()->play("BonusLetterIdle");
    gm.bonusLetters = {row->child(2)};
    prefs().setInt("CoinsCount", 10);
    spell("eat");
    EXPECT_TRUE(row->getComponent<TargetWord>()->wordSolved);
    EXPECT_EQ(tileState(*row->child(0)), "Solved");
    EXPECT_EQ(tileState(*row->child(1)), "Hinted"); // the next tile waits its turn
    seconds(0.5);
    EXPECT_EQ(tileState(*row->child(1)), "HintedSolved");
    EXPECT_EQ(tileState(*row->child(2)), "BonusLetterSolved");
    EXPECT_EQ(prefs().getInt("CoinsCount"), 11);
    EXPECT_EQ(gm.coinsText->text, "11");
    seconds(0.5);
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(row->child(n)->find("AnimationHolder/LetterImage")->getComponent<Text>()->enabled());
}

TEST_F(PlayFixture, MovingBackToTheLetterBeforeTheLastGivesItBack) {
    open(1); // s, t, o, p
    std::vector<OfferedLetter*> l = lettersFor("stop");
    press({l[0], l[1], l[2]});
    EXPECT_EQ(finger().selectedWord(), "sto");
    EXPECT_TRUE(find("Canvas/Strip/SelectedLetters/Letters/o")->activeSelf());
    moveTo(l[1]); // back onto "t": "o" is given back
    EXPECT_EQ(finger().selectedWord(), "st");
    EXPECT_FALSE(find("Canvas/Strip/SelectedLetters/Letters/o")->activeSelf());
    moveTo(l[0]); // back onto "s": "t" goes too
    EXPECT_EQ(finger().selectedWord(), "s");
    moveTo(l[3]);
    moveTo(l[1]);
    EXPECT_EQ(finger().selectedWord(), "spt");
    moveTo(l[0]); // an earlier letter that is not the one before the last: nothing
    EXPECT_EQ(finger().selectedWord(), "spt");
    release();
    EXPECT_EQ(stripState(), "WrongWord");
}

TEST_F(PlayFixture, TrailRunsThroughTheSelectionWhileHeldAndGoesOnRelease) {
    open(1);
    Main& trail = *find("Canvas/Line")->getComponent<Main>();
    LineRenderer& line = *find("Canvas/Line")->getComponent<LineRenderer>();
    std::vector<OfferedLetter*> l = lettersFor("top");
    press({l[0], l[1]});
    frames(1);
    ASSERT_EQ(trail.points.size(), 3u); // two letters and the finger
    EXPECT_NEAR(trail.points[0].x, Main::worldOf(l[0]->transform().position().xy()).x, 1e-4f);
    EXPECT_GE(line.positionCount(), 3);
    moveTo(l[0]); // the last letter is given back, the line shortens
    frames(1);
    EXPECT_EQ(trail.points.size(), 2u);
    release();
    frames(1);
    EXPECT_TRUE(trail.points.empty());
    EXPECT_EQ(line.positionCount(), 0);
}

TEST_F(PlayFixture, LastTargetWordLocksInputAndEndsTheLevel) {
    open(0);
    int ended = 0;
    GameplayManager::gameplayManager->onLevelFinished = [&] { ++ended; };
    spell("ate");
    spell("eta"); // extra words do not end the level
    spell("eat");
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(GameplayManager::gameFinished);
    spell("tea");
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(GameplayManager::gameFinished);
    // Locked: a new drag selects nothing.
    press(lettersFor("ate"));
    EXPECT_TRUE(finger().listOfSelectedLetters.empty());
    release();
    EXPECT_EQ(ended, 1);
}

TEST_F(PlayFixture, LetterPickWaitingIgnoresThePointer) {
    open(0);
    prefs().setString("LetterPickStarted", "true");
    press(lettersFor("ate"));
    EXPECT_TRUE(finger().listOfSelectedLetters.empty());
    release();
    EXPECT_TRUE(finger().finishedWords.empty());
}

TEST_F(PlayFixture, KeyboardSpellsGivesBackAndJudgesThroughTheSameSelection) {
    open(1); // s, t, o, p
    input().text("sto");
    frames(1);
    EXPECT_EQ(finger().selectedWord(), "sto");
    EXPECT_EQ(stripState(), "SelectedLettersVisibleIdle");
    input().keyDown(SDLK_BACKSPACE);
    frames(1);
    input().keyUp(SDLK_BACKSPACE);
    EXPECT_EQ(finger().selectedWord(), "st");
    input().text("Xop"); // a letter the circle lacks is skipped; upper case is folded
    frames(1);
    EXPECT_EQ(finger().selectedWord(), "stop");
    input().text("s"); // the only "s" is taken already
    frames(1);
    EXPECT_EQ(finger().selectedWord(), "stop");
    input().keyDown(SDLK_RETURN);
    frames(1);
    input().keyUp(SDLK_RETURN);
    EXPECT_EQ(stripState(), "CorrectWord");
    EXPECT_EQ(finger().finishedWords, std::vector<std::string>{"stop"});

    // Escape is the back key: it opens the pause popup itself, without the
    // pause button's request (which asks for the pause advertisement).
    int paused = 0;
    GameplayManager::gameplayManager->onPauseRequested = [&] { ++paused; };
    input().keyDown(SDLK_ESCAPE);
    frames(1);
    input().keyUp(SDLK_ESCAPE);
    frames(1);
    EXPECT_EQ(paused, 0);
    EXPECT_TRUE(find("Canvas/PopUps/PausePopup")->activeSelf());
}

TEST_F(PlayFixture, TwoOfferedLettersWithTheSameLetterAreBothSelectable) {
    std::ofstream(contentDir / "levels" / "WordSearch.xml")
        << R"(<xml><category name="T"><world title="W" maxletters="4">
      <level bonus="no"><letters>a,d,d,s</letters><words>add,sad,adds</words><additional_words>dad</additional_words><solved_words></solved_words></level>
    </world></category></xml>)";
    open(0);
    spell("adds");
    EXPECT_EQ(stripState(), "CorrectWord");
    int shown = 0;
    SceneObject* strip = find("Canvas/Strip/SelectedLetters/Letters");
    for (int n = 0; n < strip->childCount(); ++n)
        shown += strip->child(n)->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 4);
}
