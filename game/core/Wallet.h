#pragma once
// The player's wallet: coins, hints, shuffles, letter picks and keys, kept as
// five integer preferences. It is the only writer of those keys. Nothing
// caches a balance: every call reads the store and every change is written
// back at once. Screens that show a balance listen (listen() below, or the
// BalanceText component) instead of polling or being written by whoever paid,
// so a new source of coins or keys needs nothing but a call to add().
// No balance ever goes below zero.
#include "engine/prefs/PreferenceStore.h"

#include <cstdint>
#include <functional>
#include <string_view>

enum class WalletCounter { Coins, Hints, Shuffles, LetterPicks, Keys };

class Wallet {
  public:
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

    // The shop's key for coins: one key for the economy's keyPriceCoins, paid
    // only when the coins cover it; says whether the key was bought. One call
    // buys one key, so each tap of a buy control buys once.
    bool buyKeyWithCoins();

    // Calls `listener` with the new balance after every change of `counter`,
    // whoever made it, for as long as the returned watch lives (keep it as a
    // member of the component that shows the balance).
    using Listener = std::function<void(std::int32_t balance)>;
    [[nodiscard]] wn::PrefWatch listen(WalletCounter counter, Listener listener) const;

    // The first-start grant: keys and coins set to the economy's grant
    // (3 and 100 as shipped; assignments, not additions), then
    // "once_in_life" = "sds". Paid only while "once_in_life" is not "sds", so
    // again after a reset. Returns whether it was paid.
    bool payFirstStartGrant();

  private:
    wn::PreferenceStore& store_;
};
