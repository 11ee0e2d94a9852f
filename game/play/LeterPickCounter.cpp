/*
 * Subscribes to the wallet's letter-pick count, then draws the current balance at once, so the
 * label needs no first change.
 */
#include "game/play/LeterPickCounter.h"

#include "engine/ui/Text.h"
#include "game/core/Wallet.h"
#include "game/shell/CounterText.h"

#include <string>

void LeterPickCounter::start() {
    Wallet wallet(*context().prefs);
    watch_ = wallet.listen(WalletCounter::LetterPicks, [this](std::int32_t n) {
        if (Counter) CounterText::show(*Counter, n);
    });
    if (Counter) CounterText::show(*Counter, wallet.letterPicks());
}
