// The explorer's rules, judged on small made-up steps: each case must break
// exactly the rule it names, or none.
#include "game/explore/ExploreRules.h"

#include <gtest/gtest.h>

namespace {

using C = WalletCounter;

// Feeds made-up StepFacts to InvariantChecker and compares the rule it reports, if there is one,
// with the rule expected. The table covers single steps, each judged by a new checker, because a
// checker remembers rewards still due from one step to the next. The tests after it pass several
// steps to one checker to exercise that memory, and their order matters. The last tests look at
// the wording of a message and at a rule being ignored.
struct Case {
    const char* name;
    StepFacts facts;
    const char* broken; // the rule that must break, or nullptr
};

// The neutral step that the cases start from. Its one screen entry offers a control at second 0,
// which keeps the way-forward rule satisfied, so a case breaks only what its own changes or edits
// bring in.
StepFacts changes(std::vector<BalanceChange> c) {
    StepFacts f;
    f.action = "tap \"X\"";
    f.changes = std::move(c);
    f.screen = {{0, 1, ""}};
    return f;
}

// Takes the facts by value, edits that copy and returns it, so a table row can adjust a step
// inside a single expression.
template <class F> StepFacts with(StepFacts f, F&& edit) {
    edit(f);
    return f;
}

// The cases come in pairs where they can: one that keeps a rule and a close variant that breaks
// it, so a rule that is too strict fails as surely as one that is too loose.
std::vector<Case> singleSteps() {
    // The same defaults as the Economy{} given to the checker, so the prices in the rows and those
    // in the rules agree.
    const Economy e;
    // Each change is a counter with its balance before and after, and it needs a cause. Some
    // causes are flags on the step, such as levelsWon; others are matching changes, such as a
    // charge of one key price with one key gained. Two charges and one key therefore break the
    // rule, while two charges and two keys do not. Hints going from 25 to 3 destroy bought stock,
    // but 0 to 3 is an allowed top-up.
    return {
        // paid once
        {"a won level pays its coins and a key",
         with(changes({{C::Coins, 100, 115}, {C::Keys, 3, 4}}), [](StepFacts& f) { f.levelsWon = 1; }),
         nullptr},
        {"coins with no level won", changes({{C::Coins, 100, 115}}), InvariantChecker::kPaidOnce},
        {"a level's reward paid twice",
         with(changes({{C::Coins, 100, 115}, {C::Coins, 115, 130}}), [](StepFacts& f) { f.levelsWon = 1; }),
         InvariantChecker::kPaidOnce},
        {"a location bought once",
         with(changes({{C::Coins, 2500, 2500 - e.locationPrice}}),
              [](StepFacts& f) { f.locationsBought = 1; }),
         nullptr},
        {"a location charged twice for one purchase",
         with(changes({{C::Coins, 2500, 2500 - e.locationPrice},
                       {C::Coins, 2500 - e.locationPrice, 2500 - 2 * e.locationPrice}}),
              [](StepFacts& f) { f.locationsBought = 1; }),
         InvariantChecker::kPaidOnce},
        {"a pack of hints bought",
         changes({{C::Coins, 500, 500 - e.hintPrices[2]}, {C::Hints, 0, e.packAmounts[2]}}), nullptr},
        {"letter picks bought",
         changes({{C::Coins, 500, 500 - e.letterPickPrices[0]}, {C::LetterPicks, 1, 1 + e.packAmounts[0]}}),
         nullptr},
        {"keys bought for coins, one tap each",
         changes({{C::Coins, 400, 400 - e.keyPriceCoins},
                  {C::Keys, 0, 1},
                  {C::Coins, 400 - e.keyPriceCoins, 400 - 2 * e.keyPriceCoins},
                  {C::Keys, 1, 2}}),
         nullptr},
        {"a key charged twice",
         changes({{C::Coins, 400, 400 - e.keyPriceCoins},
                  {C::Coins, 400 - e.keyPriceCoins, 400 - 2 * e.keyPriceCoins},
                  {C::Keys, 0, 1}}),
         InvariantChecker::kPaidOnce},
        {"a key given with no coins taken", changes({{C::Keys, 0, 1}}), InvariantChecker::kPaidOnce},
        {"a bonus letter's coin in a level won for the first time", changes({{C::Coins, 10, 11}}), nullptr},
        {"a bonus letter's coin in a replayed level", changes({{C::Coins, 10, 11, /*inReplay=*/true}}),
         InvariantChecker::kPaidOnce},
        {"coins charged and no pack given", changes({{C::Coins, 500, 500 - e.hintPrices[1]}}),
         InvariantChecker::kPaidOnce},
        {"one pack, two charges",
         changes({{C::Coins, 900, 900 - e.hintPrices[2]},
                  {C::Coins, 900 - e.hintPrices[2], 900 - 2 * e.hintPrices[2]},
                  {C::Hints, 0, e.packAmounts[2]}}),
         InvariantChecker::kPaidOnce},
        {"a hint used", changes({{C::Hints, 25, 24}}), nullptr},
        {"bought hints set back to 3", changes({{C::Hints, 25, 3}}), InvariantChecker::kPaidOnce},
        {"an empty stock of hints topped up to 3", changes({{C::Hints, 0, 3}}), nullptr},
        {"a task paid in keys", with(changes({{C::Keys, 5, 2}}), [](StepFacts& f) { f.tasksDone = 1; }),
         nullptr},
        {"keys charged for no task", changes({{C::Keys, 5, 2}}), InvariantChecker::kPaidOnce},
        {"a reset takes everything",
         with(changes({{C::Coins, 2500, 0}, {C::Hints, 25, 0}}), [](StepFacts& f) { f.reset = true; }),
         nullptr},
        {"a balance below 0", changes({{C::Coins, 10, -990}}), InvariantChecker::kPaidOnce},
        {"the first-start grant",
         with(changes({{C::Coins, 0, 100}, {C::Keys, 0, 3}}), [](StepFacts& f) { f.firstStart = true; }),
         nullptr},
        {"a daily reward of day 3",
         with(changes({{C::Coins, 100, 100 + e.dailyRewardFor(3)}}),
              [](StepFacts& f) {
                  // The amount must fit the day named here, so both fields are needed to account
                  // for the coins.
                  f.dailyCollected = 1;
                  f.dailyDay = 3;
              }),
         nullptr},
        {"a daily reward taken twice",
         with(changes({{C::Coins, 100, 100 + e.dailyRewardFor(4)},
                       {C::Coins, 100 + e.dailyRewardFor(4), 100 + 2 * e.dailyRewardFor(4)}}),
              [](StepFacts& f) {
                  // One collection is reported but day 4's amount arrives twice, so the second
                  // payment has no cause.
                  f.dailyCollected = 1;
                  f.dailyDay = 4;
              }),
         InvariantChecker::kPaidOnce},
        {"the jar's coins", with(changes({{C::Coins, 100, 125}}), [](StepFacts& f) { f.jarPaid = 25; }),
         nullptr},
        {"a bonus letter's coin", changes({{C::Coins, 100, 100 + e.bonusLetterCoins}}), nullptr},

        // a way forward
        {"a control at once", changes({}), nullptr},
        {"a popup's button after 2 s",
         with(changes({}),
              [](StepFacts& f) {
                  // Each entry holds the second, the number of controls that can be tapped, and
                  // what excuses there being none. Here the wait is 2 s, which is within the
                  // limit.
                  f.screen = {{0, 0, ""}, {2, 1, ""}};
              }),
         nullptr},
        {"nothing to tap for 6 s",
         with(changes({}),
              [](StepFacts& f) {
                  // Six seconds pass with no control and no excuse, which is too long.
                  f.screen = {{0, 0, ""}, {3, 0, ""}, {6, 0, ""}};
              }),
         InvariantChecker::kWayForward},
        {"a 30 s video, then its Close button",
         with(changes({}),
              [](StepFacts& f) {
                  // The advertisement excuses its 30 s, and the control comes 1 s after it, so
                  // only a short wait counts.
                  f.screen = {{0, 0, "an advertisement"}, {30, 0, "an advertisement"}, {31, 1, ""}};
              }),
         nullptr},
        {"nothing after the video ended",
         with(changes({}),
              [](StepFacts& f) {
                  // The wait counts from the end of the advertisement: 30 to 36.5 is 6.5 s with
                  // nothing to tap.
                  f.screen = {{0, 0, "an advertisement"}, {30, 0, ""}, {33, 0, ""}, {36.5, 0, ""}};
              }),
         InvariantChecker::kWayForward},

        // no error
        {"an error in the log",
         with(changes({}), [](StepFacts& f) { f.errors = {"Can't load scene: decor9"}; }),
         InvariantChecker::kNoError},

        // sound state
        {"silence with sound off",
         with(changes({}),
              [](StepFacts& f) {
                  f.soundStoredOff = f.musicStoredOff = true;
                  f.audibleSounds = 0;
              }),
         nullptr},
        {"music heard with sound off",
         with(changes({}),
              [](StepFacts& f) {
                  // With both switches off, a single audible sound is enough to break the rule.
                  f.soundStoredOff = f.musicStoredOff = true;
                  f.audibleSounds = 1;
              }),
         InvariantChecker::kSoundState},
        {"sound heard with only music off",
         with(changes({}),
              [](StepFacts& f) {
                  // The facts give only a number of sounds, not which of them are music, so sounds
                  // heard while the sound switch is still on are no proof of a fault.
                  f.musicStoredOff = true;
                  f.audibleSounds = 2;
              }),
         nullptr},

        // back asks for no ad
        {"an ad after the back key",
         with(changes({}),
              [](StepFacts& f) {
                  // It takes both the back key and an advertisement in one step to break this
                  // rule; the two rows that follow have one without the other and break nothing.
                  f.action = "press back";
                  f.backKey = true;
                  f.adsCameUp = 1;
              }),
         InvariantChecker::kBackAsksNoAd},
        {"the back key and no ad", with(changes({}), [](StepFacts& f) { f.backKey = true; }), nullptr},
        {"an ad after the pause button", with(changes({}), [](StepFacts& f) { f.adsCameUp = 1; }), nullptr},

        // kept
        {"everything read back after a restart",
         with(changes({}),
              [](StepFacts& f) {
                  // Marks the step as a restart, across which the stored keys and values are
                  // compared.
                  f.restarted = true;
                  f.storedBefore = {{"CoinsCount", "115"}, {"KeyCount", "4"}};
                  f.storedAfter = f.storedBefore;
              }),
         nullptr},
        {"a balance lost over a restart",
         with(changes({}),
              [](StepFacts& f) {
                  f.restarted = true;
                  f.storedBefore = {{"CoinsCount", "115"}, {"KeyCount", "4"}};
                  // Only the coins differ, 115 before and 100 after; one changed value is enough.
                  f.storedAfter = {{"CoinsCount", "100"}, {"KeyCount", "4"}};
              }),
         InvariantChecker::kKept},
        {"a story key gone after a restart",
         with(changes({}),
              [](StepFacts& f) {
                  f.restarted = true;
                  // storedAfter stays empty, so this case covers a key that vanished, where the
                  // one above covers a value that changed.
                  f.storedBefore = {{"story1decor1", "\"end\""}};
              }),
         InvariantChecker::kKept},
    };
}

TEST(ExploreRules, EachCaseBreaksOnlyTheRuleItNames) {
    for (const Case& c : singleSteps()) {
        // New for every case, so that a win left unpaid in one row cannot excuse coins in a later
        // one.
        InvariantChecker checker{Economy{}};
        std::optional<RuleBreak> broken = checker.check(c.facts);
        // An empty optional means that no rule broke. The message reads through broken, which is
        // fine because its operands are evaluated only when the expectation fails, and then broken
        // holds a value.
        if (c.broken == nullptr)
            EXPECT_FALSE(broken) << c.name << ": broke \"" << broken->rule << "\": " << broken->message;
        else {
            // Has to be an ASSERT, because the lines below read through the optional.
            ASSERT_TRUE(broken) << c.name << ": no rule broke";
            EXPECT_EQ(broken->rule, c.broken) << c.name << ": " << broken->message;
            EXPECT_FALSE(broken->message.empty()) << c.name;
        }
    }
}

// A level's reward is paid on its popup, a step or more after the win; it is
// still paid once.
TEST(ExploreRules, AWinPaysOnceInALaterStep) {
    InvariantChecker checker{Economy{}};
    // No coins move in this step; the checker has to remember that one reward is due.
    StepFacts won = changes({});
    won.levelsWon = 1;
    EXPECT_FALSE(checker.check(won));
    // These 15 coins and one key settle the win, so the 15 coins in the next step have no cause
    // left and must break the rule.
    StepFacts paid = changes({{C::Coins, 100, 115}, {C::Keys, 3, 4}});
    EXPECT_FALSE(checker.check(paid));
    StepFacts again = changes({{C::Coins, 115, 130}});
    std::optional<RuleBreak> broken = checker.check(again);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->rule, InvariantChecker::kPaidOnce);
}

// Two levels won without their popups in between still owe one reward: the
// popup of the first is gone when the second is won.
// A key bought while a won level's key is still due is the key paid for; the
// level's key stays due.
TEST(ExploreRules, AKeyBoughtIsNotTakenForALevelsKeyStillDue) {
    // Shared by the checker and the amounts below, so the charge is exactly the price the checker
    // expects for a key.
    const Economy e;
    InvariantChecker checker{e};
    StepFacts win = changes({});
    win.levelsWon = 1;
    EXPECT_FALSE(checker.check(win));
    // Keys go from 2 to 3 with a charge of one key price, which explains the key completely.
    // Counting it as the level's key would leave the key in the next step unexplained.
    EXPECT_FALSE(checker.check(changes({{C::Coins, 400, 400 - e.keyPriceCoins}, {C::Keys, 2, 3}})));
    // The level's own reward, coins and key together, still due from the first step.
    EXPECT_FALSE(checker.check(changes({{C::Coins, 250, 250 + e.levelRewardCoins}, {C::Keys, 3, 4}})));
}

TEST(ExploreRules, UnpaidWinsDoNotPileUp) {
    InvariantChecker checker{Economy{}};
    // Three wins with no payment between them leave one reward due, not three.
    for (int i = 0; i < 3; ++i) {
        StepFacts won = changes({});
        won.levelsWon = 1;
        EXPECT_FALSE(checker.check(won));
    }
    // The first 15 coins use up that single reward, so the next 15 must be reported.
    EXPECT_FALSE(checker.check(changes({{C::Coins, 100, 115}})));
    EXPECT_TRUE(checker.check(changes({{C::Coins, 115, 130}})));
}

// The message names the action and what was on screen, so a failure reads on its own.
TEST(ExploreRules, AStuckScreenSaysWhatWasOnIt) {
    StepFacts f = changes({});
    // The action and the text on screen are set by hand so that the message can be searched for
    // parts of both.
    f.action = "tap \"Next\" (Canvas/StoryAtStart/Page5/Story/NextButton)";
    f.onScreen = "\"Play\"";
    f.screen = {{0, 0, ""}, {6, 0, ""}};
    // Called directly, without a checker, since this rule judges a step from its facts alone: 6 s
    // with nothing to tap.
    std::optional<RuleBreak> broken = InvariantChecker::wayForward(f);
    ASSERT_TRUE(broken);
    EXPECT_NE(broken->message.find("NextButton"), std::string::npos);
    EXPECT_NE(broken->message.find("\"Play\""), std::string::npos);
}

} // namespace

// An ignored rule lets the run go on to the next rule the step breaks.
TEST(ExploreRules, AnIgnoredRuleGivesWayToTheNext) {
    InvariantChecker checker{Economy{}};
    checker.ignore(InvariantChecker::kSoundState);
    // This step breaks two rules at once: hints fall from 25 to 3, and two sounds are heard with
    // both switches off. check() reports one break at a time, so with the sound rule ignored the
    // loss of hints has to be the one returned.
    StepFacts f = changes({{C::Hints, 25, 3}});
    f.soundStoredOff = f.musicStoredOff = true;
    f.audibleSounds = 2;
    std::optional<RuleBreak> broken = checker.check(f);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->rule, InvariantChecker::kPaidOnce);
}
