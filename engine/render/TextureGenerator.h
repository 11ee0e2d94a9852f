#pragma once
// Pictures computed at load time instead of shipped as art: glows for sparkles,
// soft radial gradients for backdrops, rounded tiles with a lit top edge.
#include "engine/math/Math.h"
#include "engine/render/PixelImage.h"

namespace wn {

class TextureGenerator {
  public:
    // White with alpha falling smoothly from the centre to nothing at the rim;
    // drawn additively and tinted it is a sparkle.
    static PixelImage softGlow(int size);
    // inner at the centre to outer at the rim (and beyond, in the corners).
    static PixelImage radialGradient(int size, Color inner, Color outer);
    // A rounded tile with an antialiased edge, a lighter band along the top and a
    // slightly darker bottom lip, so it reads as a raised key.
    static PixelImage roundedTile(int width, int height, float radius, Color fill, Color highlight);
    // Signed distance from p to the edge of a rounded rectangle (negative inside).
    static float roundedRectDistance(Vec2 p, Vec2 size, float radius);
};

} // namespace wn
