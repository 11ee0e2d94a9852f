/*
 * Shows the coin total at start and again on each change the wallet reports; watch_ keeps the
 * subscription with the component.
 */
#include "game/story/coincounter.h"

#include "engine/ui/Text.h"
#include "game/core/Wallet.h"
#include "game/shell/CounterText.h"

#include <string>

void coincounter::start() {
    counter = getComponent<wn::Text>();
    Wallet wallet(*context().prefs);
    watch_ = wallet.listen(WalletCounter::Coins, [this](std::int32_t coins) {
        if (counter) CounterText::show(*counter, coins);
    });
    if (counter) CounterText::show(*counter, wallet.coins());
}
