#pragma once
// What the UI event system tells components about the primary pointer. A
// component takes part by deriving from the handler mixins it needs; an event
// goes to the nearest object, from the one under the pointer up through its
// parents, that has an active and enabled handler for it. So a drag that starts
// on a button inside a scroll view reaches the scroll view, while the tap on the
// same button reaches the button.
#include "engine/math/Math.h"

namespace wn {

class Canvas;
class SceneObject;

struct PointerEventData {
    Vec2 position;                  // screen pixels, y up, origin bottom-left
    Vec2 canvasPosition;            // the same point in units of `canvas`
    Vec2 delta;                     // screen pixels moved since the last event
    Vec2 canvasDelta;               // the same in canvas units
    Vec2 pressPosition;             // screen pixels where the press began
    Vec2 pressCanvasPosition;       // canvas units where the press began
    SceneObject* hit = nullptr;     // the raycast target now under the pointer (may be null)
    SceneObject* pressed = nullptr; // the object that received the press
    Canvas* canvas = nullptr;       // the root canvas of the pressed object
    bool dragging = false;
    bool eligibleForClick = false;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& e) = 0;
};

class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& e) = 0;
};

// Press and release on the same element.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& e) = 0;
};

class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& e) = 0;
    // Sent at the press to whatever would receive the drag, before the pointer has
    // moved: a flinging list stops under the finger.
    virtual void onInitializePotentialDrag(PointerEventData& e) {}
};

class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& e) = 0;
};

class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& e) = 0;
};

} // namespace wn
