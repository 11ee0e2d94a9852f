#pragma once
// Steps every animator of the live scenes once per frame, in the app's
// "animators and tweens" phase.
namespace wn {

class SceneManager;

class AnimatorSystem {
  public:
    // Active, enabled animators advance by dt (game time) or unscaledDt (real
    // time), as their update mode says; disabled ones stay where they are.
    static void step(SceneManager& scenes, float dt, float unscaledDt);
};

} // namespace wn
