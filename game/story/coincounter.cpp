/*
 * Listens for the wallet's coin changes, then writes the current balance once, so the text is
 * right before any change.
 */
#include "game/story/coincounter.h"

#include "engine/ui/Text.h"
#include "game/core/Wallet.h"

#include <string>

void coincounter::start() {
    counter = getComponent<wn::Text>();
    Wallet wallet(*context().prefs);
    watch_ = wallet.listen(WalletCounter::Coins, [this](std::int32_t coins) {
        if (counter) counter->setText(std::to_string(coins));
    });
    if (counter) counter->setText(std::to_string(wallet.coins()));
}
