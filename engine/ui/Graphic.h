#pragma once
// Anything on a canvas that draws: a colour, whether it catches the pointer,
// and how to turn its rectangle into triangles. The colour drawn is
// color * tint * (alpha of the canvas groups above); the tint belongs to
// whoever animates the element's state (a button's press and disabled
// colours), so game code setting `color` and a button darkening on press never
// fight over the same field.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/LayoutSource.h"

namespace wn {

class UiBatch;

class Graphic : public Component, public LayoutSource {
  public:
    Color color = Color::white();
    // Off: the pointer passes through this element (its children may still catch it).
    bool raycastTarget = true;

    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    void setAlpha(float a) { color.a = a; }

    // The colour to draw with, given the alpha inherited from canvas groups.
    Color drawColor(float groupAlpha) const;

    // Appends the element's triangles. rect is its local rectangle (units, y up);
    // the batch already maps local space to pixels.
    virtual void draw(UiBatch& batch, Rect rect, float groupAlpha) = 0;
    // Whether a local point (units, y up) hits the element.
    virtual bool hitTest(Vec2 localPoint, Rect rect) const { return rect.contains(localPoint); }

  private:
    Color tint_ = Color::white();
};

} // namespace wn
