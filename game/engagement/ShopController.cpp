/*
 * Watches the coin balance and also shows it once at start, because the listener is called only
 * after a change.
 */
#include "game/engagement/ShopController.h"

#include "engine/ui/Text.h"
#include "game/core/Wallet.h"
#include "game/shell/CounterText.h"

#include <string>

void ShopController::start() {
    Wallet wallet(*context().prefs);
    watch_ = wallet.listen(WalletCounter::Coins, [this](std::int32_t n) {
        if (CoinsCount) CounterText::show(*CoinsCount, n);
    });
    if (CoinsCount) CounterText::show(*CoinsCount, wallet.coins());
}
