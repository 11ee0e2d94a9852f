/*
 * Keeps a held amount per wallet counter and shows the balance less that amount. Each change of a
 * hold refreshes the scene's balance texts; the wallet itself is only read.
 */
#include "game/shell/BalanceHold.h"

#include "engine/scene/Scene.h"
#include "game/shell/BalanceText.h"

#include <algorithm>

std::int32_t BalanceHold::shown(WalletCounter counter) const {
    if (!context().prefs) return 0;
    // A balance of 120 with 30 held shows 90; a balance of 20 with 30 held shows 0.
    return std::max(0, Wallet(*context().prefs).balance(counter) - held(counter));
}

void BalanceHold::hold(WalletCounter counter, std::int32_t n) {
    if (n <= 0) return;
    held_[index(counter)] += n;
    refreshCounters();
}

void BalanceHold::release(WalletCounter counter, std::int32_t n) {
    std::int32_t& h = held_[index(counter)];
    // Releasing 10 when 4 are held frees 4; a negative n becomes 0 and changes nothing.
    n = std::clamp(n, 0, h);
    if (n == 0) return;
    h -= n;
    refreshCounters();
}

void BalanceHold::releaseAll() {
    if (std::all_of(held_.begin(), held_.end(), [](std::int32_t h) { return h == 0; })) return;
    held_.fill(0);
    refreshCounters();
}

BalanceHold* BalanceHold::of(const wn::Component& c) {
    return c.scene().findObjectOfType<BalanceHold>(true);
}

void BalanceHold::refreshCounters() {
    for (BalanceText* t : scene().findObjectsOfType<BalanceText>(true))
        t->refresh();
}
