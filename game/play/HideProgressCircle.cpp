/*
 * Polls connectivity and a stored flag on every update; with no reachability service the device
 * counts as online, so only the flag matters.
 */
#include "game/play/HideProgressCircle.h"

#include "engine/net/Reachability.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"

void HideProgressCircle::update() {
    bool offline = context().reachability && !context().reachability->isReachable();
    if (offline || context().prefs->getString("isProgressCircleActive") == "false") object().destroy();
}
