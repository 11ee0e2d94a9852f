#pragma once
// The one notice that the player's progress is not being kept (the browser
// refused storage, or stopped taking writes): a small card that slides in at
// the top of the home screen, stays a few seconds (a tap sends it away
// sooner) and does not block the game. The engine's PersistentStorage says
// when one is due; it is due once per run, so whichever home screen sees it
// first shows it, and no scene after that does.
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Component.h"

namespace wn {
class CanvasGroup;
}

class StorageNotice : public wn::Component {
  public:
    static constexpr double fadeSeconds = 0.3;
    static constexpr double showSeconds = 6.0;

    // The card (starts inactive) and the group that fades it.
    wn::SceneObject* card = nullptr;
    wn::CanvasGroup* group = nullptr;

    void start() override;
    void onDestroy() override;
    // Sends the card away at once (its tap).
    void Dismiss();
    bool showing() const { return showing_; }

  private:
    void show();
    wn::Routine play();

    wn::PrefWatch watch_;
    bool showing_ = false;
};
