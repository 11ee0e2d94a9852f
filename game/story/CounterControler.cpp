/*
 * Mirrors two wallet counters into texts through watches held as members, and shows the play
 * button if its stored flag is set at enabling.
 */
#include "game/story/CounterControler.h"

#include "engine/ui/Text.h"
#include "game/core/FlagMarker.h"
#include "game/core/Keys.h"
#include "game/core/Wallet.h"

#include <string>

void CounterControler::onEnable() {
    // The leading :: is needed because the member Keys hides the global one.
    if (PlayBtn && ::Keys::isFlagSet(*context().prefs, ::Keys::enableasdf, FlagMarker::True))
        PlayBtn->setActive(true);
}

void CounterControler::start() {
    Wallet wallet(*context().prefs);
    keysWatch_ = wallet.listen(WalletCounter::Keys, [this](std::int32_t n) {
        if (Keys) Keys->setText(std::to_string(n));
    });
    coinsWatch_ = wallet.listen(WalletCounter::Coins, [this](std::int32_t n) {
        if (Coins) Coins->setText(std::to_string(n));
    });
    // Fills both texts at once, so they need not wait for a first change.
    if (Keys) Keys->setText(std::to_string(wallet.keys()));
    if (Coins) Coins->setText(std::to_string(wallet.coins()));
}
