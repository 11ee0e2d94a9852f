/*
 * Stores the flag that CounterControler reads when a panel is enabled.
 */
#include "game/story/EnablingPlayBtn.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/core/FlagMarker.h"
#include "game/core/Keys.h"

void EnablingPlayBtn::onEnable() {
    context().prefs->setString(Keys::enableasdf, FlagMarker::True);
}
