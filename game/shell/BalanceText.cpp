#include "game/shell/BalanceText.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/shell/BalanceHold.h"
#include "game/shell/CounterText.h"

#include <algorithm>

#include <string>

void BalanceText::onEnable() {
    if (!text) text = getComponent<wn::Text>();
    if (!context().prefs) return;
    Wallet wallet(*context().prefs);
    if (!watch_.active()) watch_ = wallet.listen(counter, [this](std::int32_t b) { show(b); });
    show(wallet.balance(counter));
}

void BalanceText::show(std::int32_t balance) {
    if (const BalanceHold* hold = BalanceHold::of(*this))
        balance = std::max(0, balance - hold->held(counter));
    if (text) CounterText::show(*text, balance);
}

void BalanceText::refresh() {
    if (context().prefs) show(Wallet(*context().prefs).balance(counter));
}

BalanceText& BalanceText::attach(wn::Text& t, WalletCounter counter) {
    BalanceText& b = t.object().addComponent<BalanceText>();
    b.counter = counter;
    b.text = &t;
    // Adding a component to a live object may already have enabled it with
    // the defaults; listen to the counter asked for instead.
    b.watch_.reset();
    if (b.isActiveAndEnabled()) b.onEnable();
    return b;
}
