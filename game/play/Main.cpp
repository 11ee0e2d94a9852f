/*
 * Rebuilds the selection trail each frame. ProcessInput gathers the selected letters and the
 * pointer into points, then BezierInterpolate turns them into a curve and hands it to the
 * LineRenderer; in this order the curve follows the pointer without a frame's delay.
 */
#include "game/play/Main.h"

#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "game/play/FingerControls.h"
#include "game/play/LineRenderer.h"
#include "game/play/OfferedLetter.h"

using namespace wn;

void Main::start() {
    lineRenderer = getComponent<LineRenderer>();
    // Undoes the division made when points are stored: a letter at 540 canvas units is kept as 5.4
    // and drawn at 540 again.
    if (lineRenderer) lineRenderer->unitScale = kCanvasUnitsPerWorldUnit;
    points.clear();
    bezierPath = BezierPath();
    finger = scene().findObjectOfType<FingerControls>(true);
}

void Main::update() {
    ProcessInput();
    BezierInterpolate();
}

void Main::ProcessInput() {
    Input* in = context().input;
    if (!in) return;
    if (in->pointerHeld() && context().prefs->getString("LetterPickStarted") != "true") {
        Vec3 f = worldOf(UiSystem::screenToCanvas(object(), in->pointerPosition()));
        if (finger && !finger->listOfSelectedLetters.empty()) {
            points.clear();
            for (OfferedLetter* l : finger->listOfSelectedLetters)
                points.push_back({l->transform().position().xy() / kCanvasUnitsPerWorldUnit, 0});
            points.push_back(f);
        }
    }
    // Comes last, so a release empties the trail whatever was gathered above.
    if (in->pointerReleasedThisFrame()) points.clear();
}

void Main::BezierInterpolate() {
    BezierPath path;
    path.Interpolate(points, 0.25f);
    std::vector<Vec3> drawing;
    // With fewer than two points the empty list is still passed on, which wipes the old line.
    if (points.size() >= 2) drawing = path.GetDrawingPoints2();
    gizmos = path.GetControlPoints();
    SetLinePoints(drawing);
}

void Main::AddPoint(Vec3 worldPosition) {
    points.push_back(worldPosition);
}

void Main::SetLinePoints(const std::vector<Vec3>& drawingPoints) {
    if (lineRenderer) lineRenderer->setPositions(drawingPoints);
}
