#include "game/story/CounterControler.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/core/FlagMarker.h"
#include "game/core/Keys.h"
#include "game/core/Wallet.h"

#include <string>

void CounterControler::onEnable() {
    if (PlayBtn && ::Keys::isFlagSet(*context().prefs, ::Keys::enableasdf, FlagMarker::True))
        PlayBtn->setActive(true);
}

void CounterControler::update() {
    Wallet wallet(*context().prefs);
    if (Keys) Keys->setText(std::to_string(wallet.keys()));
    if (Coins) Coins->setText(std::to_string(wallet.coins()));
}
