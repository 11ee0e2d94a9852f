#pragma once
// The player's wallet: coins, hints, shuffles, letter picks and keys, kept as
// five integer preferences. Nothing caches a balance: every call reads the
// store and every change is written back at once, so all screens agree.
// No balance ever goes below zero.
#include <cstdint>
#include <string_view>

namespace wn {
class PreferenceStore;
}

enum class WalletCounter { Coins, Hints, Shuffles, LetterPicks, Keys };

class Wallet {
  public:
    // What the first-start grant pays.
    static constexpr std::int32_t firstStartKeys = 3;
    static constexpr std::int32_t firstStartCoins = 100;

    explicit Wallet(wn::PreferenceStore& store) : store_(store) {}

    static std::string_view keyOf(WalletCounter counter);
    // The balance a counter reads as before anything was written.
    static std::int32_t absentDefault(WalletCounter counter);

    std::int32_t balance(WalletCounter counter) const;
    std::int32_t coins() const { return balance(WalletCounter::Coins); }
    std::int32_t hints() const { return balance(WalletCounter::Hints); }
    std::int32_t shuffles() const { return balance(WalletCounter::Shuffles); }
    std::int32_t letterPicks() const { return balance(WalletCounter::LetterPicks); }
    std::int32_t keys() const { return balance(WalletCounter::Keys); }

    // Credits n (n >= 0; a negative amount is refused with a log line). A
    // balance that would pass the largest integer stops there instead of
    // wrapping round to a negative one.
    bool add(WalletCounter counter, std::int32_t n);
    // Debits n only when the balance covers it; says whether it happened.
    bool trySpend(WalletCounter counter, std::int32_t n);
    // Assigns a balance (tutorials top hints up to 3, for one); refuses < 0.
    bool set(WalletCounter counter, std::int32_t value);

    // The first-start grant: keys = 3 and coins = 100 (assignments), then
    // "once_in_life" = "sds". Paid only while "once_in_life" is not "sds", so
    // again after a reset. Returns whether it was paid.
    bool payFirstStartGrant();

  private:
    wn::PreferenceStore& store_;
};
