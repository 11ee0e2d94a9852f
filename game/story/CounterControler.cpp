/*
 * Writes the wallet's key and coin balances into their texts at start, after which two wallet
 * listeners keep them current.
 */
#include "game/story/CounterControler.h"

#include "engine/ui/Text.h"
#include "game/core/FlagMarker.h"
#include "game/core/Keys.h"
#include "game/core/Wallet.h"
#include "game/shell/CounterText.h"

#include <string>

void CounterControler::onEnable() {
    // The leading :: is needed because the text member Keys hides the global Keys here. An unset
    // flag leaves the button as it was.
    if (PlayBtn && ::Keys::isFlagSet(*context().prefs, ::Keys::enableasdf, FlagMarker::True))
        PlayBtn->setActive(true);
}

void CounterControler::start() {
    Wallet wallet(*context().prefs);
    keysWatch_ = wallet.listen(WalletCounter::Keys, [this](std::int32_t n) {
        if (Keys) CounterText::show(*Keys, n);
    });
    coinsWatch_ = wallet.listen(WalletCounter::Coins, [this](std::int32_t n) {
        if (Coins) CounterText::show(*Coins, n);
    });
    if (Keys) CounterText::show(*Keys, wallet.keys());
    if (Coins) CounterText::show(*Coins, wallet.coins());
}
