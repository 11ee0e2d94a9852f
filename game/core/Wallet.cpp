/*
 * Turns each counter into its preference key and reads or writes the balance directly in the
 * store. add, trySpend and set refuse a negative amount with a log line and leave the balance
 * alone; buying a key and paying the first-start grant are built from them. No method here calls
 * save(), so committing the store is up to the caller, as DailyRewards::moneyCounter does after
 * its credit.
 */
#include "game/core/Wallet.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/Economy.h"
#include "game/core/FlagMarker.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"

#include <limits>
#include <string>

std::string_view Wallet::keyOf(WalletCounter counter) {
    switch (counter) {
    case WalletCounter::Coins:
        return SharedPreferences::CoinsCount;
    case WalletCounter::Hints:
        return SharedPreferences::HintsCount;
    case WalletCounter::Shuffles:
        return SharedPreferences::ShufflesCount;
    case WalletCounter::LetterPicks:
        return SharedPreferences::LetterPickCount;
    case WalletCounter::Keys:
        return SharedPreferences::KeyCount;
    }
    return {};
}

// Hints and shuffles read as 3 until first written, so spending 1 hint from an untouched counter
// stores 2.
std::int32_t Wallet::absentDefault(WalletCounter counter) {
    switch (counter) {
    case WalletCounter::Hints:
    case WalletCounter::Shuffles:
        return 3;
    case WalletCounter::Coins:
    case WalletCounter::LetterPicks:
    case WalletCounter::Keys:
        return 0;
    }
    return 0;
}

std::int32_t Wallet::balance(WalletCounter counter) const {
    return store_.getInt(keyOf(counter), absentDefault(counter));
}

bool Wallet::add(WalletCounter counter, std::int32_t n) {
    if (n < 0) {
        wn::log::warning("Wallet: refused to add " + std::to_string(n) + " to " +
                         std::string(keyOf(counter)));
        return false;
    }
    std::int32_t have = balance(counter);
    // Compares n with the room left, because have + n could itself overflow. With have at
    // 2147483600 and n at 100 the room is 47, so only 47 is credited. The have > 0 test must come
    // first, since subtracting a negative balance from the maximum would overflow too.
    if (have > 0 && n > std::numeric_limits<std::int32_t>::max() - have) {
        wn::log::warning("Wallet: " + std::string(keyOf(counter)) +
                         " is full; keeping it at the largest balance");
        n = std::numeric_limits<std::int32_t>::max() - have;
    }
    store_.setInt(keyOf(counter), have + n);
    return true;
}

bool Wallet::trySpend(WalletCounter counter, std::int32_t n) {
    if (n < 0) {
        wn::log::warning("Wallet: refused to spend " + std::to_string(n) + " " + std::string(keyOf(counter)));
        return false;
    }
    std::int32_t have = balance(counter);
    if (have < n) return false;
    store_.setInt(keyOf(counter), have - n);
    return true;
}

bool Wallet::set(WalletCounter counter, std::int32_t value) {
    if (value < 0) {
        wn::log::warning("Wallet: refused to set " + std::string(keyOf(counter)) + " to " +
                         std::to_string(value));
        return false;
    }
    store_.setInt(keyOf(counter), value);
    return true;
}

bool Wallet::buyKeyWithCoins() {
    // Coins are debited first and the key follows only if that succeeded, so a balance below the
    // price changes nothing.
    if (!trySpend(WalletCounter::Coins, Economy::current().keyPriceCoins)) return false;
    add(WalletCounter::Keys, 1);
    return true;
}

wn::PrefWatch Wallet::listen(WalletCounter counter, Listener listener) const {
    wn::PreferenceStore* store = &store_;
    return store_.watch(keyOf(counter), [store, counter, listener = std::move(listener)] {
        listener(Wallet(*store).balance(counter));
    });
}

bool Wallet::payFirstStartGrant() {
    if (Keys::isFlagSet(store_, Keys::once_in_life, FlagMarker::sds)) return false;
    set(WalletCounter::Keys, Economy::current().firstStartKeys);
    set(WalletCounter::Coins, Economy::current().firstStartCoins);
    // Stored after both balances; from here on the test at the top ends the call early.
    store_.setString(Keys::once_in_life, FlagMarker::sds);
    return true;
}
