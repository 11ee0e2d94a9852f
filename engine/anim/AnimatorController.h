#pragma once
// The shareable state machine behind Animators: named states that play clips,
// typed parameters with defaults, and transitions guarded by conditions and
// exit times. Built once (usually by a scene builder) and shared by every
// animator of the same kind of object; the per-object values live in Animator.
#include "engine/anim/AnimationClip.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wn {

enum class ParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultFloat = 0; // also 0/1 for bools
    int defaultInt = 0;
};

enum class ConditionMode {
    If,      // bool is true, or trigger is set
    IfNot,   // bool is false
    Greater, // float or int
    Less,
    Equals, // int
    NotEqual,
};

struct TransitionCondition {
    ConditionMode mode = ConditionMode::If;
    int parameter = -1;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // may be null: an empty state
    float speed = 1;
    // Seconds of the clip, 0 for an empty state.
    float duration() const { return clip ? clip->duration : 0.0f; }
};

class AnimatorController;

// kAnyState as the source: the transition is tried from every state.
constexpr int kAnyState = -1;
constexpr int kNoState = -2;

struct AnimatorTransition {
    int from = kAnyState;
    int to = kNoState;
    std::vector<TransitionCondition> conditions;
    std::optional<float> exitTime; // normalised time of the source state
    float blendDuration = 0;       // kept for content; states switch at once
    bool canTransitionToSelf = false;

    // Condition helpers; an unknown parameter logs and leaves the transition unable to fire.
    AnimatorTransition& whenBool(std::string_view parameter, bool value);
    AnimatorTransition& whenTrigger(std::string_view parameter);
    AnimatorTransition& whenGreater(std::string_view parameter, float threshold);
    AnimatorTransition& whenLess(std::string_view parameter, float threshold);
    AnimatorTransition& whenEquals(std::string_view parameter, int value);
    AnimatorTransition& whenNotEqual(std::string_view parameter, int value);
    AnimatorTransition& exitAt(float normalizedTime);
    AnimatorTransition& blend(float seconds);
    AnimatorTransition& allowSelf(bool allow = true);

  private:
    friend class AnimatorController;
    AnimatorTransition& add(std::string_view parameter, ConditionMode mode, float threshold);
    const AnimatorController* owner_ = nullptr;
};

class AnimatorController {
  public:
    explicit AnimatorController(std::string name = {});
    // Copies would leave their transitions pointing at the original.
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& name() const { return name_; }

    // The first state added is the default until setDefaultState says otherwise.
    AnimatorState& addState(std::string name, AnimationClip clip, float speed = 1);
    AnimatorState& addState(std::string name, std::shared_ptr<const AnimationClip> clip = {},
                            float speed = 1);
    void setDefaultState(std::string_view name);
    int defaultState() const { return defaultState_; }

    void addBool(std::string name, bool defaultValue = false);
    void addFloat(std::string name, float defaultValue = 0);
    void addInt(std::string name, int defaultValue = 0);
    void addTrigger(std::string name);

    // References stay valid while the controller lives (states and transitions never move).
    AnimatorTransition& addTransition(std::string_view from, std::string_view to);
    AnimatorTransition& addAnyStateTransition(std::string_view to);

    int stateIndex(std::string_view name) const;
    int stateCount() const { return int(states_.size()); }
    const AnimatorState& state(int index) const { return states_[size_t(index)]; }
    int parameterIndex(std::string_view name) const;
    int parameterCount() const { return int(parameters_.size()); }
    const AnimatorParameter& parameter(int index) const { return parameters_[size_t(index)]; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }

  private:
    void addParameter(AnimatorParameter p);
    int requireState(std::string_view name, std::string_view role) const;

    std::string name_;
    std::deque<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorTransition> transitions_;
    int defaultState_ = kNoState;
};

} // namespace wn
