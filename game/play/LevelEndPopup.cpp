/*
 * Each time the popup is enabled, a routine waits openSeconds, then starts the reward collection
 * or logs an error without one.
 */
#include "game/play/LevelEndPopup.h"

#include "engine/platform/Log.h"
#include "game/story/CollectionAnimation.h"

void LevelEndPopup::onEnable() {
    startRoutine(startReward(), "startReward");
}

wn::Routine LevelEndPopup::startReward() {
    co_await wn::waitSeconds(openSeconds);
    if (collection)
        collection->Startanimating();
    else
        wn::log::error("LevelEndPopup: the popup has no reward collection");
}
