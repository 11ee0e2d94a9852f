#pragma once
// The event system's state for the primary pointer: what was pressed, what
// would be dragged, whether a drag has begun. A press goes to the nearest
// pointer-down (or click) handler above the element hit; a click is sent when
// the release happens over an element whose click handler is the pressed one
// and no drag has begun; a drag begins once the pointer has travelled
// dragThreshold canvas units and then belongs to the nearest drag handler,
// which cancels the press (a drag on a button in a list scrolls the list and
// does not click the button).
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace wn {

class Canvas;
class Input;
class SceneManager;
class UiSystem;

class PointerDispatcher {
  public:
    float dragThreshold = 16; // canvas units

    void process(UiSystem& ui, SceneManager& scenes, Input& input);
    // Forgets the current press without sending anything (scene switches).
    void reset();

    SceneObject* pressed() const { return pressTarget_.get(); }
    SceneObject* dragged() const { return dragging_ ? dragTarget_.get() : nullptr; }
    bool dragging() const { return dragging_; }

  private:
    void begin(UiSystem& ui, SceneManager& scenes, Vec2 pos);
    void move(Vec2 pos);
    void end(UiSystem& ui, SceneManager& scenes, Vec2 pos);
    PointerEventData eventAt(Vec2 pos, SceneObject* hit) const;

    bool pressing_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    Vec2 pressPosition_, lastPosition_, lastDelta_;
    Ref<SceneObject> pressTarget_;
    Ref<SceneObject> dragTarget_;
    Ref<Canvas> canvas_;
};

} // namespace wn
