/*
 * Runs a shared, read-only controller for one object, with the parameter values, current state and
 * playhead kept here. Setters only store values; advance() acts on them, taking at most one
 * transition before it moves the playhead, poses the object and sends the events just passed.
 * Event handlers may call back into the animator, so the new playhead is stored before they run,
 * and generation_ reveals a state change made by one of them.
 */
#include "engine/anim/Animator.h"

#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace wn {

namespace {

// A huge frame over a tiny looping clip would otherwise repeat its events
// without end; more passes than this in one frame are skipped.
constexpr long kMaxEventPasses = 64;

const char* typeName(ParameterType t) {
    switch (t) {
    case ParameterType::Bool:
        return "a bool";
    case ParameterType::Float:
        return "a float";
    case ParameterType::Int:
        return "an integer";
    case ParameterType::Trigger:
        return "a trigger";
    }
    return "?";
}

// Maps the ever-growing state time to a time within the clip. At t = 5 with a duration of 2, a
// looping clip gives 1 and a one-shot gives 2, holding its final pose. The first test also keeps a
// zero duration away from fmod.
float clipTime(const AnimationClip& c, float t) {
    if (c.duration <= 0) return 0;
    if (!c.loop) return std::min(t, c.duration);
    return std::fmod(t, c.duration);
}

} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    setController(std::move(controller));
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Bindings are keyed by clip address. Old entries must go, since a freed clip's address can be
    // reused by a new one.
    bindings_.clear();
    restart();
}

void Animator::onEnable() {
    if (!controller_) return;
    // State is kept only if one was entered before; a first enable still falls through to
    // restart().
    if (keepStateOnDisable && state_ >= 0) return;
    restart();
}

// Refills values_ in the controller's parameter order, so one index serves both lists. Without a
// default state, state_ stays at kNoState.
void Animator::restart() {
    values_.clear();
    state_ = kNoState;
    if (!controller_) return;
    for (int i = 0; i < controller_->parameterCount(); ++i) {
        const AnimatorParameter& p = controller_->parameter(i);
        // Triggers start unset, whatever default the parameter carries.
        values_.push_back({p.type == ParameterType::Trigger ? 0.0f : p.defaultFloat, p.defaultInt});
    }
    if (controller_->defaultState() >= 0) enterState(controller_->defaultState());
}

// Entering the current state again also counts as a change: the playhead rewinds, time-0 events
// fall due once more and the generation moves on.
void Animator::enterState(int index) {
    state_ = index;
    stateTime_ = 0;
    atStateStart_ = true;
    ++generation_;
}

// The object's path is part of the remembered text, so the same problem is logged again if the
// object's path changes. The set is mutable because const getters warn too.
void Animator::warnOnce(const std::string& message) const {
    std::string where = object().path();
    std::string line = "Animator on " + where + ": " + message;
    if (warned_.insert(line).second) log::warning(line);
}

// Checks name and type, then returns an index that is valid for both the controller's parameters
// and values_. With orTrigger set, a trigger passes as well, which is how getBool() can read one.
int Animator::param(std::string_view name, ParameterType type, bool orTrigger) const {
    if (!controller_) {
        warnOnce("no controller (parameter '" + std::string(name) + "')");
        return -1;
    }
    int i = controller_->parameterIndex(name);
    if (i < 0) {
        warnOnce("no parameter '" + std::string(name) + "'");
        return -1;
    }
    ParameterType actual = controller_->parameter(i).type;
    if (actual != type && !(orTrigger && actual == ParameterType::Trigger)) {
        warnOnce("parameter '" + std::string(name) + "' is " + typeName(actual) + ", not " + typeName(type));
        return -1;
    }
    return i;
}

void Animator::play(std::string_view stateName) {
    if (!controller_) {
        warnOnce("no controller (state '" + std::string(stateName) + "')");
        return;
    }
    int i = controller_->stateIndex(stateName);
    if (i < 0) {
        warnOnce("no state '" + std::string(stateName) + "'");
        return;
    }
    enterState(i);
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = param(name, ParameterType::Bool); i >= 0) values_[size_t(i)].f = value ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
    int i = param(name, ParameterType::Bool, true);
    return i >= 0 && values_[size_t(i)].f != 0;
}
void Animator::setFloat(std::string_view name, float value) {
    if (int i = param(name, ParameterType::Float); i >= 0) values_[size_t(i)].f = value;
}
float Animator::getFloat(std::string_view name) const {
    int i = param(name, ParameterType::Float);
    return i >= 0 ? values_[size_t(i)].f : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
    if (int i = param(name, ParameterType::Int); i >= 0) values_[size_t(i)].i = value;
}
int Animator::getInteger(std::string_view name) const {
    int i = param(name, ParameterType::Int);
    return i >= 0 ? values_[size_t(i)].i : 0;
}
void Animator::setTrigger(std::string_view name) {
    if (int i = param(name, ParameterType::Trigger); i >= 0) values_[size_t(i)].f = 1;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = param(name, ParameterType::Trigger); i >= 0) values_[size_t(i)].f = 0;
}

const std::string& Animator::currentStateName() const {
    // A static string gives the returned reference something lasting to point at when there is no
    // state.
    static const std::string none;
    if (!controller_ || state_ < 0) return none;
    return controller_->state(state_).name;
}

bool Animator::isInState(std::string_view name) const {
    return controller_ && state_ >= 0 && controller_->state(state_).name == name;
}

bool Animator::hasState(std::string_view name) const {
    return controller_ && controller_->stateIndex(name) >= 0;
}

float Animator::normalizedTime() const {
    if (!controller_ || state_ < 0) return 0;
    // The playhead is not clamped to the clip, so 3 seconds into a 2-second clip gives 1.5, even
    // for a one-shot.
    float d = controller_->state(state_).duration();
    // An empty state is over as soon as it is entered, so exit-time transitions leave it at once.
    return d > 0 ? stateTime_ / d : 1.0f;
}

// All conditions must hold, and an empty list holds at once, leaving such a transition to its exit
// time alone, if it has one.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const TransitionCondition& c : t.conditions) {
        const Value& v = values_[size_t(c.parameter)];
        bool isInt = controller_->parameter(c.parameter).type == ParameterType::Int;
        // Integers live in v.i and the other types in v.f, so ordering tests pick the right field
        // first.
        float number = isInt ? float(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
        case ConditionMode::If:
            holds = v.f != 0;
            break;
        case ConditionMode::IfNot:
            holds = v.f == 0;
            break;
        case ConditionMode::Greater:
            holds = number > c.threshold;
            break;
        case ConditionMode::Less:
            holds = number < c.threshold;
            break;
        case ConditionMode::Equals:
            // AnimatorTransition::add() accepts the equality modes for integer parameters only,
            // hence the direct use of v.i.
            holds = v.i == int(c.threshold);
            break;
        case ConditionMode::NotEqual:
            holds = v.i != int(c.threshold);
            break;
        }
        if (!holds) return false;
    }
    return true;
}

// Takes the first transition that may fire and stops, so a chain of states needs one call per
// step.
bool Animator::tryTransitions() {
    const auto& all = controller_->transitions();
    // Any-state transitions go first, then those of the current state, each in declaration order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : all) {
            if (pass == 0 ? t.from != kAnyState : t.from != state_) continue;
            // A negative target marks a transition whose target state or condition was rejected
            // when it was built.
            if (t.to < 0) continue;
            // Without this, an any-state transition on a bool that stays true would restart its
            // target on each step. Transitions that name the same state as source and target are
            // not held back here.
            if (t.from == kAnyState && t.to == state_ && !t.canTransitionToSelf) continue;
            if (t.exitTime && normalizedTime() < *t.exitTime) continue;
            if (!conditionsHold(t)) continue;
            // Triggers are used up only by the transition that fires; one that no transition has
            // taken yet stays set for later steps.
            for (const TransitionCondition& c : t.conditions)
                if (controller_->parameter(c.parameter).type == ParameterType::Trigger)
                    values_[size_t(c.parameter)].f = 0;
            enterState(t.to);
            return true;
        }
    }
    return false;
}

// Finds the object a track drives and remembers it per clip and track. A lost target is looked up
// again, and a missing child is searched for on each pose, so one that appears later is picked up.
SceneObject* Animator::resolve(const AnimationClip& clip, size_t track) {
    auto& list = bindings_[&clip];
    if (list.size() != clip.tracks.size()) list.assign(clip.tracks.size(), {});
    Binding& b = list[track];
    if (SceneObject* o = b.target.get()) return o;
    const std::string& path = clip.tracks[track].path;
    SceneObject* o = path.empty() ? &object() : object().findOptional(path);
    if (!o) {
        // The flag spares building the warning text on each pose while the child is missing.
        if (!b.warned) {
            b.warned = true;
            warnOnce("clip '" + clip.name + "' animates missing child '" + path + "'");
        }
        return nullptr;
    }
    b.target = o->ref();
    return o;
}

void Animator::applyPose(const AnimatorState& s, float localTime) {
    const AnimationClip& clip = *s.clip;
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        // evaluate() returns 0 for a track without keys, and writing that would, for instance,
        // flatten a scale.
        if (track.keys.empty()) continue;
        if (SceneObject* target = resolve(clip, i)) track.apply(*target, track.evaluate(localTime));
    }
}

// Gathers the names of events after t0 and up to and including t1. Leaving out t0 keeps an event
// on a frame boundary from firing twice; includeStart lets time-0 events through on a fresh state.
// The results point into the clip, which must outlive them.
void Animator::collectEvents(const AnimationClip& clip, float t0, float t1, bool includeStart,
                             std::vector<const std::string*>& out) const {
    // With a negative speed the playhead moves back, and no events are reported.
    if (clip.events.empty() || t1 < t0) return;
    auto window = [&](float lo, float hi, bool includeLo) {
        for (const AnimationEvent& e : clip.events)
            if ((includeLo ? e.time >= lo : e.time > lo) && e.time <= hi) out.push_back(&e.name);
    };
    float d = clip.duration;
    if (!clip.loop || d <= 0) {
        // Events past the end of a one-shot clip are never reached.
        window(t0, std::min(t1, std::max(d, 0.0f)), includeStart);
        return;
    }
    // For a 1-second loop going from 0.9 to 1.2, p0 is 0 and p1 is 1: the windows are 0.9 to 1 in
    // the first pass and 0 to 0.2 in the second.
    long p0 = long(std::floor(t0 / d));
    long p1 = long(std::floor(t1 / d));
    if (p1 - p0 > kMaxEventPasses) {
        // The earliest passes are dropped and the latest kept; t0 moves along so that the first
        // window starts at 0.
        p0 = p1 - kMaxEventPasses;
        t0 = float(p0) * d;
    }
    for (long p = p0; p <= p1; ++p) {
        float base = float(p) * d;
        float lo = p == p0 ? t0 - base : 0.0f;
        float hi = p == p1 ? t1 - base : d;
        // Each new pass starts with its time-0 events; the first pass only when it is a fresh start.
        window(lo, hi, p == p0 ? includeStart : true);
    }
}

void Animator::sendEvent(const std::string& name) {
    // Handlers may add or remove components, so the receivers are gathered first and each is
    // checked again just before its call.
    std::vector<Ref<Component>> receivers;
    for (auto& c : object().components())
        receivers.push_back(c->ref());
    for (auto& r : receivers)
        if (Component* c = r.get(); c && !c->isDestroyed()) c->onAnimationEvent(name);
}

void Animator::advance(float dt) {
    if (!controller_ || controller_->stateCount() == 0) return;
    // Covers an animator not yet started, and a controller that gained parameters since the last
    // start. In the second case the values and state start over too.
    if (state_ < 0 || values_.size() != size_t(controller_->parameterCount())) restart();
    if (state_ < 0) return;
    // Transitions come before the playhead moves, so a state entered here gets this frame's whole
    // dt.
    tryTransitions();

    const AnimatorState& s = controller_->state(state_);
    float t0 = stateTime_;
    // Reverse playback stops at the start of the state instead of running below zero.
    float t1 = std::max(0.0f, t0 + dt * speed * s.speed);
    bool includeStart = atStateStart_;
    // Stored before any handler runs; otherwise the rewind done by a play() call in a handler
    // would be overwritten.
    stateTime_ = t1;
    atStateStart_ = false;
    // An empty state still counts its time but has nothing to pose or send.
    if (!s.clip) return;

    // Held here so that a handler swapping the controller cannot free the clip under us.
    std::shared_ptr<const AnimationClip> clip = s.clip;
    std::shared_ptr<const AnimatorController> keep = controller_;
    uint64_t generation = generation_;
    // The pose comes before the events, so handlers see the object as it is at t1.
    applyPose(s, clipTime(*clip, t1));

    std::vector<const std::string*> due;
    collectEvents(*clip, t0, t1, includeStart, due);
    for (const std::string* name : due) {
        sendEvent(*name);
        // A handler that changed state, or switched the object off, ends this pass.
        if (generation_ != generation || !isActiveAndEnabled()) break;
    }
}

bool Animator::wantsFrames() const {
    if (!controller_ || controller_->stateCount() == 0) return false;
    if (state_ < 0) return true; // starts on the next step
    const AnimatorState& s = controller_->state(state_);
    if (atStateStart_) return true; // entered, not yet posed
    // At zero speed the playhead stands still, so neither the clip nor a pending exit time can
    // move on. A one-shot stops asking once its end is reached.
    if (s.clip && speed * s.speed != 0 && (s.clip->loop || stateTime_ < s.clip->duration)) return true;
    // Exit-time transitions fire on time passing alone.
    for (const AnimatorTransition& t : controller_->transitions())
        if ((t.from == state_ || t.from == kAnyState) && t.exitTime && normalizedTime() < *t.exitTime &&
            speed * s.speed != 0)
            return true;
    return false;
}

} // namespace wn
