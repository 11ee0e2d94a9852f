#pragma once
// Sizes its own object to what its content asks for (the minimum or preferred
// size from the object's layout group, text or picture), axis by axis. The
// usual use: the content of a scroll view grows with its list.
#include "engine/scene/Component.h"
#include "engine/ui/LayoutSource.h"

namespace wn {

class ContentSizeFitter : public Component, public LayoutController {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void setLayoutHorizontal() override { fit(0); }
    void setLayoutVertical() override { fit(1); }
    bool controlsSelf() const override { return true; }

  private:
    void fit(int axis);
};

} // namespace wn
