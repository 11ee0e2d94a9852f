#pragma once
// Draws a polyline through its positions on the canvas it sits under, as a
// soft glow under a solid core. Positions are in trail units; unitScale turns
// them into canvas units.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasDrawable.h"

#include <vector>

class LineRenderer : public wn::Component, public wn::CanvasDrawable {
  public:
    float width = 30;    // canvas units
    float unitScale = 1; // canvas units per position unit
    wn::Color color = wn::Color::white();
    wn::Color glow{1, 1, 1, 0.25f};

    void setPositions(const std::vector<wn::Vec3>& points);
    int positionCount() const { return int(positions_.size()); }
    const std::vector<wn::Vec3>& positions() const { return positions_; }

    void drawOnCanvas(wn::Renderer& renderer, const wn::CanvasDrawState& state) override;

  private:
    std::vector<wn::Vec3> positions_;
    std::vector<wn::Vec2> pixels_; // reused between frames
};
