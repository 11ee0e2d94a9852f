/*
 * Turns the pointer state polled from Input into down, drag, up and click calls on UI components.
 * A press fixes its press target, drag target and canvas in begin; later movement goes to that
 * drag target whatever lies under the pointer. The release looks up the hit object again to decide
 * on a click, and reset then ends the cycle.
 */
#include "engine/ui/PointerDispatcher.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace wn {

namespace {

// The nearest object, from obj up, with an active and enabled handler H.
template <class H> SceneObject* handlerObject(SceneObject* obj) {
    for (SceneObject* o = obj; o; o = o->parent())
        for (auto& c : o->components())
            if (!c->isDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    return nullptr;
}

// Sends to every enabled handler H on obj (the list is copied: a handler may add components).
template <class H, class F> void sendTo(SceneObject* obj, F&& f) {
    if (!obj) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : obj->components())
        if (!c->isDestroyed() && dynamic_cast<H*>(c.get())) targets.push_back(c->ref());
    for (auto& r : targets) {
        // Looked up and checked again at the moment of sending, since an earlier handler in this
        // loop may have destroyed or disabled the component.
        Component* c = r.get();
        if (c && c->isActiveAndEnabled()) f(*dynamic_cast<H*>(c));
    }
}

} // namespace

// The stored positions and delta stay as they are; begin overwrites them before the next press
// uses them.
void PointerDispatcher::reset() {
    pressing_ = dragging_ = eligibleForClick_ = false;
    pressTarget_.reset();
    dragTarget_.reset();
    canvas_.reset();
}

// Takes a snapshot of the current state, so it has to be built after the flags and positions are
// updated. Without a canvas the canvas fields carry plain screen pixels.
PointerEventData PointerDispatcher::eventAt(Vec2 pos, SceneObject* hit) const {
    PointerEventData e;
    e.position = pos;
    e.delta = lastDelta_;
    e.pressPosition = pressPosition_;
    e.hit = hit;
    e.pressed = pressTarget_.get();
    e.canvas = canvas_.get();
    e.dragging = dragging_;
    e.eligibleForClick = eligibleForClick_;
    if (Canvas* c = canvas_.get()) {
        e.canvasPosition = c->screenToCanvas(pos);
        e.canvasDelta = c->screenToCanvas(lastDelta_);
        e.pressCanvasPosition = c->screenToCanvas(pressPosition_);
    } else {
        e.canvasPosition = pos;
        e.canvasDelta = lastDelta_;
        e.pressCanvasPosition = pressPosition_;
    }
    return e;
}

void PointerDispatcher::process(UiSystem& ui, SceneManager& scenes, Input& input) {
    const Vec2 pos = input.pointerPosition();
    if (input.pointerPressedThisFrame()) {
        // Ends at the last known position, because pos already belongs to the new press.
        if (pressing_) end(ui, scenes, lastPosition_); // a release we never saw
        begin(ui, scenes, pos);
    }
    // Movement is handled before the release, so a last jump in the release frame can still start
    // a drag and thereby cancel the click.
    if (pressing_ && pos != lastPosition_) move(pos);
    if (pressing_ && (input.pointerReleasedThisFrame() || !input.pointerHeld())) end(ui, scenes, pos);
}

void PointerDispatcher::begin(UiSystem& ui, SceneManager& scenes, Vec2 pos) {
    reset();
    pressing_ = true;
    eligibleForClick_ = true;
    pressPosition_ = lastPosition_ = pos;
    lastDelta_ = {};
    SceneObject* hit = ui.objectAt(scenes, pos);
    if (!hit) return;
    if (Canvas* c = UiSystem::rootCanvasOf(*hit)) canvas_ = c->refAs<Canvas>();
    SceneObject* down = handlerObject<PointerDownHandler>(hit);
    // An object that handles clicks but not pointer-down still becomes the press target, because
    // end compares the click handler under the release with it.
    SceneObject* press = down ? down : handlerObject<PointerClickHandler>(hit);
    if (press) pressTarget_ = press->ref();
    if (SceneObject* drag = handlerObject<DragHandler>(hit)) dragTarget_ = drag->ref();

    PointerEventData e = eventAt(pos, hit);
    sendTo<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.onPointerDown(e); });
    sendTo<BeginDragHandler>(dragTarget_.get(), [&](BeginDragHandler& h) { h.onInitializePotentialDrag(e); });
}

void PointerDispatcher::move(Vec2 pos) {
    lastDelta_ = pos - lastPosition_;
    lastPosition_ = pos;
    SceneObject* drag = dragTarget_.get();
    // With nothing to drag, the press stays eligible for a click however far the pointer travels.
    if (!drag) return;
    if (!dragging_) {
        Canvas* c = canvas_.get();
        // The threshold is scaled to pixels: 16 units at a scale factor of 2 need 32 pixels. The
        // floor of 2 pixels keeps tiny scales from turning jitter into a drag.
        float thresholdPx = std::max(2.0f, dragThreshold * (c ? c->scaleFactor() : 1.0f));
        if (Vec2::distance(pos, pressPosition_) < thresholdPx) return;
        dragging_ = true;
        PointerEventData e = eventAt(pos, nullptr);
        sendTo<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.onBeginDrag(e); });
        // The drag takes over: the pressed element is let go and will not click.
        if (SceneObject* press = pressTarget_.get(); press && press != drag) {
            PointerEventData up = eventAt(pos, nullptr);
            sendTo<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(up); });
            pressTarget_.reset();
        }
        // When the same object is both pressed and dragged it keeps its press and gets its
        // pointer-up in end, but this flag denies it the click.
        eligibleForClick_ = false;
    }
    // Built anew because the pressed object and click eligibility may have changed above; the drag
    // target is also fetched again, as a handler may have destroyed it.
    PointerEventData e = eventAt(pos, nullptr);
    sendTo<DragHandler>(dragTarget_.get(), [&](DragHandler& h) { h.onDrag(e); });
}

// Pointer-up comes before the click and the click before the end of the drag. All share one event,
// taken before reset clears the state.
void PointerDispatcher::end(UiSystem& ui, SceneManager& scenes, Vec2 pos) {
    SceneObject* hit = ui.objectAt(scenes, pos);
    PointerEventData e = eventAt(pos, hit);
    SceneObject* press = pressTarget_.get();
    sendTo<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(e); });
    if (press && eligibleForClick_ && handlerObject<PointerClickHandler>(hit) == press)
        sendTo<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.onPointerClick(e); });
    if (dragging_) sendTo<EndDragHandler>(dragTarget_.get(), [&](EndDragHandler& h) { h.onEndDrag(e); });
    reset();
}

} // namespace wn
