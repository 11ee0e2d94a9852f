/*
 * Scrolls by writing the content's anchoredPosition, with view and content compared as boxes in
 * the view's local space. updateBounds refreshes those two boxes, and the limit, rubber band and
 * normalised position code reads them, so it must run first whenever something may have moved.
 * While a finger drags, onDrag places the content; otherwise lateUpdate coasts or springs it.
 * lateUpdate also measures the drag speed that becomes the coasting speed and reports changes to
 * onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <limits>

namespace wn {

namespace {

// Needs at least one point, since c[0] is read before the loop.
Rect boundsOf(const Vec3* c, int n) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// A critically damped spring towards target, as scroll views have always eased back.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) with a polynomial, which stays stable for long frames.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when this step reached or passed the target. The value then lands on the target with
    // zero velocity instead of swinging past it.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

float axisOf(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void setAxis(Vec2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

} // namespace

void ScrollRect::setContent(SceneObject* c) {
    content_ = c ? c->ref() : Ref<SceneObject>{};
    // Makes the next lateUpdate record a new baseline without calling onValueChanged, as the old
    // positions say nothing about the new content.
    havePrev_ = false;
}

void ScrollRect::setViewport(SceneObject* v) {
    viewport_ = v ? v->ref() : Ref<SceneObject>{};
    havePrev_ = false;
}

RectTransform* ScrollRect::content() const {
    SceneObject* c = content_.get();
    return c ? c->rectTransform() : nullptr;
}

RectTransform* ScrollRect::viewport() const {
    SceneObject* v = viewport_.get();
    return v ? v->rectTransform() : nullptr;
}

RectTransform* ScrollRect::viewRect() const {
    RectTransform* v = viewport();
    return v ? v : rectTransform();
}

void ScrollRect::ensureLayout() {
    if (UiSystem* ui = context().ui) ui->ensureLayout(object());
}

// Brings the content's corners through world space into view space and takes their bounding box,
// so scaled or rotated content is measured as it appears in the view. Without a view or content
// both boxes become empty.
void ScrollRect::updateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content();
    if (!view || !c) {
        viewBounds_ = contentBounds_ = {};
        return;
    }
    viewBounds_ = view->rect();
    Vec3 corners[4];
    c->worldCorners(corners);
    Mat4 toView = view->worldToLocalMatrix();
    for (Vec3& p : corners)
        p = toView.transformPoint(p);
    contentBounds_ = boundsOf(corners, 4);
    // Content smaller than the view behaves as if it were view-sized, sitting by its pivot.
    Vec2 excess = viewBounds_.size() - contentBounds_.size();
    // Example: a view 100 wide with content from 10 to 70 and pivot 0.5 has an excess of 40. The
    // box moves left by 20 and becomes -10 to 90, with the pivot still at 40.
    if (excess.x > 0) {
        contentBounds_.x -= excess.x * c->pivot.x;
        contentBounds_.w = viewBounds_.w;
    }
    if (excess.y > 0) {
        contentBounds_.y -= excess.y * c->pivot.y;
        contentBounds_.h = viewBounds_.h;
    }
}

// Returns the correction that brings the content back to its limits after a move by delta, or zero
// if it is within them. With a view of 0 to 100 and content of -20 to 130, a delta of 30 puts the
// left edge at 10, so the offset is -10. Delta is added to view space bounds directly, which
// relies on the content being a direct child of the view.
Vec2 ScrollRect::calculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 min = contentBounds_.min() + delta, max = contentBounds_.max() + delta;
    if (horizontal) {
        float minOffset = viewBounds_.min().x - min.x;
        float maxOffset = viewBounds_.max().x - max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = viewBounds_.min().y - min.y;
        float maxOffset = viewBounds_.max().y - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Maps an overshoot to the smaller stretch that is shown, approaching viewSize but not exceeding
// it. An overshoot of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float ScrollRect::rubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    float s = over < 0 ? -1.0f : 1.0f;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * s;
}

void ScrollRect::setContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content();
    if (!c) return;
    // A switched-off axis keeps its present position, whatever the caller computed for it.
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (p != c->anchoredPosition) {
        c->anchoredPosition = p;
        updateBounds();
    }
}

Vec2 ScrollRect::normalizedFromBounds() const {
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float viewMin = axisOf(viewBounds_.min(), axis), contentMin = axisOf(contentBounds_.min(), axis);
        // The length that does not fit in the view. With a view of 0 to 100 and content of -50 to
        // 150 it is 100, and the position is 0.5. Stretching past an end gives values outside
        // 0..1.
        float hidden = axisOf(contentBounds_.size(), axis) - axisOf(viewBounds_.size(), axis);
        float v;
        if (hidden > 0.001f)
            v = (viewMin - contentMin) / hidden;
        else
            v = viewMin > contentMin + 0.001f ? 1.0f : 0.0f;
        setAxis(out, axis, v);
    }
    return out;
}

Vec2 ScrollRect::normalizedPosition() {
    ensureLayout();
    updateBounds();
    return normalizedFromBounds();
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    setNormalizedPositionOnAxis(p.x, 0);
    setNormalizedPositionOnAxis(p.y, 1);
}

void ScrollRect::setNormalizedPositionOnAxis(float value, int axis) {
    ensureLayout();
    updateBounds();
    RectTransform* c = content();
    if (!c) return;
    float hidden = axisOf(contentBounds_.size(), axis) - axisOf(viewBounds_.size(), axis);
    // Example: a view of 0 to 100 and content 300 high hide 200. Value 1 wants the content's
    // bottom at -200, which puts its top at 100, level with the view's top.
    float contentMinWanted = axisOf(viewBounds_.min(), axis) - value * hidden;
    float shift = contentMinWanted - axisOf(contentBounds_.min(), axis);
    if (std::fabs(shift) > 0.01f) {
        Vec2 pos = c->anchoredPosition;
        setAxis(pos, axis, axisOf(pos, axis) + shift);
        c->anchoredPosition = pos;
        // Stops coasting on this axis, or the next lateUpdate would carry the content away from
        // the position just set.
        setAxis(velocity_, axis, 0);
        updateBounds();
    }
}

// Gives the pointer in view space, not content space, because the content moves under the finger
// and would shift its own reference. On failure out is left untouched.
bool ScrollRect::localCursor(const PointerEventData& e, Vec2& out) const {
    RectTransform* view = viewRect();
    if (!view) return false;
    Canvas* canvas = UiSystem::rootCanvasOf(object());
    if (!canvas) return false;
    Vec2 canvasPoint = canvas->screenToCanvas(e.position);
    out = view->inverseTransformPoint({canvasPoint.x, canvasPoint.y, 0}).xy();
    return true;
}

void ScrollRect::onInitializePotentialDrag(PointerEventData&) {
    // dragging_ is not set yet, so content past an end still springs back while the finger rests.
    velocity_ = {};
}

void ScrollRect::onBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content()) return;
    updateBounds();
    if (!localCursor(e, pointerStartLocal_)) return;
    contentStartPosition_ = content()->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content()) return;
    Vec2 cursor;
    if (!localCursor(e, cursor)) return;
    updateBounds();
    // Worked out from the start of the drag rather than by adding up deltas, so limits and rubber
    // banding leave no accumulated error and the content meets the finger again on the way back.
    Vec2 position = contentStartPosition_ + (cursor - pointerStartLocal_);
    Vec2 offset = calculateOffset(position - content()->anchoredPosition);
    // Puts the content at the edge, which is all Clamped needs. Elastic then lets it out again by
    // the damped amount: a finger 100 past the edge of a 200 wide view shows a stretch of about
    // 43.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= rubberDelta(offset.x, viewBounds_.w);
        if (offset.y != 0) position.y -= rubberDelta(offset.y, viewBounds_.h);
    }
    setContentAnchoredPosition(position);
}

void ScrollRect::onEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::onDisable() {
    // A disabled component gets no end-of-drag event from the dispatcher, so the flag has to be
    // cleared here or it would stay set after enabling again.
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::lateUpdate() {
    RectTransform* c = content();
    if (!c) return;
    updateBounds();
    // Unscaled time keeps lists moving while the game's time scale is zero.
    const float dt = time().unscaledDeltaTime;
    Vec2 offset = calculateOffset({});
    if (dt > 0 && !dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float off = axisOf(offset, axis);
            float vel = axisOf(velocity_, axis);
            if (movementType == MovementType::Elastic && off != 0) {
                // vel goes in by reference, so a fling that runs past the end carries its speed
                // into the spring.
                float p =
                    smoothDamp(axisOf(position, axis), axisOf(position, axis) + off, vel, elasticity, dt);
                if (std::fabs(vel) < 1) vel = 0;
                setAxis(position, axis, p);
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at the default rate a speed
                // of 1000 falls to about 367 after half a second and 135 after one.
                vel *= std::pow(decelerationRate, dt);
                // Decay alone approaches zero without a clear end, and wantsFrames asks for frames
                // as long as any speed is left.
                if (std::fabs(vel) < 1) vel = 0;
                setAxis(position, axis, axisOf(position, axis) + vel * dt);
            } else {
                vel = 0;
            }
            setAxis(velocity_, axis, vel);
        }
        if (movementType == MovementType::Clamped) {
            offset = calculateOffset(position - c->anchoredPosition);
            position += offset;
        }
        setContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // prevPosition_ still holds last frame's value here, because it is updated further down.
        // Blending smooths uneven finger movement: 10 units in 0.02 s is a speed of 500, of which
        // a fifth is taken, so from rest the velocity becomes 100.
        Vec2 fresh = (c->anchoredPosition - prevPosition_) / dt;
        velocity_ = Vec2::lerp(velocity_, fresh, std::min(1.0f, dt * 10));
    }
    if (!havePrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        c->anchoredPosition != prevPosition_) {
        // Runs before the values below are recorded, so a normalised position set inside the
        // callback is recorded with them. A change of view or content size also counts as a
        // change.
        if (havePrev_) onValueChanged.invoke(normalizedFromBounds());
        prevPosition_ = c->anchoredPosition;
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        havePrev_ = true;
    }
}

} // namespace wn
