/*
 * Keeps one recorder alive across scene loads and passes a pause or quit on to
 * DailyRewards::recordLeaving with the current time.
 */
#include "game/engagement/DailyVisitRecorder.h"

#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/engagement/DailyRewards.h"

DailyVisitRecorder* DailyVisitRecorder::Instance = nullptr;

void DailyVisitRecorder::awake() {
    if (Instance && Instance != this) {
        scene().destroy(*this);
        return;
    }
    Instance = this;
    if (context().scenes) context().scenes->dontDestroyOnLoad(object());
}

void DailyVisitRecorder::onDestroy() {
    // A copy rejected in awake() is destroyed too, and must not clear the pointer to the surviving
    // recorder.
    if (Instance == this) Instance = nullptr;
}

void DailyVisitRecorder::onApplicationPause(bool paused) {
    if (paused) record();
}

void DailyVisitRecorder::onApplicationQuit() {
    record();
}

void DailyVisitRecorder::record() {
    // Keeps a rejected copy from writing.
    if (Instance != this || !context().prefs) return;
    DailyRewards::recordLeaving(*context().prefs,
                                context().platform ? context().platform->now() : wn::Platform::systemNow());
}
