/*
 * Derives a canvas's scale from the screen size and converts between pixels, canvas units and the
 * reference rectangle. fitToScreen stores the screen and scale that the conversions read, so they
 * reflect the last fit.
 */
#include "engine/ui/Canvas.h"

#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"

namespace wn {

float Canvas::scaleFor(Vec2 screen, Vec2 reference) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

void Canvas::fitToScreen(int width, int height) {
    // At least one pixel each way, so a zero-sized window can't produce a zero scale that size()
    // would divide by.
    screen_ = {float(std::max(width, 1)), float(std::max(height, 1))};
    if (scaleMode == ScaleMode::ConstantPixelSize)
        scale_ = constantScaleFactor > 0 ? constantScaleFactor : 1;
    else
        scale_ = scaleFor(screen_, referenceResolution);
    RectTransform* rt = rectTransform();
    if (!rt) {
        log::warning("Canvas on " + object().path() +
                     " has no RectTransform; create its object as a UI object");
        return;
    }
    // Pinned to the bottom-left so that local and canvas space coincide.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = size();
}

Vec2 Canvas::size() const {
    return screen_ / scale_;
}

Vec2 Canvas::screenToCanvas(Vec2 screenPoint) const {
    return scale_ > 0 ? screenPoint / scale_ : screenPoint;
}

Vec2 Canvas::referenceToCanvas(Vec2 referencePoint) const {
    // A 1080 x 2400 screen has scale 1 and a margin of (0, 240), which centres the reference.
    Vec2 margin = (size() - referenceResolution) * 0.5f;
    return referencePoint + margin;
}

bool Canvas::isRootCanvas() const {
    // Disabled canvases above don't count, so a nested canvas becomes a root when they are all
    // disabled.
    for (SceneObject* p = object().parent(); p; p = p->parent())
        if (Canvas* c = p->getComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

} // namespace wn
