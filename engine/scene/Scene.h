#pragma once
// One loaded scene: its root objects, the registry of its components and the
// per-frame phases the app runs over them.
#include "engine/scene/SceneObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wn {

class Scene {
  public:
    Scene(std::string name, EngineContext& ctx, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    EngineContext& context() const { return *ctx_; }

    SceneObject& createObject(std::string name, bool ui = false);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    size_t objectCount() const;

    // First active object with this name anywhere in the scene; a name with '/'
    // is a path from a root ("Canvas/PopUps/Pause").
    SceneObject* find(std::string_view nameOrPath) const;
    // Root-based path, inactive objects included.
    SceneObject* findPath(std::string_view path) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Destroy at the end of the frame (deferred).
    void destroy(SceneObject& obj);
    void destroy(Component& c);
    // Destroys at once, refused (and deferred instead) while the scene is being walked.
    void destroyImmediate(SceneObject& obj);

    // While a build is open, awake/onEnable wait until the whole build exists.
    void beginBuild() { ++buildDepth_; }
    void endBuild();
    bool building() const { return buildDepth_ > 0; }
    // A builder that finds its content broken refuses the scene: the manager then
    // drops it and the player stays on the scene they were on.
    void refuseLoad(std::string reason) { refused_ = std::move(reason); }
    const std::string& refusedReason() const { return refused_; }

    // Frame phases, in the order the app calls them.
    void runUpdate();   // pending starts, then update
    void runRoutines(); // routines and delayed calls
    void runLateUpdate();
    void runEndOfFrame(); // routines waiting for the end of the frame
    void processDestroys();
    // Objects or components waiting for processDestroys.
    bool destroysPending() const { return !pendingDestroy_.empty() || !pendingComponentDestroy_.empty(); }
    // Adds what the scene's components still wait for (routines, delayed calls,
    // components that want frames or have not started yet) to `out`.
    void collectWake(WakeTimes& out) const;
    void broadcastApplicationPause(bool paused);
    void broadcastApplicationQuit();
    // Tears every object down (onDisable, onDestroy) before the scene goes away.
    void unload();

    // All live components, in registration order (a snapshot is safe to walk).
    const std::vector<Component*>& components() const { return components_; }
    bool walking() const { return walking_ > 0; }

    // Moves a root object (with its subtree) into another scene.
    void moveRootTo(SceneObject& root, Scene& target);

  private:
    std::string refused_;
    friend class SceneObject;
    friend class Component;
    void registerComponent(Component* c);
    void unregisterSubtree(SceneObject& obj);
    static void markPending(SceneObject& o);
    void removeFromRegistry(const std::vector<Component*>& gone);
    void awakeAndEnable(Component* c);
    void disable(Component* c);
    void teardown(SceneObject& obj);
    void teardownComponent(Component* c);
    void deferActivation(SceneObject* obj, bool active);
    void beginActivation() { ++activationDepth_; }
    void endActivation();
    std::unique_ptr<SceneObject> detach(SceneObject& obj);
    void attachRoot(std::unique_ptr<SceneObject> obj);
    template <class F> void walk(F&& f);

    std::string name_;
    EngineContext* ctx_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;
    std::vector<Component*> pendingAwake_;
    std::vector<Ref<SceneObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::vector<std::pair<Ref<SceneObject>, bool>> deferredActivations_;
    int buildDepth_ = 0;
    int walking_ = 0;
    int activationDepth_ = 0;
    bool registryDirty_ = false;
};

template <class T> T* Scene::findObjectOfType(bool includeInactive) const {
    for (Component* c : components_)
        if (!c->isDestroyed() && (includeInactive || c->isActiveAndEnabled()))
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T> std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : components_)
        if (!c->isDestroyed() && (includeInactive || c->isActiveAndEnabled()))
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

} // namespace wn
