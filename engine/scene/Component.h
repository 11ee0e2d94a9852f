#pragma once
// A behaviour attached to a scene object. The engine calls, in this order:
// awake (once, when the object is first active), onEnable (each time it becomes
// active and enabled), start (once, before its first update), update, lateUpdate,
// onDisable, onDestroy. Components own their routines and delayed calls.
#include "engine/routine/DelayedCalls.h"
#include "engine/routine/Routine.h"
#include "engine/scene/EngineContext.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>
#include <string_view>

namespace wn {

class SceneObject;
class Transform;
class RectTransform;
class Scene;
class Collider2D;

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *owner_; }
    Transform& transform() const;
    RectTransform* rectTransform() const;
    Scene& scene() const;
    EngineContext& context() const;
    const Time& time() const { return context().time; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    template <class T> T* getComponent() const;

    // Routines run while the object is active; deactivating it stops them.
    RoutineId startRoutine(Routine r, std::string name = {});
    bool stopRoutine(RoutineId id) { return routines_.stop(id); }
    int stopRoutine(const std::string& name) { return routines_.stopNamed(name); }
    void stopAllRoutines() { routines_.stopAll(); }
    bool isRoutineRunning(RoutineId id) const { return routines_.isRunning(id); }
    size_t routineCount() const { return routines_.size(); }

    // Delayed named calls keep running while the object is inactive and end with the component.
    void invoke(std::string name, double seconds, std::function<void()> fn) {
        calls_.invoke(std::move(name), seconds, std::move(fn));
    }
    void invokeRepeating(std::string name, double delay, double interval, std::function<void()> fn) {
        calls_.invokeRepeating(std::move(name), delay, interval, std::move(fn));
    }
    bool isInvoking(const std::string& name) const { return calls_.isInvoking(name); }
    void cancelInvoke(const std::string& name) { calls_.cancel(name); }
    void cancelInvoke() { calls_.cancelAll(); }

    Ref<Component> ref() { return {this, alive_}; }
    template <class T> Ref<T> refAs() { return {static_cast<T*>(this), alive_}; }

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // A 2D trigger area of this object began to overlap another.
    virtual void onTriggerEnter2D(Collider2D& other) {}
    virtual void onTriggerExit2D(Collider2D& other) {}
    // An animator on this object reached a timed event.
    virtual void onAnimationEvent(std::string_view name) {}
    // The idle-aware main loop asks this of every active component after each
    // frame: return true while the component animates by itself and needs the
    // next frame (see FrameRequests.h for the other ways to ask).
    virtual bool wantsFrames() const { return false; }
    // The application is paused (true) or resumed, or about to quit.
    virtual void onApplicationPause(bool paused) {}
    virtual void onApplicationQuit() {}

  private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledSignalled_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    RoutineList routines_;
    DelayedCalls calls_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

} // namespace wn

#include "engine/scene/SceneObject.h"

namespace wn {
template <class T> T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
} // namespace wn
