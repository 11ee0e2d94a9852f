// The wallet over the store: first-start balances, the one-time grant, and
// spends that never take a balance below zero.
#include "game/core/Wallet.h"
#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/core/Economy.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Runs a Wallet over an in-memory preference store and checks both the balances it returns and the
// values it leaves in the store. Every test gets a fresh fixture and so starts from an empty
// store; tests that loop over cases call deleteAll() first, so that no case inherits a balance
// from the one before. Several tests put a second Wallet on the same store to show that the store,
// not the Wallet object, holds the balances and the listeners.
class WalletTest : public ::testing::Test {
  protected:
    void SetUp() override { wn::log::setEchoToStderr(false); }
    wn::MemoryPreferenceStore store;
    // Must stay below store: members are built in order of declaration, and the wallet is
    // constructed from the store.
    Wallet wallet{store};
};

TEST_F(WalletTest, AFirstStartReadsTheDefaultsUntilTheGrant) {
    EXPECT_EQ(wallet.hints(), 3);
    EXPECT_EQ(wallet.shuffles(), 3);
    EXPECT_EQ(wallet.letterPicks(), 0);
    EXPECT_EQ(wallet.coins(), 0);
    EXPECT_EQ(wallet.keys(), 0);
    EXPECT_TRUE(store.keys().empty()) << "reading must not write";

    // The grant takes coins from 0 to 100 and keys from 0 to 3, leaves hints at 3, and writes the
    // marker that blocks a second grant.
    EXPECT_TRUE(wallet.payFirstStartGrant());
    EXPECT_EQ(wallet.coins(), 100);
    EXPECT_EQ(wallet.keys(), 3);
    EXPECT_EQ(wallet.hints(), 3);
    EXPECT_EQ(store.getString(Keys::once_in_life), "sds");
}

TEST_F(WalletTest, TheGrantIsPaidOnceUntilAReset) {
    ASSERT_TRUE(wallet.payFirstStartGrant());
    // Spending 2 of the 3 keys leaves 1, so a second grant that paid would show up as 3.
    ASSERT_TRUE(wallet.trySpend(WalletCounter::Keys, 2));
    EXPECT_FALSE(wallet.payFirstStartGrant());
    EXPECT_EQ(wallet.keys(), 1);

    // The marker is an ordinary key in the store, so deleting everything makes the grant payable
    // again.
    store.deleteAll();
    EXPECT_FALSE(store.hasKey(Keys::once_in_life));
    EXPECT_TRUE(wallet.payFirstStartGrant());
    EXPECT_EQ(wallet.keys(), 3);
    EXPECT_EQ(wallet.coins(), 100);
}

TEST_F(WalletTest, TheGrantAssignsRatherThanAdds) {
    // With 40 coins and 1 key already held, a grant that added would end at 140 and 4.
    wallet.add(WalletCounter::Coins, 40);
    wallet.add(WalletCounter::Keys, 1);
    EXPECT_TRUE(wallet.payFirstStartGrant());
    EXPECT_EQ(wallet.coins(), 100);
    EXPECT_EQ(wallet.keys(), 3);
}

TEST_F(WalletTest, AGrantMarkerOtherThanSdsDoesNotCount) {
    // The marker is compared exactly: another case, another word or a trailing space each leave
    // the grant unpaid.
    for (const char* marker : {"SDS", "true", "sds "}) {
        SCOPED_TRACE(marker);
        store.deleteAll();
        store.setString(Keys::once_in_life, marker);
        EXPECT_TRUE(wallet.payFirstStartGrant());
    }
}

TEST_F(WalletTest, SpendsHappenOnlyWhenTheBalanceCoversThem) {
    struct Case {
        const char* name;
        // nullopt leaves the key absent, so the wallet falls back to 3 hints: a spend of 3
        // succeeds, one of 4 is refused.
        std::optional<std::int32_t> stored;
        std::int32_t spend;
        bool spent;
        std::int32_t after;
    };
    const Case cases[] = {
        {"exact balance", 5, 5, true, 0},
        {"one short", 5, 6, false, 5},
        {"empty", 0, 1, false, 0},
        {"absent hints use their default", std::nullopt, 3, true, 0},
        {"absent hints, one too many", std::nullopt, 4, false, 3},
        {"nothing", 2, 0, true, 2},
        {"negative amount", 2, -1, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.deleteAll();
        if (c.stored) store.setInt(SharedPreferences::HintsCount, *c.stored);
        EXPECT_EQ(wallet.trySpend(WalletCounter::Hints, c.spend), c.spent);
        EXPECT_EQ(wallet.hints(), c.after);
        // The fallback of -1 tells a missing key from a stored 0. A refused spend on absent hints
        // has no value to check here, so the balance is checked through the wallet alone.
        if (c.spent) {
            EXPECT_EQ(store.getInt(SharedPreferences::HintsCount, -1), c.after) << "written at once";
        }
    }
}

// One key for the economy's price, only when the coins cover it.
TEST_F(WalletTest, AKeyIsBoughtForCoinsOnlyWhenTheyCoverIt) {
    const std::int32_t price = Economy::current().keyPriceCoins;
    struct Case {
        const char* name;
        std::int32_t coins, keys;
        bool bought;
        std::int32_t coinsAfter, keysAfter;
    };
    // Built from the current price, so the cases hold for other prices too: price + 7 coins and 4
    // keys become 7 coins and 5 keys.
    const Case cases[] = {
        {"exact price", price, 0, true, 0, 1},
        {"more coins, keys held", price + 7, 4, true, 7, 5},
        {"one coin short", price - 1, 2, false, price - 1, 2},
        {"no coins", 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.deleteAll();
        wallet.set(WalletCounter::Coins, c.coins);
        wallet.set(WalletCounter::Keys, c.keys);
        EXPECT_EQ(wallet.buyKeyWithCoins(), c.bought);
        EXPECT_EQ(wallet.coins(), c.coinsAfter);
        EXPECT_EQ(wallet.keys(), c.keysAfter);
    }
}

TEST_F(WalletTest, RefusedAmountsAreLoggedAndChangeNothing) {
    // Counts one log line for each of the three refusals below; the accepted add of 10 must log no
    // refusal.
    wn::log::Capture log;
    wallet.add(WalletCounter::Coins, 10);
    EXPECT_FALSE(wallet.add(WalletCounter::Coins, -20));
    EXPECT_FALSE(wallet.trySpend(WalletCounter::Coins, -20));
    EXPECT_FALSE(wallet.set(WalletCounter::Coins, -1));
    EXPECT_EQ(wallet.coins(), 10);
    EXPECT_EQ(log.count("Wallet: refused"), 3);
}

TEST_F(WalletTest, ABalanceStopsAtTheLargestIntegerInsteadOfWrapping) {
    // Five below the maximum plus 15 would pass it by 10. The add stops at the maximum and still
    // reports success.
    wallet.set(WalletCounter::Coins, std::numeric_limits<std::int32_t>::max() - 5);
    EXPECT_TRUE(wallet.add(WalletCounter::Coins, 15));
    EXPECT_EQ(wallet.coins(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(WalletTest, EveryScreenSeesTheOthersChangesAtOnce) {
    // The shop's spend leaves 100 - 60 = 40, and the first wallet must refuse 41 at once. A
    // balance cached in either object would break this.
    Wallet shop(store);
    ASSERT_TRUE(wallet.payFirstStartGrant());
    ASSERT_TRUE(shop.trySpend(WalletCounter::Coins, 60));
    EXPECT_EQ(wallet.coins(), 40);
    EXPECT_FALSE(wallet.trySpend(WalletCounter::Coins, 41));
    wallet.add(WalletCounter::LetterPicks, 2);
    EXPECT_EQ(shop.letterPicks(), 2);
    EXPECT_EQ(store.getInt(SharedPreferences::LetterPickCount), 2);
}

TEST_F(WalletTest, ListenersHearEveryChangeUntilTheirWatchEnds) {
    std::vector<std::pair<WalletCounter, std::int32_t>> heard;
    // Held in an optional so that the test can end this watch early while the keys watch goes on.
    std::optional<wn::PrefWatch> coins{wallet.listen(
        WalletCounter::Coins, [&](std::int32_t b) { heard.emplace_back(WalletCounter::Coins, b); })};
    // The Wallet here is a temporary, gone at the end of the statement, yet its watch must still
    // hear the changes made below.
    wn::PrefWatch keys = Wallet(store).listen(
        WalletCounter::Keys, [&](std::int32_t b) { heard.emplace_back(WalletCounter::Keys, b); });
    ASSERT_TRUE(wallet.payFirstStartGrant());
    wallet.add(WalletCounter::Coins, 15);
    EXPECT_FALSE(wallet.trySpend(WalletCounter::Coins, 1000)); // refused: no change, no call
    wallet.add(WalletCounter::Coins, 0);                       // no change, no call
    wallet.add(WalletCounter::Hints, 2);                       // nobody listens to hints
    using P = std::pair<WalletCounter, std::int32_t>;
    // The order matters: the grant writes keys before coins. Then 100 + 15 gives 115, and the
    // refused spend and the add of 0 leave no entry.
    EXPECT_EQ(
        heard,
        (std::vector<P>{{WalletCounter::Keys, 3}, {WalletCounter::Coins, 100}, {WalletCounter::Coins, 115}}));
    heard.clear();
    coins.reset(); // the component that showed coins is gone
    wallet.add(WalletCounter::Coins, 5);
    store.deleteAll(); // a reset: the keys fall back to their first-start balance
    EXPECT_EQ(heard, (std::vector<P>{{WalletCounter::Keys, 0}}));
}

TEST_F(WalletTest, AWatchMayOutliveItsStore) {
    wn::PrefWatch w;
    {
        wn::MemoryPreferenceStore gone;
        // The store dies at the closing brace while w still holds the watch, so ending the watch
        // afterwards must not depend on the store.
        w = Wallet(gone).listen(WalletCounter::Coins, [](std::int32_t) {});
        EXPECT_TRUE(w.active());
    }
    w.reset(); // harmless
    EXPECT_FALSE(w.active());
}

} // namespace
