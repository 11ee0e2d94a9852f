#pragma once
// An element of a screen's still part that moves on its own (a coin breathing
// in a board's tile, a hinted letter glowing): it and its children are left out
// of the kept layer (see LiveLayerStart) and drawn over it every frame, as the
// layer is laid, so that their motion does not draw the whole layer again. For
// elements that nothing drawn after them in the kept layer overlaps (they are
// on top where they stand), under the same canvas as the layer's end. Without a
// kept layer in the frame they are drawn in their place as any other.
#include "engine/scene/Component.h"

namespace wn {

class LiveElement : public Component {};

} // namespace wn
