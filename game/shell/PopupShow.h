#pragma once
// Opening and closing a popup of the home screen by its Menu: "IsOpen" runs
// the animation, the popup sounds play, and a closed popup is deactivated once
// its closing animation had time to play. The home screen shows its one-time
// popups over each other (a first map visit can meet a location announcement),
// which the single-popup MenuManager of the word game would refuse.
namespace wn {
class Component;
class SceneObject;
} // namespace wn

namespace PopupShow {
constexpr double closeSeconds = 0.35;
void open(wn::SceneObject* popup);
// `owner` runs the delayed deactivation.
void close(wn::Component& owner, wn::SceneObject* popup);
} // namespace PopupShow
