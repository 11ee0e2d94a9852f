#pragma once
// Records the player's visit for the daily rewards wherever the game is left:
// going to the background or quitting (a window's close, a player's quit) on
// any screen writes "VremeQuit" and commits the store, by the rule of
// DailyRewards::recordLeaving. The home screen's DailyRewards does the same
// there, and reads the visit back when it opens.
// One lives across scenes; a copy a later scene brings removes itself.
#include "engine/scene/Component.h"

class DailyVisitRecorder : public wn::Component {
  public:
    static DailyVisitRecorder* Instance;

    void awake() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

  private:
    void record();
};
