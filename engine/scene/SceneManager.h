#pragma once
// Scenes registered by name (their build index is the order of registration),
// loaded at once or in the background, plus the scene of objects that survive
// every load.
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wn {

// A background load: progress rises to 0.9 while the scene is built; with
// allowSceneActivation false it holds there until allowed, then the switch
// happens at the end of a frame and progress becomes 1.
class AsyncLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }
    // Why a load ended without switching (its builder refused the scene); empty otherwise.
    const std::string& error() const { return error_; }

  private:
    friend class SceneManager;
    std::string scene_;
    std::string error_;
    float progress_ = 0;
    bool done_ = false;
    int framesWaited = 0;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(EngineContext& ctx);
    ~SceneManager();

    void registerScene(std::string name, Builder builder);
    bool hasScene(const std::string& name) const;
    int sceneCount() const { return int(entries_.size()); }
    std::string sceneNameAt(int buildIndex) const;
    int buildIndexOf(const std::string& name) const;

    // Asks for a switch at the end of this frame. False (with the reason) when
    // the scene is unknown.
    bool loadScene(const std::string& name, std::string* error = nullptr);
    bool loadScene(int buildIndex, std::string* error = nullptr);
    // Builds the scene over the next frames; null (with the reason) when unknown.
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name, std::string* error = nullptr);
    // Loads a scene right now, outside any frame (start-up and tests).
    bool loadSceneNow(const std::string& name, std::string* error = nullptr);

    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    // Moves a root object into the scene that survives loads.
    void dontDestroyOnLoad(SceneObject& obj);

    // Both live scenes, persistent first.
    template <class F> void forEachScene(F&& f) {
        f(*persistent_);
        if (active_) f(*active_);
    }

    // Frame hooks the app calls.
    void stepBackgroundLoads(); // after input, before update
    void applyPendingSwitch();  // end of frame
    bool switchPending() const { return !pendingName_.empty(); }
    // A switch or a background load that will move on at the next frame.
    bool busy() const;

    // Called after a scene became active.
    std::function<void(Scene&)> onSceneLoaded;

    // Finds by name or path in the active scene, then in the persistent one.
    SceneObject* find(std::string_view nameOrPath) const;

  private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    const Entry* entry(const std::string& name) const;
    std::unique_ptr<Scene> build(const Entry& e, int index);
    void activate(std::unique_ptr<Scene> scene);
    // Drops a scene whose builder refused it (true), keeping the active one.
    bool refused(std::unique_ptr<Scene>& scene, std::string* error);

    EngineContext* ctx_;
    std::vector<Entry> entries_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::string pendingName_;
    std::shared_ptr<AsyncLoad> async_;
    std::unique_ptr<Scene> staged_;
};

} // namespace wn
