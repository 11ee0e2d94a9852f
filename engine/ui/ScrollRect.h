#pragma once
// A scroll view: the content (usually taller or wider than the view) moves
// inside the viewport (this object's rectangle when no viewport is set), which
// clips it. Dragging moves the content with the finger; let go, it coasts with
// inertia, and past an end it stretches (Elastic) and springs back, or stops
// hard (Clamped). The normalised position is 0..1 per axis: x 0 = left end,
// y 1 = top end, 0 = bottom end. Positions are kept in the content's
// anchoredPosition, so the content should be a direct child of the viewport.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace wn {

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; // seconds the spring takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f; // fraction of speed kept after one second
    bool clipToViewport = true;
    // Called with the normalised position whenever the content moved.
    UiEvent<Vec2> onValueChanged;

    void setContent(SceneObject* content);
    void setViewport(SceneObject* viewport);
    RectTransform* content() const;
    RectTransform* viewport() const;
    // The viewport, or this object's rectangle without one.
    RectTransform* viewRect() const;

    // Reading and setting lay the canvas out first, so the sizes are this frame's.
    Vec2 normalizedPosition();
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float v) { setNormalizedPositionOnAxis(v, 0); }
    void setVerticalNormalizedPosition(float v) { setNormalizedPositionOnAxis(v, 1); }

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    void onInitializePotentialDrag(PointerEventData& e) override;
    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData& e) override;
    void lateUpdate() override;
    // Coasting or being dragged.
    bool wantsFrames() const override { return dragging_ || velocity_.x != 0 || velocity_.y != 0; }
    void onDisable() override;

  private:
    void ensureLayout();
    void updateBounds();
    Vec2 calculateOffset(Vec2 delta) const;
    void setContentAnchoredPosition(Vec2 p);
    void setNormalizedPositionOnAxis(float v, int axis);
    Vec2 normalizedFromBounds() const;
    bool localCursor(const PointerEventData& e, Vec2& out) const;
    static float rubberDelta(float overStretching, float viewSize);

    Ref<SceneObject> content_;
    Ref<SceneObject> viewport_;
    Rect viewBounds_, contentBounds_;
    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStartLocal_, contentStartPosition_;
    Vec2 prevPosition_;
    Rect prevViewBounds_, prevContentBounds_;
    bool havePrev_ = false;
};

} // namespace wn
