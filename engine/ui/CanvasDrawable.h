#pragma once
// A component that draws something of its own inside a canvas, in tree order
// with the widgets around it (particle effects over a popup, a custom meter).
// It is called after the widgets before it have been handed to the renderer.
#include "engine/math/Math.h"

#include <optional>

namespace wn {

class Renderer;

struct CanvasDrawState {
    Mat4 world;               // the object's local space to canvas space
    float canvasScale = 1;    // pixels per canvas unit
    float alpha = 1;          // from the canvas groups above
    std::optional<Rect> clip; // renderer pixels, already applied to the renderer
    // Canvas point (units, y up) to renderer pixels (y down).
    Vec2 toPixels(Vec2 canvasPoint, float rendererHeight) const {
        return {canvasPoint.x * canvasScale, rendererHeight - canvasPoint.y * canvasScale};
    }
};

class CanvasDrawable {
  public:
    virtual ~CanvasDrawable() = default;
    virtual void drawOnCanvas(Renderer& renderer, const CanvasDrawState& state) = 0;
};

} // namespace wn
