#include "game/story/coincounter.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/core/Wallet.h"

#include <string>

void coincounter::start() {
    counter = getComponent<wn::Text>();
}

void coincounter::update() {
    if (counter) counter->setText(std::to_string(Wallet(*context().prefs).coins()));
}
