/*
 * Clamps the inherited group alpha to 0..1 before it scales the tinted colour's alpha.
 */
#include "engine/ui/Graphic.h"

namespace wn {

Color Graphic::drawColor(float groupAlpha) const {
    Color c = color * tint_;
    c.a *= clamp01(groupAlpha);
    return c;
}

} // namespace wn
