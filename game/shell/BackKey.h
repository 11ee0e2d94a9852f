#pragma once
// The back key (Escape on a desktop, back on a phone) means back, the same on
// every screen: one of these sits on each screen and asks the top thing first.
//
// - While the screen is busy (a scene is switching, a cover or an ad is up, a
//   popup is still closing) a press does nothing.
// - The top popup takes the press: its back control is pressed as a finger
//   would (its Close, Back, OK or Resume), or its own onBack runs. A popup with no way back (a consent
//   that must be answered) keeps the press and nothing happens.
// - Otherwise the screen's steps are asked in order, and the first that takes
//   the press ends it (cancel a waiting letter pick, leave a room, ...).
//
// Back never asks for an advertisement by itself: every step is what a
// player's tap on a way back would do.
#include "engine/scene/Component.h"

#include <functional>
#include <string_view>
#include <vector>

class Menu;
namespace wn {
class Button;
}

class BackKey : public wn::Component {
  public:
    // Says whether the screen is busy now.
    std::vector<std::function<bool()>> busy;
    // What back does on this screen with no popup up, top first; each says
    // whether it took the press.
    std::vector<std::function<bool()>> steps;

    void update() override;
    // One press of the back key.
    void press();

    // The popup drawn over all others in the active scene, if any is up.
    static Menu* topPopup(wn::Scene& scene);
    // The control back presses on `popup`: its own backControl, or else its
    // first button named like a way out; null when it has none.
    static wn::Button* backControlOf(Menu& popup);
    // The first shown button named `name` under `obj` (depth first), or null.
    static wn::Button* buttonNamed(wn::SceneObject& obj, std::string_view name);
};
