/*
 * Runs tweens from creation to removal: a new one is queued, reads its start value when its delay
 * is over, is written to its target each step and is marked ended at full progress. Setters and
 * completion callbacks may call back in here at any point of a walk. For that reason the walks set
 * busy_, which sends new tweens to pending_ and leaves ended ones in place. The outermost walk
 * then sweeps, dropping the ended tweens and moving the pending ones over.
 */
#include "engine/anim/TweenSystem.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace wn {

namespace {

// The signed short way from one angle to another, in -180..180.
float shortestTurn(float from, float to) {
    // fmod keeps the sign, so d starts between -360 and 360 and one correction is enough: from 350
    // to 10 gives -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Punch offset at progress u: a sine whose amplitude fades to zero at the end;
// the swings away from the punch direction are scaled by the elasticity.
float punchWave(float u, int halfSwings, float elasticity) {
    // A whole number of half swings brings the sine back to zero at u = 1.
    float wave = std::sin(kPi * float(halfSwings) * u);
    if (wave < 0) wave *= elasticity;
    return wave * (1 - u);
}

} // namespace

TweenHandle TweenSystem::add(std::unique_ptr<Tween> t) {
    t->id = nextId_++;
    // Read before the move below empties t.
    TweenId id = t->id;
    (busy_ ? pending_ : tweens_).push_back(std::move(t));
    return {this, id};
}

TweenSystem::Tween* TweenSystem::find(TweenId id) {
    // An ended tween may stay in its list until the next sweep, so it is skipped here and its
    // handles go dead at once.
    for (auto* list : {&tweens_, &pending_})
        for (auto& t : *list)
            if (t->id == id && !t->ended) return t.get();
    return nullptr;
}

const TweenSystem::Tween* TweenSystem::find(TweenId id) const {
    return const_cast<TweenSystem*>(this)->find(id);
}

std::unique_ptr<TweenSystem::Tween> TweenSystem::targeted(Kind kind, SceneObject& object, Vec3 to,
                                                          float duration) {
    auto t = std::make_unique<Tween>();
    t->kind = kind;
    t->target = object.ref();
    t->hasTarget = true;
    t->duration = duration;
    t->to = to;
    return t;
}

TweenHandle TweenSystem::punchScale(SceneObject& object, Vec3 punch, float duration, int vibrato,
                                    float elasticity) {
    // The running punch keeps its own strength and duration; the new arguments are dropped.
    // pending_ is searched too, so two requests within one step still give one punch.
    for (auto* list : {&tweens_, &pending_})
        for (auto& t : *list)
            if (!t->ended && t->kind == Kind::PunchScale && t->target.get() == &object) return {this, t->id};
    // For a punch, `to` holds the offset added to the scale, not an end value.
    auto t = targeted(Kind::PunchScale, object, punch, duration);
    t->vibrato = std::max(1, vibrato);
    t->elasticity = clamp01(elasticity);
    return add(std::move(t));
}

TweenHandle TweenSystem::scaleTo(SceneObject& object, Vec3 scale, float duration) {
    return add(targeted(Kind::Scale, object, scale, duration));
}

TweenHandle TweenSystem::moveTo(SceneObject& object, Vec3 localPosition, float duration) {
    return add(targeted(Kind::Move, object, localPosition, duration));
}

TweenHandle TweenSystem::moveAnchoredTo(SceneObject& object, Vec2 anchoredPosition, float duration) {
    return add(targeted(Kind::MoveAnchored, object, Vec3{anchoredPosition, 0}, duration));
}

TweenHandle TweenSystem::rotateTo(SceneObject& object, Vec3 eulerDegrees, float duration) {
    return add(targeted(Kind::Rotate, object, eulerDegrees, duration));
}

TweenHandle TweenSystem::tweenFloat(float from, float to, float duration, std::function<void(float)> setter,
                                    SceneObject* owner) {
    auto t = std::make_unique<Tween>();
    t->kind = Kind::Float;
    if (owner) {
        t->target = owner->ref();
        t->hasTarget = true;
    }
    t->duration = duration;
    // A float travels in the x of from and to; y and z stay unused.
    t->from = {from, 0, 0};
    t->to = {to, 0, 0};
    t->setter = std::move(setter);
    return add(std::move(t));
}

bool TweenSystem::begin(Tween& t) {
    SceneObject* o = t.target.get();
    // hasTarget tells a dead object from a float tween that never had an owner, which may run with
    // an empty target.
    if (t.hasTarget && !o) return false;
    t.started = true;
    switch (t.kind) {
    case Kind::PunchScale:
    case Kind::Scale:
        t.from = o->transform().localScale();
        break;
    case Kind::Move:
        t.from = o->transform().localPosition();
        break;
    case Kind::MoveAnchored:
        if (RectTransform* r = o->rectTransform())
            t.from = Vec3{r->anchoredPosition, 0};
        else
            t.from = o->transform().localPosition();
        break;
    case Kind::Rotate: {
        t.from = o->transform().localEulerAngles();
        // The end angle is rewritten relative to the start and may leave the usual range: 350 to
        // 10 becomes 350 to 370, so a plain lerp turns 20 degrees forward.
        t.to = {t.from.x + shortestTurn(t.from.x, t.to.x), t.from.y + shortestTurn(t.from.y, t.to.y),
                t.from.z + shortestTurn(t.from.z, t.to.z)};
        break;
    }
    case Kind::Float:
        break;
    }
    return true;
}

void TweenSystem::apply(Tween& t, float u) {
    SceneObject* o = t.target.get();
    if (t.hasTarget && !o) return;
    float e = evaluateEase(t.ease, u);
    switch (t.kind) {
    case Kind::PunchScale: {
        // Vibrato 10 over 0.3 s gives 3 half swings. The minimum of 2 leaves room for one swing
        // out and one back however short the punch is. The ease plays no part in a punch.
        int halfSwings = std::max(2, int(std::lround(float(t.vibrato) * t.duration)));
        // The last frame writes the original scale itself, not a value that rounds near it.
        Vec3 s = u >= 1 ? t.from : t.from + t.to * punchWave(u, halfSwings, t.elasticity);
        o->transform().setLocalScale(s);
        break;
    }
    case Kind::Scale:
        o->transform().setLocalScale(u >= 1 ? t.to : Vec3::lerp(t.from, t.to, e));
        break;
    case Kind::Move:
        o->transform().setLocalPosition(u >= 1 ? t.to : Vec3::lerp(t.from, t.to, e));
        break;
    case Kind::MoveAnchored: {
        Vec3 p = u >= 1 ? t.to : Vec3::lerp(t.from, t.to, e);
        if (RectTransform* r = o->rectTransform()) {
            r->anchoredPosition = p.xy();
        } else {
            // The tween carries only x and y, so the object's present z is kept.
            Vec3 cur = o->transform().localPosition();
            o->transform().setLocalPosition({p.x, p.y, cur.z});
        }
        break;
    }
    case Kind::Rotate:
        o->transform().setLocalEulerAngles(u >= 1 ? t.to : Vec3::lerp(t.from, t.to, e));
        break;
    case Kind::Float:
        if (t.setter) t.setter(u >= 1 ? t.to.x : lerp(t.from.x, t.to.x, e));
        break;
    }
}

void TweenSystem::finish(Tween& t, bool runCallback) {
    t.ended = true;
    if (runCallback && t.onComplete) {
        // The tween is already marked ended and its callback moved out, so a callback that kills
        // or completes tweens can't run itself again, and one that asks for a new punch gets a
        // fresh one.
        auto cb = std::move(t.onComplete);
        t.onComplete = nullptr;
        cb();
    }
}

void TweenSystem::complete(Tween& t) {
    if (t.ended) return;
    // A tween still waiting out its delay has no start value yet; begin also turns a rotation's
    // end angle into the short way round.
    if (!t.started && !begin(t)) {
        t.ended = true;
        return;
    }
    apply(t, 1);
    finish(t, true);
}

void TweenSystem::sweep() {
    // Destroys tweens, so it may run only when no walk further up the stack still holds a
    // reference to one.
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->ended; });
    for (auto& t : pending_)
        if (!t->ended) tweens_.push_back(std::move(t));
    pending_.clear();
}

int TweenSystem::kill(SceneObject& object, bool completeThem) {
    bool wasBusy = busy_;
    busy_ = true;
    int n = 0;
    for (auto* list : {&tweens_, &pending_}) {
        // Completion callbacks may start tweens; those land in pending_ and are not walked twice.
        size_t count = list->size();
        for (size_t i = 0; i < count; ++i) {
            // Fetched by index each time, since a callback's push_back may reallocate pending_.
            // The Tween itself lies on the heap and doesn't move.
            Tween& t = *(*list)[i];
            if (t.ended || t.target.get() != &object) continue;
            ++n;
            if (completeThem)
                complete(t);
            else
                t.ended = true;
        }
    }
    busy_ = wasBusy;
    if (!wasBusy) sweep();
    return n;
}

void TweenSystem::killAll(bool completeThem) {
    bool wasBusy = busy_;
    busy_ = true;
    for (auto* list : {&tweens_, &pending_}) {
        size_t count = list->size();
        for (size_t i = 0; i < count; ++i) {
            Tween& t = *(*list)[i];
            // complete() returns at once for tweens that have ended, so their callbacks don't run
            // twice.
            if (completeThem)
                complete(t);
            else
                t.ended = true;
        }
    }
    busy_ = wasBusy;
    if (!wasBusy) sweep();
}

// Tweens still waiting out their delay count as well.
bool TweenSystem::isTweening(const SceneObject& object) const {
    for (auto* list : {&tweens_, &pending_})
        for (auto& t : *list)
            if (!t->ended && t->target.get() == &object) return true;
    return false;
}

// Delayed tweens count too, so the engine's idle loop doesn't sleep while one is waiting.
size_t TweenSystem::activeCount() const {
    size_t n = 0;
    for (auto* list : {&tweens_, &pending_})
        for (auto& t : *list)
            n += t->ended ? 0 : 1;
    return n;
}

void TweenSystem::step(float dt, float unscaledDt) {
    bool wasBusy = busy_;
    busy_ = true;
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        // A callback earlier in this walk may have killed it.
        if (t.ended) continue;
        if (t.hasTarget && !t.target) {
            t.ended = true; // its object died: no final value, no callback
            continue;
        }
        float d = t.unscaled ? unscaledDt : dt;
        if (t.delay > 0) {
            t.delay -= d;
            if (t.delay > 0) continue;
            // The part of the frame left after the delay goes into the tween: with 0.010 s to wait
            // and a 0.016 s frame, it starts 0.006 s in.
            d = -t.delay;
            t.delay = 0;
        }
        if (!t.started && !begin(t)) {
            t.ended = true;
            continue;
        }
        t.elapsed += d;
        // A duration of zero or less finishes on the first step after the delay.
        float u = t.duration > 0 ? std::min(1.0f, t.elapsed / t.duration) : 1.0f;
        apply(t, u);
        if (u >= 1) finish(t, true);
    }
    busy_ = wasBusy;
    if (!wasBusy) sweep();
}

} // namespace wn
