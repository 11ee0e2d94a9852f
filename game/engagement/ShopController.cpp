#include "game/engagement/ShopController.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/core/Wallet.h"

#include <string>

void ShopController::update() {
    if (CoinsCount) CoinsCount->setText(std::to_string(Wallet(*context().prefs).coins()));
}
