/*
 * Writes the wallet's letter-pick balance into a text at start, then again whenever the wallet's
 * watch reports a new count.
 */
#include "game/play/LeterPickCounter.h"

#include "engine/ui/Text.h"
#include "game/core/Wallet.h"

#include <string>

void LeterPickCounter::start() {
    Wallet wallet(*context().prefs);
    watch_ = wallet.listen(WalletCounter::LetterPicks, [this](std::int32_t n) {
        if (Counter) Counter->setText(std::to_string(n));
    });
    if (Counter) Counter->setText(std::to_string(wallet.letterPicks()));
}
