/*
 * Shows the storage notice card at once if one is due, or else when the storage reports one, and a
 * routine then fades it in, holds it and fades it out. showing_ stays true from show() until that
 * routine ends or Dismiss() cuts it short.
 */
#include "game/shell/StorageNotice.h"

#include "engine/prefs/PersistentStorage.h"
#include "engine/scene/EngineContext.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

using namespace wn;

void StorageNotice::start() {
    PersistentStorage* storage = context().storage;
    if (!storage || !card) return;
    if (storage->noticeDue()) {
        show();
        return;
    }
    // A failure later in the run (quota full) shows here if the home screen is up.
    watch_ = storage->watchNotice([this] { show(); });
}

void StorageNotice::onDestroy() {
    watch_.reset();
}

void StorageNotice::show() {
    PersistentStorage* storage = context().storage;
    if (showing_ || !storage || !storage->noticeDue()) return;
    // Marked as given before the card appears, so a tap that cuts it short doesn't make it due
    // again.
    storage->noticeGiven();
    watch_.reset();
    showing_ = true;
    card->setActive(true);
    startRoutine(play(), "StorageNotice");
}

void StorageNotice::Dismiss() {
    if (!showing_) return;
    // The routine must stop first, or it would go on to change a card already dismissed.
    stopAllRoutines();
    showing_ = false;
    card->setActive(false);
}

Routine StorageNotice::play() {
    // Unscaled time keeps the fade independent of the game's time scale; 0.15 seconds in, alpha is
    // 0.5.
    const double shown = time().unscaledTime;
    for (double t = 0; t < fadeSeconds; t = time().unscaledTime - shown) {
        if (group) group->setAlpha(float(t / fadeSeconds));
        co_await nextFrame();
    }
    // The loop ends before drawing a full fade, so full opacity is set here.
    if (group) group->setAlpha(1);
    co_await waitRealSeconds(showSeconds);
    const double leaving = time().unscaledTime;
    for (double t = 0; t < fadeSeconds; t = time().unscaledTime - leaving) {
        if (group) group->setAlpha(float(1 - t / fadeSeconds));
        co_await nextFrame();
    }
    showing_ = false;
    card->setActive(false);
}
