/*
 * Judges each step of a run against the game's rules and returns the first break, if there is one.
 * check hands the step's facts to one function per rule. Most of them look at that step alone,
 * while paidOnce keeps accounts in members from one step to the next: events add something owed,
 * and wallet changes must use it up. Steps therefore have to be checked in the order they were
 * played, and with none left out.
 */
#include "game/explore/ExploreRules.h"

#include <algorithm>
#include <string_view>

namespace {

std::string counterName(WalletCounter c) {
    return std::string(Wallet::keyOf(c));
}

std::string describe(const BalanceChange& c) {
    return counterName(c.counter) + " " + std::to_string(c.before) + " -> " + std::to_string(c.after);
}

// The index matters as much as the find: prices and pack amounts are matched by having the same
// position.
template <class A> int indexOf(const A& values, int v) {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == v) return int(i);
    return -1;
}

RuleBreak paidBreak(const std::string& message) {
    return {InvariantChecker::kPaidOnce, message};
}

} // namespace

std::optional<RuleBreak> InvariantChecker::check(const StepFacts& f) {
    // Every rule runs (paid once keeps its accounts even when ignored); the first break counts.
    std::optional<RuleBreak> found[] = {noError(f),    kept(f),         paidOnce(f),
                                        soundState(f), backAsksNoAd(f), wayForward(f)};
    // The array's order is the order of precedence. An ignored rule is passed over, so a break of
    // a later rule in the same step still comes out.
    for (auto& r : found)
        if (r && std::find(ignored_.begin(), ignored_.end(), r->rule) == ignored_.end()) return r;
    return std::nullopt;
}

// Returns no break if the looks end before the limit is reached, even when none of them found a
// control.
std::optional<RuleBreak> InvariantChecker::wayForward(const StepFacts& f) {
    // Time with nothing to tap counts from the input until the first look that
    // finds a control; time behind a blocker (a loading cover, a video ad, a
    // timed sequence) does not count.
    double waited = 0, last = 0;
    bool lastBlocked = false;
    for (const ScreenSample& s : f.screen) {
        // Each stretch between two looks is judged by the look at its start. With looks at 1 s
        // (blocked), 5 s (free) and 8 s, the first second counts, the next four do not and the
        // last three do, which makes 4 s.
        if (!lastBlocked) waited += s.seconds - last;
        last = s.seconds;
        lastBlocked = !s.blocker.empty();
        // Tested before the limit, so a control that turns up on the very look that reaches the
        // limit still passes.
        if (s.controls > 0) return std::nullopt;
        // The small tolerance keeps rounding in the summed times from pushing a full wait just
        // under the limit.
        if (waited >= kWayForwardSeconds - 1e-6)
            return RuleBreak{kWayForward,
                             "nothing to tap for " + std::to_string(int(waited)) + " s after " + f.action +
                                 " (on screen: " + (f.onScreen.empty() ? "no text" : f.onScreen) + ")"};
    }
    return std::nullopt;
}

// Every change of a wallet counter must have a cause. What is owed stays in the members, because a
// payout may come in a later step than its event. Each match uses up its debt, so a second
// identical payment finds nothing owed and is reported, unless it fits another accepted amount.
std::optional<RuleBreak> InvariantChecker::paidOnce(const StepFacts& f) {
    if (f.reset) {
        // A reset wipes the store; whatever was owed is gone with it.
        levelRewardsDue_ = levelKeysDue_ = locationsDue_ = tasksDue_ = dailyDue_ = jarDue_ = 0;
        // After a reset the balances jump for no matching event, so the one thing still checked is
        // that none is negative.
        for (const BalanceChange& c : f.changes)
            if (c.after < 0) return paidBreak(describe(c) + ": a balance below 0");
        return std::nullopt;
    }
    // Capped at one, so a win that shows up in the store over two steps does not allow a second
    // reward. Coins and keys are separate debts because they arrive as separate changes.
    levelRewardsDue_ = std::min(levelRewardsDue_ + f.levelsWon, 1);
    levelKeysDue_ = std::min(levelKeysDue_ + f.levelsWon, 1);
    locationsDue_ += f.locationsBought;
    tasksDue_ += f.tasksDone;
    // The day is kept along with the debt, since a later step that brings the coins no longer
    // carries it.
    if (f.dailyCollected > 0) {
        dailyDue_ = 1;
        dailyDay_ = f.dailyDay;
    }
    // The debt is the amount itself, so the payout must match it exactly.
    if (f.jarPaid > 0) jarDue_ = f.jarPaid;

    // Packs bought in this step: what a coin price may pay for.
    std::vector<BalanceChange> packs;
    // Collected before the main loop, so a coin charge finds its pack whether the pack comes
    // before or after it in the list of changes.
    for (const BalanceChange& c : f.changes)
        if ((c.counter == WalletCounter::Hints || c.counter == WalletCounter::LetterPicks) &&
            indexOf(economy_.packAmounts, c.after - c.before) >= 0)
            packs.push_back(c);
    // A pack is removed once it has paid for a charge. Two equal charges with one pack between
    // them therefore leave the second without a cause.
    auto takePack = [&](WalletCounter counter, int amount) {
        auto it = std::find_if(packs.begin(), packs.end(), [&](const BalanceChange& p) {
            return p.counter == counter && p.after - p.before == amount;
        });
        if (it == packs.end()) return false;
        packs.erase(it);
        return true;
    };

    // Keys bought for coins in this step: the coins go first, then the key.
    int keysPaidFor = 0;
    for (const BalanceChange& c : f.changes) {
        const int d = c.after - c.before;
        // Comes before the matching, so a balance below 0 is reported even when the charge itself
        // has a good reason.
        if (c.after < 0) return paidBreak(describe(c) + ": a balance below 0");
        if (d == 0) continue;
        switch (c.counter) {
        case WalletCounter::Coins:
            if (d > 0) {
                // Event rewards are tried before the amounts accepted without one. If the amounts
                // happened to be equal, the debt would be settled first and not stay open for a
                // later payment.
                if (d == economy_.levelRewardCoins && levelRewardsDue_ > 0) {
                    --levelRewardsDue_;
                    continue;
                }
                if (dailyDue_ > 0 && d == economy_.dailyRewardFor(dailyDay_)) {
                    --dailyDue_;
                    continue;
                }
                if (jarDue_ > 0 && d == jarDue_) {
                    jarDue_ = 0;
                    continue;
                }
                // Compares the balance reached, not the difference, because the first grant sets
                // the wallet to a known amount.
                if (f.firstStart && c.after == economy_.firstStartCoins) continue;
                // A replayed level pays nothing, its bonus letters neither.
                if (d == economy_.bonusLetterCoins && c.inReplay)
                    return paidBreak(describe(c) + ": a bonus letter paid in a replayed level");
                // These amounts need no event in the facts, so no debt is kept for them.
                if (d == economy_.bonusLetterCoins || d == economy_.rateRewardCoins ||
                    d == economy_.coinVideoReward)
                    continue;
                return paidBreak(describe(c) + ": " + std::to_string(d) +
                                 " coins paid for nothing that happened (a reward paid twice?)");
            }
            if (-d == economy_.locationPrice && locationsDue_ > 0) {
                --locationsDue_;
                continue;
            }
            // The position of the price gives the pack it buys: the third hint price needs a pack
            // of the third amount in this step. Each price list must keep the order of packAmounts
            // and be no longer. If no such hint pack is left, the same charge is still tried as a
            // letter pick price.
            if (int i = indexOf(economy_.hintPrices, -d);
                i >= 0 && takePack(WalletCounter::Hints, economy_.packAmounts[size_t(i)]))
                continue;
            if (int i = indexOf(economy_.letterPickPrices, -d);
                i >= 0 && takePack(WalletCounter::LetterPicks, economy_.packAmounts[size_t(i)]))
                continue;
            if (-d == economy_.keyPriceCoins) {
                // Held open until the key arrives further on in this same list; the check after
                // the loop catches a key that does not.
                ++keysPaidFor;
                continue;
            }
            return paidBreak(describe(c) + ": " + std::to_string(-d) +
                             " coins charged for nothing bought (a purchase charged twice?)");
        case WalletCounter::Keys:
            if (d > 0) {
                // A key just paid for is that key, even while a level's key is still due.
                if (d == 1 && keysPaidFor > 0) {
                    --keysPaidFor;
                    continue;
                }
                if (d == economy_.levelRewardKeys && levelKeysDue_ > 0) {
                    --levelKeysDue_;
                    continue;
                }
                if (f.firstStart && c.after == economy_.firstStartKeys) continue;
                return paidBreak(describe(c) + ": " + std::to_string(d) +
                                 " keys paid for nothing that happened (a reward paid twice?)");
            }
            // The facts do not say what a task cost, so any charge up to the limit is accepted,
            // once for each task done.
            if (-d <= kMostKeysForATask && tasksDue_ > 0) {
                --tasksDue_;
                continue;
            }
            return paidBreak(describe(c) + ": " + std::to_string(-d) +
                             " keys charged for no task done (a task charged twice?)");
        case WalletCounter::Hints:
        case WalletCounter::LetterPicks:
        case WalletCounter::Shuffles:
            if (d == -1) continue; // one aid used
            if (d < 0)
                return paidBreak(describe(c) + ": " + std::to_string(-d) +
                                 " taken away from the player (only using an aid spends one)");
            // A pack bought, or a free top-up of an empty stock (hints to 3, letter picks to 2).
            if (indexOf(economy_.packAmounts, d) >= 0 || (c.before < 3 && c.after <= 3)) continue;
            return paidBreak(describe(c) + ": " + std::to_string(d) + " given for nothing that happened");
        }
    }
    // For example, two unmatched charges at a price of 100 are reported as 200 coins for 2 keys.
    // The count is local, so the key has to come in the same step as its coins.
    if (keysPaidFor > 0)
        return paidBreak(std::to_string(keysPaidFor * economy_.keyPriceCoins) + " coins charged for " +
                         std::to_string(keysPaidFor) + " key(s) never given");
    return std::nullopt;
}

// Looks at steps with a restart and expects the store to read the same on both sides of it.
std::optional<RuleBreak> InvariantChecker::kept(const StepFacts& f) {
    if (!f.restarted) return std::nullopt;
    std::string diff;
    int n = 0;
    auto note = [&](const std::string& key, const std::string& before, const std::string& after) {
        // Every difference is counted but just the first five are written out. With seven, the
        // message says 7, lists five and ends with dots.
        if (++n > 5) return;
        diff += (diff.empty() ? "" : "; ") + key + " was " + before + ", is " + after;
    };
    // This pass finds changed and vanished keys; the one after it finds keys that are new.
    for (const auto& [key, before] : f.storedBefore) {
        auto it = f.storedAfter.find(key);
        std::string after = it == f.storedAfter.end() ? "<absent>" : it->second;
        if (after != before) note(key, before, after);
    }
    for (const auto& [key, after] : f.storedAfter)
        if (!f.storedBefore.count(key)) note(key, "<absent>", after);
    if (n == 0) return std::nullopt;
    return RuleBreak{kKept, std::to_string(n) + " stored value" + (n == 1 ? "" : "s") +
                                " not kept over a restart: " + diff + (n > 5 ? "; ..." : "")};
}

std::optional<RuleBreak> InvariantChecker::noError(const StepFacts& f) {
    if (f.errors.empty()) return std::nullopt;
    // Quotes the first error and counts the rest: three errors give the first one and "(and 2
    // more)".
    return RuleBreak{kNoError,
                     "the log said: " + f.errors.front() +
                         (f.errors.size() > 1 ? " (and " + std::to_string(f.errors.size() - 1) + " more)"
                                              : std::string())};
}

std::optional<RuleBreak> InvariantChecker::soundState(const StepFacts& f) {
    // Both settings must be off for this to apply. With one of them on, an audible sound may
    // belong to it, and the count does not tell which.
    if (!f.soundStoredOff || !f.musicStoredOff || f.audibleSounds == 0) return std::nullopt;
    return RuleBreak{kSoundState, std::to_string(f.audibleSounds) +
                                      " sound(s) audible while sound and music are stored off"};
}

std::optional<RuleBreak> InvariantChecker::backAsksNoAd(const StepFacts& f) {
    // The pause ad belongs to the pause button; back only ever goes back.
    if (!f.backKey || f.adsCameUp == 0) return std::nullopt;
    // The action's description goes into the message, so the log shows which press it was.
    return RuleBreak{kBackAsksNoAd, std::to_string(f.adsCameUp) + " advertisement" +
                                        (f.adsCameUp == 1 ? "" : "s") + " came up after " + f.action};
}
