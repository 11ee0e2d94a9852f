#pragma once
// The animator controllers behind menus and popups: the "IsOpen" flag moves a
// menu between "Open" and "Close". Popups scale their "AnimationHolder" child in
// with a little overshoot and fade their backdrop; full-screen menus fade and
// rise a touch. Both close well within the manager's waits (0.8 s, 0.34 s).
#include <memory>

namespace wn {
class AnimatorController;
}

namespace MenuAnimations {
std::shared_ptr<const wn::AnimatorController> popup();
std::shared_ptr<const wn::AnimatorController> menu();
// The loading cover: "Arriving" slides it in, "Leaving" slides it out.
std::shared_ptr<const wn::AnimatorController> loadingCover();
} // namespace MenuAnimations
