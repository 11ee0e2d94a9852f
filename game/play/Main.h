#pragma once
// The selection trail: every frame a smooth line through the selected letters
// and on to the finger, rebuilt from scratch as a Bezier chain and sampled
// adaptively, so straight stretches cost few vertices.
//
// Trail space is canvas space divided by kCanvasUnitsPerWorldUnit: the
// sampling limits (0.1 units between points) are meant for a world about ten
// units across, which a 1080-unit canvas becomes at 100 units per world unit.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/play/BezierPath.h"

#include <vector>

class FingerControls;
class LineRenderer;

class Main : public wn::Component {
  public:
    static constexpr float kCanvasUnitsPerWorldUnit = 100;

    std::vector<wn::Vec3> points;
    LineRenderer* lineRenderer = nullptr;
    FingerControls* finger = nullptr;
    BezierPath bezierPath;
    std::vector<wn::Vec3> gizmos;

    void start() override;
    void update() override;

    void ProcessInput();
    void BezierInterpolate();
    void AddPoint(wn::Vec3 worldPosition);
    void ClearPoints() { points.clear(); }
    void SetLinePoints(const std::vector<wn::Vec3>& drawingPoints);

    // A canvas point in trail space (depth 0).
    static wn::Vec3 worldOf(wn::Vec2 canvasPoint) { return {canvasPoint / kCanvasUnitsPerWorldUnit, 0}; }
};
