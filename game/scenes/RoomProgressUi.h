#pragma once
// The look of a room's progress bar, shared by the room's heads-up canvas and
// the map's cards: a rounded track, a gold fill and the "done/total" caption
// to its right.
#include "engine/math/Math.h"

#include <string>

namespace wn {
class SceneObject;
}
class RoomProgressBar;

namespace RoomProgressUi {
// A bar named "Progress" centred at `pos`, the track `width` long; the
// component is on the returned object, wired to its fill and caption.
RoomProgressBar& bar(wn::SceneObject& parent, wn::Vec2 pos, float width, wn::Color track, wn::Color caption,
                     wn::Vec2 anchor = {0.5f, 0.5f});
} // namespace RoomProgressUi
