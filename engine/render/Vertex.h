#pragma once
// One corner of a drawn triangle, in renderer pixels (y-down). uv is in 0..1 of
// the texture; colour multiplies the texture (or is the colour when untextured).
#include "engine/math/Math.h"

namespace wn {

struct Vertex {
    Vec2 position;
    Color color = Color::white();
    Vec2 uv;
};

} // namespace wn
