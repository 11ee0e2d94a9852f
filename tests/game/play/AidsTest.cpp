// The level aids through the real buttons: hints, the shuffle, the letter
// pick, the buy popup with its prices and the magic button.
#include "PlayFixture.h"

#include "engine/ui/Text.h"
#include "game/play/BuyHintsAndShuffles.h"
#include "game/play/LetterPickFucntionality.h"
#include "game/play/LevelAids.h"
#include "game/shell/MenuManager.h"

#include <algorithm>
#include <map>

using namespace wn;
using S = SoundsNames::Sound;

namespace {

// Adds lookups that read tiles, rows and letters from the live scene, so the tests judge the aids
// by what the level shows as well as by the stored counts.
struct AidsFixture : PlayFixture {
    // Opens a level with the aid buttons shown (the tutorial schedule shows
    // them only with progress) and gives the tiles time to be collected.
    GameplayManager& openWithAids(int index) {
        GameplayManager& gm = open(index);
        for (const Ref<SceneObject>& b : {gm.Hints, gm.Shuffle, gm.HandPick})
            b->setActive(true);
        wait(1.1);
        return gm;
    }
    // Coarse steps for waits whose exact frame does not matter.
    void wait(double s, double step = 0.1) {
        // Rounds to the nearest whole number of steps. Plain truncation could lose one, since a
        // quotient such as 0.3 / 0.1 comes out just below 3.
        for (int n = int(s / step + 0.5); n > 0; --n)
            engine.step(step);
    }
    // Collects the letter tiles row by row. Objects without an AnimationHolder only fill space and
    // would spoil the counts.
    std::vector<SceneObject*> tiles(GameplayManager& gm) {
        std::vector<SceneObject*> out;
        for (SceneObject* row : gm.wordRows())
            for (int n = 0; n < row->childCount(); ++n)
                if (row->child(n)->findOptional("AnimationHolder"))
                    out.push_back(row->child(n)); // not the filler
        return out;
    }
    int countIn(GameplayManager& gm, const std::string& state) {
        int n = 0;
        for (SceneObject* t : tiles(gm))
            n += tileState(*t) == state;
        return n;
    }
    // Matches the row's whole word and returns null when the level has no such word.
    SceneObject* row(GameplayManager& gm, const std::string& word) {
        for (SceneObject* r : gm.wordRows())
            if (r->getComponent<TargetWord>()->word == word) return r;
        return nullptr;
    }
    SceneObject* buyPopup() { return find("Canvas/PopUps/BuyHintsAndShuffles"); }
    std::string text(const std::string& path) { return find(path)->getComponent<Text>()->text; }
    // Keeps the order of offered(), so comparing two results checks the places as well as the
    // letters.
    std::vector<std::string> letters() {
        std::vector<std::string> out;
        for (OfferedLetter* l : offered())
            out.push_back(l->letter);
        return out;
    }
};

} // namespace

// A hint opens a tile without finding its word: the tile becomes "Hinted", the word stays open,
// and spelling it later plays a separate reveal.
TEST_F(AidsFixture, HintShowsOneHiddenTileAndCostsOneHint) {
    GameplayManager& gm = openWithAids(0);
    // Solving one of the three words first shows that hints pass over it. The other two leave 2 x
    // 3 = 6 hidden tiles.
    spell("ate");
    wait(1.0);
    prefs().setInt("HintsCount", 10);
    prefs().setInt("CoinsCount", 40);
    // Six hidden tiles remain in "eat" and "tea"; each press shows one more.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        tap(gm.Hints.get());
        EXPECT_EQ(countIn(gm, "Hinted"), n);
        EXPECT_EQ(prefs().getInt("HintsCount"), 10 - n);
        EXPECT_EQ(gm.hintAmountText->text, std::to_string(10 - n));
        EXPECT_EQ(lastSfx(), S::hint);
    }
    // The found word was never a target, the coins were never touched.
    SceneObject* found = row(gm, "ate");
    for (int n = 0; n < found->childCount(); ++n)
        EXPECT_EQ(tileState(*found->child(n)), "Solved");
    EXPECT_EQ(prefs().getInt("CoinsCount"), 40);
    EXPECT_EQ(gm.coinsText->text, "40");
    // Nothing hidden is left: the press costs nothing and opens nothing.
    tap(gm.Hints.get());
    // Six presses took the count from 10 to 4; the seventh found no target and was free.
    EXPECT_EQ(prefs().getInt("HintsCount"), 4);
    EXPECT_FALSE(buyPopup()->activeSelf());
    // A hinted word is still unfound, and its reveal tells hinted tiles apart.
    EXPECT_FALSE(row(gm, "eat")->getComponent<TargetWord>()->wordSolved);
    spell("eat");
    wait(1.0);
    EXPECT_EQ(tileState(*row(gm, "eat")->child(0)), "HintedSolved");
}

TEST_F(AidsFixture, HintSkipsFillerRowBonusTilesAndSolvedWordsInTwoColumns) {
    GameplayManager& gm = openWithAids(1); // five words: two columns and a filler row
    ASSERT_TRUE(gm.usesTwoColumns());
    spell("top");
    wait(1.0);
    // Records the state of each tile before the hints, so the loop at the end also catches tiles
    // that should not have changed.
    std::map<SceneObject*, std::string> before;
    for (SceneObject* t : tiles(gm))
        before[t] = tileState(*t);
    int empty = countIn(gm, "Empty");
    prefs().setInt("HintsCount", 50);
    // Two presses more than there are hidden tiles, so the count below also proves that surplus
    // presses cost nothing.
    for (int n = 0; n < empty + 2; ++n)
        tap(gm.Hints.get());
    EXPECT_EQ(prefs().getInt("HintsCount"), 50 - empty);
    EXPECT_EQ(countIn(gm, "Empty"), 0);
    // Exactly the tiles that were hidden and plain became hinted.
    for (auto& [tile, state] : before)
        EXPECT_EQ(tileState(*tile), state == "Empty" ? "Hinted" : state);
}

TEST_F(AidsFixture, HintWithoutHintsOrWhileLockedOpensTheBuyPopupForHints) {
    struct Case {
        const char* name;
        int hints;
        bool locked;
    };
    // Both cases end in the same popup. With the lock set, the five hints in stock are neither
    // used nor lost.
    for (const Case& c : {Case{"no hints", 0, false}, Case{"locked", 5, true}}) {
        SCOPED_TRACE(c.name);
        GameplayManager& gm = openWithAids(0);
        prefs().setInt("HintsCount", c.hints);
        GameplayManager::gameFinished = c.locked;
        tap(gm.Hints.get());
        frames(2);
        EXPECT_TRUE(buyPopup()->activeSelf());
        EXPECT_EQ(countIn(gm, "Hinted"), 0);
        EXPECT_EQ(prefs().getInt("HintsCount"), c.hints);
        const char* card = "Canvas/PopUps/BuyHintsAndShuffles/AnimationHolder/";
        EXPECT_EQ(text(std::string(card) + "Title"), "Get More Hints");
        const char* items[] = {"Get 3x Hints", "Get 10x Hints", "Get 25x Hints"};
        const char* prices[] = {"200", "300", "400"};
        for (int k = 0; k < 3; ++k) {
            std::string r = std::string(card) + "Row" + std::to_string(k + 1) + "/";
            EXPECT_EQ(text(r + "Item"), items[k]);
            EXPECT_EQ(text(r + "Buy/Label"), prices[k]);
        }
        // The lock is static and would carry over into the next case if it stayed set.
        GameplayManager::gameFinished = false;
    }
}

TEST_F(AidsFixture, BuyPopupSellsEachPackAtItsPriceAndRefusesShortCoins) {
    struct Case {
        bool hints; // the goods: hints (hint button) or letter picks (pick button)
        int row, coins;
        int coinsAfter, goodsAfter;
        bool note;       // the short-of-coins note shows
        bool popupStays; // the buy popup is still up a second later
    };
    // Each pack is tried at its price and one coin short of it. The third hint pack is bought with
    // 1000 coins instead, leaving 1000 - 400 = 600, which shows that the price is subtracted and
    // the balance not simply cleared.
    const Case cases[] = {
        {true, 1, 200, 0, 3, false, false},     {true, 1, 199, 199, 0, true, false},
        {true, 2, 300, 0, 10, false, false},    {true, 2, 299, 299, 0, true, false},
        {true, 3, 1000, 600, 25, false, false}, {true, 3, 399, 399, 0, true, false},
        {false, 1, 250, 0, 3, false, false},    {false, 1, 249, 249, 0, true, true},
        {false, 2, 400, 0, 10, false, false},   {false, 2, 399, 399, 0, true, true},
        {false, 3, 500, 0, 25, false, false},   {false, 3, 499, 499, 0, true, true},
    };
    GameplayManager& gm = openWithAids(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hints ? "hints" : "picks") + " row " + std::to_string(c.row) + " with " +
                     std::to_string(c.coins));
        const char* goods = c.hints ? "HintsCount" : "LetterPickCount";
        // Both stocks start at zero, so the aid button opens the popup and the stock afterwards
        // equals the size of the pack bought.
        prefs().setInt("HintsCount", 0);
        prefs().setInt("LetterPickCount", 0);
        prefs().setInt("CoinsCount", c.coins);
        tap(c.hints ? gm.Hints.get() : gm.HandPick.get());
        wait(0.5); // the opening animation
        ASSERT_TRUE(buyPopup()->activeSelf());
        EXPECT_EQ(text("Canvas/PopUps/BuyHintsAndShuffles/AnimationHolder/Title"),
                  c.hints ? "Get More Hints" : "Get More HandPicks");
        tap(find("Canvas/PopUps/BuyHintsAndShuffles/AnimationHolder/Row" + std::to_string(c.row) + "/Buy"));
        EXPECT_EQ(prefs().getInt("CoinsCount"), c.coinsAfter);
        EXPECT_EQ(prefs().getInt(goods), c.goodsAfter);
        EXPECT_EQ(gm.coinsText->text, std::to_string(c.coinsAfter));
        // The note is checked right after the press, before any waiting, and so are the coins and
        // the goods.
        EXPECT_EQ(find("Canvas/PopUps/EnoughCoinsPopup")->activeSelf(), c.note);
        if (c.note) EXPECT_EQ(lastSfx(), S::hidePopup);
        wait(1.0);
        // A purchase closes the popup. Short coins close it for hints too, but leave it open
        // behind the note for picks.
        EXPECT_EQ(buyPopup()->activeSelf(), c.popupStays);
        if (c.hints) EXPECT_EQ(gm.hintAmountText->text, std::to_string(c.goodsAfter));
        // Back to a quiet screen for the next case.
        if (c.note) tap(find("Canvas/PopUps/EnoughCoinsPopup/AnimationHolder/Ok"));
        if (buyPopup()->activeSelf()) tap(find("Canvas/PopUps/BuyHintsAndShuffles/AnimationHolder/Close"));
        wait(1.0);
    }
}

TEST_F(AidsFixture, BuyPopupClosesAndFreesTheMenuStack) {
    GameplayManager& gm = openWithAids(0);
    prefs().setInt("HintsCount", 0);
    tap(gm.Hints.get());
    wait(0.5);
    tap(find("Canvas/PopUps/BuyHintsAndShuffles/AnimationHolder/Close"));
    wait(1.0);
    EXPECT_FALSE(buyPopup()->activeSelf());
    // While this flag is set another popup cannot open, so hiding the popup object is not enough
    // to close it properly.
    EXPECT_FALSE(MenuManager::Instance->popupOpened);
    // Row 1 short of coins frees the stack at once, so the next popup opens.
    prefs().setInt("CoinsCount", 10);
    tap(gm.Hints.get());
    wait(0.5);
    tap(find("Canvas/PopUps/BuyHintsAndShuffles/AnimationHolder/Row1/Buy"));
    // No time is stepped between the press and this check: a refused hint purchase hides the popup
    // at once, without waiting for a closing animation.
    EXPECT_FALSE(buyPopup()->activeSelf());
    EXPECT_FALSE(MenuManager::Instance->popupOpened);
    tap(find("Canvas/PopUps/EnoughCoinsPopup/AnimationHolder/Ok"));
    EXPECT_FALSE(find("Canvas/PopUps/EnoughCoinsPopup")->activeSelf());
    tap(gm.Hints.get());
    EXPECT_TRUE(buyPopup()->activeSelf());
}

TEST_F(AidsFixture, ShuffleMovesLettersAroundTheCircleUnderTheLock) {
    GameplayManager& gm = openWithAids(1); // s, t, o, p
    std::vector<std::string> before = letters();
    std::vector<std::string> list = gm.offeredLetters;
    tap(gm.Shuffle.get());
    // Shuffling borrows the end-of-level flag as its lock, so words cannot be spelled while the
    // letters move.
    EXPECT_TRUE(GameplayManager::gameFinished);
    EXPECT_EQ(lastSfx(), S::shuffle);
    for (int n = 0; n < gm.offeredLettersHolder->childCount(); ++n)
        EXPECT_EQ(gm.offeredLettersHolder->child(n)
                      ->find("AnimationHolder")
                      ->getComponent<Animator>()
                      ->currentStateName(),
                  "Shuffle");
    // A second press while the first runs is refused and does not cut the lock short.
    seconds(0.5);
    tap(gm.Shuffle.get());
    // About 0.85 s after the first press the lock must still hold.
    seconds(0.35);
    EXPECT_TRUE(GameplayManager::gameFinished);
    // About 1.15 s after the first press but only 0.65 s after the second. A lock restarted by the
    // second press would still be held here.
    seconds(0.3);
    EXPECT_FALSE(GameplayManager::gameFinished);
    // Same letters, maybe elsewhere; every face shows its own letter.
    std::vector<std::string> after = letters();
    // Compared as a set with repeats, because a shuffle may leave letters where they were.
    EXPECT_TRUE(std::is_permutation(after.begin(), after.end(), before.begin(), before.end()));
    for (OfferedLetter* l : offered())
        EXPECT_EQ(l->letterHolder->text, gm.GetLetterSpriteForOfferedLetter(l->letter));
    // The manager's own list keeps its order; what moves is the letters on the circle.
    EXPECT_EQ(gm.offeredLetters, list);
    // Shuffling uses up no stock. The default of 3 lets the check pass whether or not the key has
    // been written.
    EXPECT_EQ(gm.shuffleAmountText->text, "3");
    EXPECT_EQ(prefs().getInt("ShufflesCount", 3), 3);
    // Shuffled letters still spell: the judge follows the letters, not the places.
    spell("stop");
    EXPECT_EQ(stripState(), "CorrectWord");
}

TEST_F(AidsFixture, ShuffleLeavesSomeoneElsesLockAlone) {
    GameplayManager& gm = openWithAids(0);
    std::vector<std::string> before = letters();
    // Stands for a lock that something else holds, such as the end of the level.
    GameplayManager::gameFinished = true;
    tap(gm.Shuffle.get());
    wait(1.5);
    // The wait outlasts a shuffle's own lock, so a refused shuffle that still released the flag
    // would be caught here.
    EXPECT_TRUE(GameplayManager::gameFinished);
    EXPECT_EQ(letters(), before);
    GameplayManager::gameFinished = false;
}

// A pick runs in two steps: the button enters a waiting mode and marks the hidden tiles, then a
// tap on one of them reveals it, takes the charge and leaves the mode.
TEST_F(AidsFixture, LetterPickRevealsTheChosenTileWithoutFindingTheWord) {
    GameplayManager& gm = openWithAids(0);
    spell("ate");
    wait(1.0);
    spell("eat");
    wait(1.0);
    prefs().setInt("LetterPickCount", 2);
    tap(gm.HandPick.get());
    // The mode is stored as the text "true" or "false", not as a number, and so can outlive the
    // level.
    EXPECT_EQ(prefs().getString("LetterPickStarted"), "true");
    EXPECT_TRUE(find("Canvas/WordPickSetup")->activeSelf());
    // Entering the mode costs nothing yet; the pick is charged when a tile is chosen.
    EXPECT_EQ(text("Canvas/Aids/HandPick/Count"), "2");
    SceneObject* last = row(gm, "tea");
    for (SceneObject* t : tiles(gm))
        EXPECT_EQ(t->find("PickButton")->activeSelf(), tileState(*t) == "Empty") << t->parent()->name();
    // The finger is ignored while the pick waits.
    spell("tea");
    // Spelling the last word would have ended the level, so this shows that the waiting mode
    // blocks the finger.
    EXPECT_FALSE(last->getComponent<TargetWord>()->wordSolved);

    SceneObject* chosen = last->child(1);
    tap(chosen->find("PickButton"));
    // Unlike a hint, a pick puts the tile straight into "Solved", although its word is still open.
    EXPECT_EQ(tileState(*chosen), "Solved");
    EXPECT_EQ(prefs().getInt("LetterPickCount"), 1);
    EXPECT_EQ(prefs().getString("LetterPickStarted"), "false");
    EXPECT_FALSE(find("Canvas/WordPickSetup")->activeSelf());
    for (SceneObject* t : tiles(gm))
        EXPECT_FALSE(t->find("PickButton")->activeSelf());
    // The label catches up with the store on the next frame.
    frames(1);
    EXPECT_EQ(text("Canvas/Aids/HandPick/Count"), "1");
    // The last word is still unfound: the level goes on until it is spelled.
    EXPECT_FALSE(last->getComponent<TargetWord>()->wordSolved);
    EXPECT_FALSE(GameplayManager::gameFinished);
    spell("tea");
    EXPECT_TRUE(GameplayManager::gameFinished);
    wait(1.0);
    // The tile was open before the word was found, so the word's reveal gives it a state of its
    // own, while its neighbours get the plain one.
    EXPECT_EQ(tileState(*chosen), "BonusLetterSolved");
    EXPECT_EQ(tileState(*last->child(0)), "Solved");
}

TEST_F(AidsFixture, LetterPickWithNothingHiddenOrNothingLeft) {
    GameplayManager& gm = openWithAids(0);
    // Every hidden tile hinted: picks left, but nothing to pick.
    prefs().setInt("HintsCount", 20);
    // Three words of three letters, none solved yet: 3 x 3 = 9 tiles.
    for (int n = 0; n < 9; ++n)
        tap(gm.Hints.get());
    ASSERT_EQ(countIn(gm, "Empty"), 0);
    prefs().setInt("LetterPickCount", 1);
    tap(gm.HandPick.get());
    // Still the default, so the key was not written and the waiting mode was not entered, although
    // a pick was in stock.
    EXPECT_EQ(prefs().getString("LetterPickStarted", "unset"), "unset");
    EXPECT_FALSE(find("Canvas/WordPickSetup")->activeSelf());
    EXPECT_FALSE(buyPopup()->activeSelf());
    // No picks left: the buy popup sells picks.
    prefs().setInt("LetterPickCount", 0);
    tap(gm.HandPick.get());
    ASSERT_TRUE(buyPopup()->activeSelf());
    const char* card = "Canvas/PopUps/BuyHintsAndShuffles/AnimationHolder/";
    EXPECT_EQ(text(std::string(card) + "Title"), "Get More HandPicks");
    // Same card and pack sizes as for hints, but with other names and higher prices.
    const char* items[] = {"Get 3x HandPicks", "Get 10x HandPicks", "Get 25x HandPicks"};
    const char* prices[] = {"250", "400", "500"};
    for (int k = 0; k < 3; ++k) {
        std::string r = std::string(card) + "Row" + std::to_string(k + 1) + "/";
        EXPECT_EQ(text(r + "Item"), items[k]);
        EXPECT_EQ(text(r + "Buy/Label"), prices[k]);
    }
    tap(find(std::string(card) + "Close"));
    EXPECT_FALSE(buyPopup()->activeSelf());
}

TEST_F(AidsFixture, LetterPickLeftWaitingResumesOnTheNextLevel) {
    struct Case {
        int picks;
        bool resumes;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.picks);
        // Set before the level opens, as if an earlier level had been left while a pick was
        // waiting.
        prefs().setString("LetterPickStarted", "true");
        prefs().setInt("LetterPickCount", c.picks);
        GameplayManager& gm = openWithAids(0);
        EXPECT_EQ(find("Canvas/WordPickSetup")->activeSelf(), c.resumes);
        // With no picks in stock the waiting mode could not be finished, so opening the level
        // writes the flag back to "false".
        EXPECT_EQ(prefs().getString("LetterPickStarted"), c.resumes ? "true" : "false");
        int shown = 0;
        for (SceneObject* t : tiles(gm))
            shown += t->find("PickButton")->activeSelf();
        EXPECT_EQ(shown > 0, c.resumes);
    }
}

TEST_F(AidsFixture, MagicButtonAppearsOnlyWhileCoinsAreLowAndOpensTheShop) {
    prefs().setInt("CoinsCount", 150);
    GameplayManager& gm = openWithAids(0);
    LevelAids* aids = LevelAids::of(gm);
    ASSERT_NE(aids, nullptr);
    // Twenty seconds with 150 coins bring no button, though a shorter wait is enough once the
    // coins are low.
    wait(20, 0.5);
    EXPECT_EQ(find("Canvas/MagicButton"), nullptr);
    prefs().setInt("CoinsCount", 99);
    // Brackets the delay: nothing 14.5 s after the coins dropped, the button there after 15.5 s.
    wait(14.5, 0.5);
    EXPECT_EQ(find("Canvas/MagicButton"), nullptr);
    wait(1.0);
    ASSERT_NE(find("Canvas/MagicButton"), nullptr);
    // The button alone does not interrupt the level; the lock is taken when the shop opens.
    EXPECT_FALSE(GameplayManager::gameFinished);
    EXPECT_FALSE(MenuManager::Instance->popupOpened);
    tap(find("Canvas/MagicButton"));
    EXPECT_TRUE(find("Canvas/PopUps/ShopMenu")->activeSelf());
    EXPECT_TRUE(GameplayManager::gameFinished);
    frames(1);
    EXPECT_EQ(text("Canvas/PopUps/ShopMenu/AnimationHolder/CoinsHolder/CoinsNumberTextShop"), "99");
    tap(find("Canvas/PopUps/ShopMenu/AnimationHolder/BackButton"));
    // The lock ends with the press on Back, while the menu itself needs the following second to
    // disappear.
    EXPECT_FALSE(GameplayManager::gameFinished);
    EXPECT_EQ(prefs().getInt("CoinsCount"), 99); // the shop shows, it does not pay
    wait(1.0);
    EXPECT_FALSE(find("Canvas/PopUps/ShopMenu")->activeSelf());
    // The coins are still low, yet the button stays away for far longer than the first delay.
    wait(59, 0.5);
    EXPECT_EQ(find("Canvas/MagicButton"), nullptr);
}

TEST_F(AidsFixture, UsingAnAidClosesItsTutorialOverlay) {
    struct Case {
        const char* button;
        int progress; // "word_match_level": unlocks the aid's row of the schedule
        const char* seenKey;
        std::vector<const char*> alreadySeen;
    };
    // The cases build on each other, since the tutorials come in order: an aid's overlay appears
    // once the earlier ones are marked as seen and the progress is high enough.
    const Case cases[] = {
        {"Shuffle", 2, "Tut1Shown", {}},
        {"Hints", 4, "Tut2Shown", {"Tut1Shown"}},
        {"HandPick", 6, "Tut3Shown", {"Tut1Shown", "Tut2Shown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        prefs().setInt("word_match_level", c.progress);
        // With a pick in stock the HandPick button starts a pick and does not open the buy popup.
        prefs().setInt("LetterPickCount", 1);
        for (const char* k : c.alreadySeen)
            prefs().setString(k, "true");
        // Plain open() and not openWithAids(), because here the schedule itself has to show the
        // button.
        open(0);
        wait(1.1);
        ASSERT_TRUE(find("Canvas/TutBlack")->activeSelf());
        tap(find(std::string("Canvas/Aids/") + c.button));
        EXPECT_FALSE(find("Canvas/TutBlack")->activeSelf());
        EXPECT_FALSE(find("Canvas/TutBox")->activeSelf());
        EXPECT_EQ(prefs().getString(c.seenKey), "true");
        // Lets a shuffle started by the tap finish and release its lock before the next level
        // opens.
        wait(1.5);
    }
}

// The hint tutorial makes sure there are hints to try; it tops an empty stock
// up to 3 and leaves a bought stock alone.
TEST_F(AidsFixture, TheHintTutorialNeverTakesBoughtHintsAway) {
    const std::pair<int, int> cases[] = {{0, 3}, {2, 3}, {3, 3}, {25, 25}};
    for (auto [owned, after] : cases) {
        SCOPED_TRACE(owned);
        prefs().setInt("word_match_level", 4);
        prefs().setString("Tut1Shown", "true");
        prefs().setString("Tut2Shown", "");
        prefs().setString("HintTutorialGranted", ""); // each case is the tutorial's first showing
        prefs().setInt("HintsCount", owned);
        open(0);
        wait(1.1);
        ASSERT_TRUE(find("Canvas/TutBlack")->activeSelf());
        EXPECT_EQ(prefs().getInt("HintsCount"), after);
    }
}

TEST_F(AidsFixture, HintOnABonusLevelUsesBothColumnsAndSkipsSolvedWords) {
    // Two target words only, yet a bonus level lays them out in two columns.
    GameplayManager& gm = openWithAids(3);
    ASSERT_TRUE(LevelLists::isBonus);
    wait(1.5); // the bonus letters fly in under the lock
    ASSERT_FALSE(GameplayManager::gameFinished);
    prefs().setInt("HintsCount", 20);
    int hidden = countIn(gm, "Empty");
    ASSERT_GT(hidden, 0);
    // One press more than there are hidden tiles; the count below shows that it was not charged.
    for (int n = 0; n < hidden + 1; ++n)
        tap(gm.Hints.get());
    EXPECT_EQ(prefs().getInt("HintsCount"), 20 - hidden);
    EXPECT_EQ(countIn(gm, "Empty"), 0);
    // Not spelled in this test, so the word is already solved when the level opens, and the hints
    // must have left its tiles as they were.
    SceneObject* solved = row(gm, "ac");
    ASSERT_NE(solved, nullptr);
    for (int n = 0; n < solved->childCount(); ++n)
        EXPECT_EQ(tileState(*solved->child(n)), "Solved");
}
