#pragma once
// Like RectMask2D, clipping the children to this object's rectangle; the
// object's own graphic is drawn only when showMaskGraphic is on.
#include "engine/scene/Component.h"

namespace wn {

class Mask : public Component {
  public:
    bool showMaskGraphic = true;
};

} // namespace wn
