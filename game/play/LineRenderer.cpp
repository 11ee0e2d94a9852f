/*
 * Scales the stored positions to pixels and draws the line twice, the wide glow first so that the
 * core lies on top.
 */
#include "game/play/LineRenderer.h"

#include "engine/render/Renderer.h"

void LineRenderer::setPositions(const std::vector<wn::Vec3>& points) {
    positions_ = points;
}

void LineRenderer::drawOnCanvas(wn::Renderer& renderer, const wn::CanvasDrawState& state) {
    if (positions_.size() < 2 || !isActiveAndEnabled()) return;
    pixels_.clear();
    float h = float(renderer.height());
    for (const wn::Vec3& p : positions_)
        pixels_.push_back(state.toPixels(p.xy() * unitScale, h));
    // A width of 30 at a canvasScale of 0.5 gives a 15-pixel core and a 27-pixel glow.
    float px = width * state.canvasScale;
    renderer.drawPolyline(pixels_, px * 1.8f, glow.withAlpha(glow.a * state.alpha));
    renderer.drawPolyline(pixels_, px, color.withAlpha(color.a * state.alpha));
}
