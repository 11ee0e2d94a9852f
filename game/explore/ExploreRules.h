#pragma once
// The explorer's rules: what must hold after every step a tireless player
// takes. Each rule judges the facts the explorer read off the game during one
// step (StepFacts); the checker keeps what carries from step to step (rewards
// and purchases that happened but were not paid yet). Pure: no engine, so a
// table of made-up steps can try every rule.
#include "game/core/Economy.h"
#include "game/core/Wallet.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// One write of a balance, as the store saw it.
struct BalanceChange {
    WalletCounter counter = WalletCounter::Coins;
    int before = 0;
    int after = 0;
    bool inReplay = false; // made while a replayed level (one that pays nothing) was open
};

// One look at the screen while the explorer waited after its input.
struct ScreenSample {
    double seconds = 0; // game seconds since the input
    int controls = 0;   // controls a finger can reach (buttons, the letter circle)
    std::string
        blocker; // what may leave nothing to tap for a while: a loading cover, a video ad, a timed sequence
};

struct StepFacts {
    int step = 0;
    std::string action; // how the log names it

    // Paid once: every balance write in order, and the events seen in the store.
    std::vector<BalanceChange> changes;
    int levelsWon = 0;       // the level address moved on
    int locationsBought = 0; // a location's unlock key was set
    int tasksDone = 0;       // a story task was marked done
    int dailyCollected = 0;  // a daily reward was taken
    int dailyDay = 0;        // the day of the cycle it paid (1 to 5)
    bool firstStart = false; // the first-start grant was marked paid
    int jarPaid = 0;         // coins the bonus-word jar held when it was emptied
    bool reset = false;      // the player reset the progress: every balance starts again

    // A way forward.
    std::vector<ScreenSample> screen;
    std::string onScreen; // the texts on screen, for the message

    // Kept: the store just before a restart and just after it.
    bool restarted = false;
    std::map<std::string, std::string> storedBefore, storedAfter;

    // No error.
    std::vector<std::string> errors;

    // Back asks for no ad.
    bool backKey = false; // the step pressed the back key
    int adsCameUp = 0;    // advertisements that came on screen during the step (none queued before it)

    // Sound state.
    bool soundStoredOff = false, musicStoredOff = false;
    int audibleSounds = 0; // the most sounds heard at once during the step
};

struct RuleBreak {
    std::string rule;
    std::string message;
};

class InvariantChecker {
  public:
    static constexpr const char* kWayForward = "a way forward";
    static constexpr const char* kPaidOnce = "paid once";
    static constexpr const char* kKept = "kept";
    static constexpr const char* kNoError = "no error";
    static constexpr const char* kSoundState = "sound state";
    static constexpr const char* kBackAsksNoAd = "back asks for no ad";
    // Game seconds a screen may leave nothing to tap, blockers aside.
    static constexpr double kWayForwardSeconds = 6.0;
    // The dearest story task, in keys.
    static constexpr int kMostKeysForATask = 10;

    explicit InvariantChecker(const Economy& economy) : economy_(economy) {}

    // Leaves a rule unchecked (a known fault still open).
    void ignore(const std::string& rule) { ignored_.push_back(rule); }

    // The first rule the step breaks, if any; events that are not paid yet
    // carry over to the next steps.
    std::optional<RuleBreak> check(const StepFacts& facts);

    // One rule each, for the tests.
    static std::optional<RuleBreak> wayForward(const StepFacts& facts);
    std::optional<RuleBreak> paidOnce(const StepFacts& facts);
    static std::optional<RuleBreak> kept(const StepFacts& facts);
    static std::optional<RuleBreak> noError(const StepFacts& facts);
    static std::optional<RuleBreak> soundState(const StepFacts& facts);
    static std::optional<RuleBreak> backAsksNoAd(const StepFacts& facts);

  private:
    Economy economy_;
    std::vector<std::string> ignored_;
    // Happened and not paid yet (a level's reward is paid on its popup, a step or more later).
    int levelRewardsDue_ = 0, levelKeysDue_ = 0, locationsDue_ = 0, tasksDue_ = 0, dailyDue_ = 0;
    int dailyDay_ = 0, jarDue_ = 0;
};
