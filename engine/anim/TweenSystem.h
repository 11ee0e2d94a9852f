#pragma once
// The engine's tweening service (one per engine, reached as context().tweens):
// short scripted changes of a transform or of any float, stepped once per
// frame in the "animators and tweens" phase. Tweens on an object hold it by
// Ref, so an object destroyed mid-tween just ends its tweens quietly.
#include "engine/anim/Ease.h"
#include "engine/anim/TweenHandle.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <memory>
#include <vector>

namespace wn {

class SceneObject;

class TweenSystem {
  public:
    TweenSystem() = default;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Shakes the scale around its value at the start: it overshoots by `punch`,
    // swings back `vibrato` times per second with a fading amplitude and ends on
    // the original scale exactly. Elasticity 1 swings as far to the other side,
    // 0 never goes below the original. Asking again while a punch on the same
    // object is still running returns the running one, so a caller that asks
    // every frame gets one clean bounce after another instead of punches piling
    // up on an already punched scale.
    TweenHandle punchScale(SceneObject& object, Vec3 punch, float duration, int vibrato = 10,
                           float elasticity = 1.0f);
    TweenHandle scaleTo(SceneObject& object, Vec3 scale, float duration);
    // Local position.
    TweenHandle moveTo(SceneObject& object, Vec3 localPosition, float duration);
    // Anchored position of a UI object (other objects: their local x and y).
    TweenHandle moveAnchoredTo(SceneObject& object, Vec2 anchoredPosition, float duration);
    // Local Euler angles in degrees, each axis the short way round.
    TweenHandle rotateTo(SceneObject& object, Vec3 eulerDegrees, float duration);
    // Any value through a setter. With an owner the tween ends with it.
    TweenHandle tweenFloat(float from, float to, float duration, std::function<void(float)> setter,
                           SceneObject* owner = nullptr);

    // Ends the tweens of an object; with complete, they first jump to their end
    // and run their completion callbacks. Returns how many there were.
    int kill(SceneObject& object, bool complete = false);
    void killAll(bool complete = false);
    bool isTweening(const SceneObject& object) const;
    // Tweens not yet ended.
    size_t activeCount() const;

    // One frame: game-time tweens advance by dt, real-time ones by unscaledDt.
    // Tweens started during the step begin with the next one.
    void step(float dt, float unscaledDt);

  private:
    friend class TweenHandle;
    enum class Kind { PunchScale, Scale, Move, MoveAnchored, Rotate, Float };
    struct Tween {
        TweenId id = 0;
        Kind kind = Kind::Float;
        Ref<SceneObject> target;
        bool hasTarget = false;
        float duration = 0;
        float delay = 0;
        float elapsed = 0;
        Ease ease = Ease::OutQuad;
        bool unscaled = false;
        bool started = false;
        bool ended = false;
        Vec3 from, to;
        int vibrato = 10;
        float elasticity = 1;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
    };

    TweenHandle add(std::unique_ptr<Tween> t);
    // A tween of one object towards `to`.
    static std::unique_ptr<Tween> targeted(Kind kind, SceneObject& object, Vec3 to, float duration);
    Tween* find(TweenId id);
    const Tween* find(TweenId id) const;
    // Reads the start value; false when the object is gone.
    bool begin(Tween& t);
    void apply(Tween& t, float progress);
    void finish(Tween& t, bool runCallback);
    void complete(Tween& t);
    void sweep();

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> pending_; // started during a step
    TweenId nextId_ = 1;
    bool busy_ = false; // walking the list: new tweens wait in pending_
};

} // namespace wn
