#pragma once
// One target letter tile's side of the letter pick: its pick button is shown
// while a pick waits, and pressing it reveals this tile's letter without
// counting the word as found.
#include "engine/scene/Component.h"

#include <vector>

namespace wn {
class Animator;
}

class LetterPickFucntionality : public wn::Component {
  public:
    static constexpr double collectDelay = 1.0; // the grid exists by then

    wn::Animator* anim = nullptr;                          // the tile's "AnimationHolder" animator
    wn::Ref<wn::SceneObject> buttonxD;                     // the tile's pick button
    std::vector<wn::Ref<LetterPickFucntionality>> buttons; // every tile's pick side on the screen
    bool done = false;                                     // this tile was picked

    void awake() override;
    void start() override;

    // The pick button was pressed.
    void Solve();
    // Shows the pick button unless this tile was already picked.
    void EnableAll();
    void DisableAll();

    // Every pick side of the scene, in scene order.
    static std::vector<wn::Ref<LetterPickFucntionality>> collect(wn::Scene& scene);
};
