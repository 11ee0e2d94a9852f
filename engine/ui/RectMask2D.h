#pragma once
// Clips everything below this object to its rectangle, for drawing and for the
// pointer alike (a tile scrolled out of view cannot be tapped). The clip is the
// rectangle's bounding box on screen, so a rotated mask clips to its bounds.
#include "engine/scene/Component.h"

namespace wn {

class RectMask2D : public Component {};

} // namespace wn
