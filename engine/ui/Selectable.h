#pragma once
// What buttons and toggles share: the interactable flag, and the feedback of
// their state on a target graphic. Pressed, the element dips to pressScale and
// takes pressedColor; not interactable (itself or through a canvas group above)
// it takes disabledColor. The colours go into the graphic's tint and the dip
// into the drawing only, so neither fights game code or tweens that set the
// colour or the scale.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace wn {

class Graphic;

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.08f; // seconds, real time
    float pressScale = 0.95f;

    // The graphic that shows the state; the Graphic on this object unless set.
    void setTargetGraphic(Graphic* g);
    Graphic* targetGraphic() const;

    // Interactable itself and not switched off by a canvas group above.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    // The scale the element draws at now (dips while pressed).
    float visualScale() const { return visualScale_; }

    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    // While the tint or the press dip is still fading, the sleeping loop keeps drawing.
    bool wantsFrames() const override { return settling_; }

  protected:
    Color targetColor() const;
    void snapVisuals();

  private:
    Ref<Graphic> target_;
    bool explicitTarget_ = false;
    bool pressed_ = false;
    float visualScale_ = 1;
    bool settling_ = false;
};

} // namespace wn
