#pragma once
// The root of a UI tree. Screens are authored against a 1080 x 1920 portrait
// reference; the canvas picks one scale factor so that the whole reference
// rectangle fits on the screen:
//
//     scale = min(screenWidth / 1080, screenHeight / 1920)
//
// On a phone taller than 9:16 the width decides (the canvas is 1080 units wide
// and taller than 1920); on a wider screen, such as a 3:4 tablet, the height
// decides (the canvas is 1920 units tall and wider than 1080). Nothing is ever
// squashed: one unit is the same number of pixels across and down. The canvas's
// RectTransform is sized to screen / scale every layout pass, so children
// anchored to an edge follow that edge of the real screen, and the reference
// rectangle sits centred inside the canvas.
//
// Canvas space is the world space of the UI objects under a root canvas:
// units, y up, origin at the bottom-left corner of the screen, so
// screen pixels = canvas units * scale.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace wn {

class Canvas : public Component {
  public:
    enum class ScaleMode {
        ScaleWithScreenSize, // the reference rule above
        ConstantPixelSize,   // one unit = scaleFactor pixels, whatever the screen
    };

    static constexpr Vec2 kReferenceResolution{1080, 1920};

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution = kReferenceResolution;
    float constantScaleFactor = 1; // ConstantPixelSize only
    // Canvases draw in ascending order; ties keep scene order (the persistent
    // scene's canvases after the active scene's).
    int sortingOrder = 0;

    // Sizes the canvas to a screen of width x height pixels (the UI system does
    // this for every root canvas in its layout pass).
    void fitToScreen(int width, int height);
    // Pixels per canvas unit from the last fit.
    float scaleFactor() const { return scale_; }
    Vec2 screenSize() const { return screen_; }
    // The canvas's size in units (screen / scale).
    Vec2 size() const;
    // The scale a screen of this size gets, without fitting anything.
    static float scaleFor(Vec2 screen, Vec2 reference);

    // Canvas units <-> screen pixels (both y up, origin bottom-left).
    Vec2 canvasToScreen(Vec2 canvasPoint) const { return canvasPoint * scale_; }
    Vec2 screenToCanvas(Vec2 screenPoint) const;
    // A point of the centred reference rectangle (y up) in canvas units and pixels.
    Vec2 referenceToCanvas(Vec2 referencePoint) const;
    Vec2 referenceToScreen(Vec2 referencePoint) const {
        return canvasToScreen(referenceToCanvas(referencePoint));
    }

    // A root canvas is one with no canvas above it; only roots are fitted and
    // sorted, a nested canvas draws inside its parent's tree.
    bool isRootCanvas() const;

  private:
    float scale_ = 1;
    Vec2 screen_{1080, 1920};
};

} // namespace wn
