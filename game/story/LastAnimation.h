#pragma once
// The closing sequence's hooks: the closing animator's timed events (and the
// buttons of its canvases) call these, and they drive the story controller.
#include "engine/scene/Component.h"

namespace wn {
class Animator;
}
class Story_level_script_handler;

class LastAnimation : public wn::Component {
  public:
    Story_level_script_handler* Manager = nullptr;
    wn::Animator* Anim = nullptr;

    void PlayLastClip();
    void PlayInverse();
    void DisableObjectss();
    void PlayLastAnim();
    void PlayLastAnim2();
    void LastPopup();

    void onAnimationEvent(std::string_view name) override;
};
