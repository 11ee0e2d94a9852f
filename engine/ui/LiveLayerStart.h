#pragma once
// Marks where a screen's moving part begins. Everything the frame draws before
// this object (the clear, the 3D world, the canvases and elements earlier in
// draw order) is the screen's kept layer: the renderer holds it in a texture and
// draws it again only when something in it changed (see
// Renderer::endCachedLayer); this object, what follows it and the canvases above
// are drawn every frame over that picture. Put it on the first element that
// moves while the player acts (a drag's trail), with the still backdrop and
// panels before it in draw order. Only the first one met in a frame counts.
#include "engine/scene/Component.h"

namespace wn {

class LiveLayerStart : public Component {};

} // namespace wn
