/*
 * Builds the state machine that animators read: states and parameters first, then transitions that
 * refer to them by index. Names are resolved the moment a transition or condition is added, so
 * whatever it refers to must already exist. Mistakes are logged rather than thrown, and a
 * transition with a bad state or condition stays in the list in a form that cannot fire. Existing
 * entries keep their indices because the lists only grow at the end.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/platform/Log.h"

namespace wn {

// Shared by the when... helpers: looks up the parameter, checks that the mode suits its type and
// only then stores the condition. Chaining may go on after a failure, but nothing here restores
// the target, so the transition stays disabled.
AnimatorTransition& AnimatorTransition::add(std::string_view parameter, ConditionMode mode, float threshold) {
    int index = owner_ ? owner_->parameterIndex(parameter) : -1;
    if (index < 0) {
        log::warning("Animator controller '" + (owner_ ? owner_->name() : std::string()) +
                     "': transition condition on unknown parameter '" + std::string(parameter) + "'");
        // A condition that can never hold keeps the broken transition from firing unguarded.
        to = kNoState;
        return *this;
    }
    const AnimatorParameter& p = owner_->parameter(index);
    // Ordering works on floats and integers, equality on integers only.
    bool numeric = p.type == ParameterType::Float || p.type == ParameterType::Int;
    bool ok = false;
    switch (mode) {
    case ConditionMode::If:
        ok = p.type == ParameterType::Bool || p.type == ParameterType::Trigger;
        break;
    case ConditionMode::IfNot:
        // Triggers are left out, so whenBool(name, true) is accepted on a trigger while
        // whenBool(name, false) disables the transition.
        ok = p.type == ParameterType::Bool;
        break;
    case ConditionMode::Greater:
    case ConditionMode::Less:
        ok = numeric;
        break;
    case ConditionMode::Equals:
    case ConditionMode::NotEqual:
        ok = p.type == ParameterType::Int;
        break;
    }
    if (!ok) {
        log::warning("Animator controller '" + owner_->name() + "': condition does not suit parameter '" +
                     p.name + "'");
        to = kNoState;
        return *this;
    }
    // Storing the index saves a name lookup each time an animator tests the condition.
    conditions.push_back({mode, index, threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::whenBool(std::string_view parameter, bool value) {
    return add(parameter, value ? ConditionMode::If : ConditionMode::IfNot, 0);
}
AnimatorTransition& AnimatorTransition::whenTrigger(std::string_view parameter) {
    return add(parameter, ConditionMode::If, 0);
}
AnimatorTransition& AnimatorTransition::whenGreater(std::string_view parameter, float threshold) {
    return add(parameter, ConditionMode::Greater, threshold);
}
AnimatorTransition& AnimatorTransition::whenLess(std::string_view parameter, float threshold) {
    return add(parameter, ConditionMode::Less, threshold);
}
AnimatorTransition& AnimatorTransition::whenEquals(std::string_view parameter, int value) {
    return add(parameter, ConditionMode::Equals, float(value));
}
AnimatorTransition& AnimatorTransition::whenNotEqual(std::string_view parameter, int value) {
    return add(parameter, ConditionMode::NotEqual, float(value));
}
// The time counts in clip lengths: 0.5 on a 2-second clip opens the transition after 1 second of
// playhead time. An empty state reports 1, so a value above 1 would never let it leave.
AnimatorTransition& AnimatorTransition::exitAt(float normalizedTime) {
    exitTime = normalizedTime;
    return *this;
}
AnimatorTransition& AnimatorTransition::blend(float seconds) {
    blendDuration = seconds;
    return *this;
}
// Matters only for any-state transitions; animators do not consult it for the others.
AnimatorTransition& AnimatorTransition::allowSelf(bool allow) {
    canTransitionToSelf = allow;
    return *this;
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

// Moves the clip into shared ownership, so an animator can hold on to it while events run.
AnimatorState& AnimatorController::addState(std::string name, AnimationClip clip, float speed) {
    return addState(std::move(name), std::make_shared<const AnimationClip>(std::move(clip)), speed);
}

AnimatorState& AnimatorController::addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                            float speed) {
    // A repeated name overwrites the clip and speed in place. The index stays the same, so
    // transitions and the default state that refer to it remain correct.
    if (int existing = stateIndex(name); existing >= 0) {
        log::warning("Animator controller '" + name_ + "': state '" + name +
                     "' defined twice; keeping the last");
        AnimatorState& s = states_[size_t(existing)];
        s.clip = std::move(clip);
        s.speed = speed;
        return s;
    }
    states_.push_back({std::move(name), std::move(clip), speed});
    // Holds only for the first state, whose index is 1 - 1 = 0.
    if (defaultState_ == kNoState) defaultState_ = int(states_.size()) - 1;
    return states_.back();
}

void AnimatorController::setDefaultState(std::string_view name) {
    // An unknown name is logged and leaves the earlier default in place.
    int i = requireState(name, "default");
    if (i >= 0) defaultState_ = i;
}

void AnimatorController::addParameter(AnimatorParameter p) {
    // The first definition wins here, unlike with states, where the last one does.
    if (parameterIndex(p.name) >= 0) {
        log::warning("Animator controller '" + name_ + "': parameter '" + p.name + "' defined twice");
        return;
    }
    parameters_.push_back(std::move(p));
}

void AnimatorController::addBool(std::string name, bool defaultValue) {
    // The positional fields are name, type, float default and integer default; a bool travels as 0
    // or 1 in the float.
    addParameter({std::move(name), ParameterType::Bool, defaultValue ? 1.0f : 0.0f, 0});
}
void AnimatorController::addFloat(std::string name, float defaultValue) {
    addParameter({std::move(name), ParameterType::Float, defaultValue, 0});
}
void AnimatorController::addInt(std::string name, int defaultValue) {
    addParameter({std::move(name), ParameterType::Int, 0, defaultValue});
}
void AnimatorController::addTrigger(std::string name) {
    addParameter({std::move(name), ParameterType::Trigger, 0, 0});
}

// The role only words the warning; callers must handle the -1 themselves.
int AnimatorController::requireState(std::string_view name, std::string_view role) const {
    int i = stateIndex(name);
    if (i < 0)
        log::warning("Animator controller '" + name_ + "': unknown " + std::string(role) + " state '" +
                     std::string(name) + "'");
    return i;
}

AnimatorTransition& AnimatorController::addTransition(std::string_view from, std::string_view to) {
    AnimatorTransition t;
    t.owner_ = this;
    // A failed lookup gives -1, the same number as kAnyState, which is why it is rewritten to
    // kNoState below.
    t.from = requireState(from, "source");
    t.to = requireState(to, "target");
    // A transition from a missing state must not turn into an any-state one.
    if (t.from < 0) t.from = kNoState;
    if (t.to < 0) t.to = kNoState;
    transitions_.push_back(std::move(t));
    // The stored element is returned, not the local one, so conditions chained by the caller reach
    // the controller.
    return transitions_.back();
}

AnimatorTransition& AnimatorController::addAnyStateTransition(std::string_view to) {
    AnimatorTransition t;
    // Conditions look up their parameters through the owner; without it, each one would be
    // rejected as unknown.
    t.owner_ = this;
    t.from = kAnyState;
    t.to = requireState(to, "target");
    if (t.to < 0) t.to = kNoState;
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

// The result also serves as the parameter's slot in each animator's values, so the order of
// parameters matters.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return int(i);
    return -1;
}

} // namespace wn
