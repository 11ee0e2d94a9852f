#pragma once
// Plays an AnimatorController on its object: keeps the current state, the
// parameter values and the playhead, applies the state's clip to the object's
// subtree and sends the clip's events to the object's components. Stepped once
// per frame by AnimatorSystem.
//
// Like the animators of common engines, re-activating the object (or
// re-enabling the component) starts over in the default state with default
// parameters, unless keepStateOnDisable is set. Menus rely on that: they
// activate the object, then set "IsOpen", and the open state plays.
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace wn {

enum class AnimatorUpdateMode {
    Normal,       // game time: stops when the game is paused by the time scale
    UnscaledTime, // real time: for menus that animate over a paused game
};

class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Replaces the state machine; starts in its default state with default values.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    // Jumps to the start of a state. An unknown name warns (once) and changes nothing.
    void play(std::string_view stateName);

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // Empty before a controller with states is set.
    const std::string& currentStateName() const;
    bool isInState(std::string_view name) const;
    bool hasState(std::string_view name) const;
    // Seconds into the current state, times its clip count: 1 is the end of the
    // first pass; looping states keep counting up.
    float normalizedTime() const;
    float stateTime() const { return stateTime_; }

    // One frame of playback: transitions, playhead, pose, events.
    void advance(float dt);

    void onEnable() override;
    // True while the state's clip plays (or loops), or a transition waits for an exit time.
    bool wantsFrames() const override;

  private:
    struct Value {
        float f = 0; // bools and triggers as 0/1
        int i = 0;
    };
    struct Binding {
        Ref<SceneObject> target;
        bool warned = false;
    };

    void restart();
    void enterState(int index);
    bool tryTransitions();
    bool conditionsHold(const AnimatorTransition& t) const;
    void applyPose(const AnimatorState& s, float localTime);
    SceneObject* resolve(const AnimationClip& clip, size_t track);
    void collectEvents(const AnimationClip& clip, float t0, float t1, bool includeStart,
                       std::vector<const std::string*>& out) const;
    void sendEvent(const std::string& name);
    // The parameter, or -1 after a one-time warning when it is missing or of another type.
    int param(std::string_view name, ParameterType type, bool orTrigger = false) const;
    void warnOnce(const std::string& message) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    int state_ = kNoState;
    float stateTime_ = 0;
    bool atStateStart_ = true; // events at time 0 are still due
    uint64_t generation_ = 0;  // bumped by every state change, so callbacks can be detected
    std::unordered_map<const AnimationClip*, std::vector<Binding>> bindings_;
    mutable std::unordered_set<std::string> warned_;
};

} // namespace wn
