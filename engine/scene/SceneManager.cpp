/*
 * Keeps a list of named scene builders and swaps the active scene for a newly built one.
 * loadScene() only notes a name, and applyPendingSwitch() does the building and switching at the
 * end of the frame. A background load is built into staged_ by stepBackgroundLoads() and switched
 * in by the same applyPendingSwitch(). Either way the new scene's build stays open until
 * activate() has unloaded the old scene, so new components don't wake beside old ones. A refused
 * scene is dropped before the active one is touched.
 */
#include "engine/scene/SceneManager.h"

#include "engine/platform/Log.h"

namespace wn {

SceneManager::SceneManager(EngineContext& ctx) : ctx_(&ctx) {
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", ctx, -1);
}

// The persistent scene goes last, so teardown callbacks in the other scenes can still reach its
// objects.
SceneManager::~SceneManager() {
    if (staged_) staged_->unload();
    if (active_) active_->unload();
    persistent_->unload();
}

// Registering a known name swaps its builder in place, so build indices hold: after A, B, C,
// registering B again leaves it at 1.
void SceneManager::registerScene(std::string name, Builder builder) {
    for (auto& e : entries_)
        if (e.name == name) {
            e.builder = std::move(builder);
            return;
        }
    entries_.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::hasScene(const std::string& name) const {
    return entry(name) != nullptr;
}

std::string SceneManager::sceneNameAt(int i) const {
    return i >= 0 && i < int(entries_.size()) ? entries_[size_t(i)].name : std::string();
}

int SceneManager::buildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return int(i);
    return -1;
}

// The pointer leads into entries_, and registering a new scene may reallocate that vector, so
// don't keep it.
const SceneManager::Entry* SceneManager::entry(const std::string& name) const {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

// The last request in a frame wins, since each overwrites pendingName_. True means only that the
// name is known; the builder may still refuse later.
bool SceneManager::loadScene(const std::string& name, std::string* error) {
    if (!entry(name)) {
        if (error)
            *error = "Scene '" + name + "' couldn't be loaded because it has not been added to the build";
        return false;
    }
    pendingName_ = name;
    return true;
}

bool SceneManager::loadScene(int buildIndex, std::string* error) {
    std::string name = sceneNameAt(buildIndex);
    // sceneNameAt() gives an empty name for an index out of range, which is how a bad index shows
    // here.
    if (name.empty()) {
        if (error) *error = "No scene with build index " + std::to_string(buildIndex);
        return false;
    }
    return loadScene(name, error);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(const std::string& name, std::string* error) {
    if (!entry(name)) {
        if (error)
            *error = "Scene '" + name + "' couldn't be loaded because it has not been added to the build";
        return nullptr;
    }
    if (async_ && !async_->done_) {
        log::warning("A background load of " + async_->scene_ + " is still running; " + name +
                     " waits behind it");
    }
    async_ = std::make_shared<AsyncLoad>();
    async_->scene_ = name;
    if (staged_) {
        staged_->unload();
        staged_.reset();
    }
    return async_;
}

std::unique_ptr<Scene> SceneManager::build(const Entry& e, int index) {
    auto scene = std::make_unique<Scene>(e.name, *ctx_, index);
    // Opened before the builder runs, so the components it adds queue up instead of waking while
    // the old scene is still active.
    scene->beginBuild();
    e.builder(*scene);
    return scene; // the caller ends the build when the scene becomes active
}

// Takes the pointer by reference and leaves it null after a refusal, which is how staged_ becomes
// free for another load. An empty reason counts as no refusal.
bool SceneManager::refused(std::unique_ptr<Scene>& scene, std::string* error) {
    if (!scene || scene->refusedReason().empty()) return false;
    if (error) *error = "Scene '" + scene->name() + "' refused to load: " + scene->refusedReason();
    scene->unload();
    scene.reset();
    return true;
}

// active_ is set before endBuild(), so awake() callbacks that ask for the active scene get the new
// one. onSceneLoaded follows once they have run.
void SceneManager::activate(std::unique_ptr<Scene> scene) {
    if (active_) {
        active_->unload();
        active_.reset();
    }
    active_ = std::move(scene);
    active_->endBuild();
    log::info("Scene loaded: " + active_->name());
    if (onSceneLoaded) onSceneLoaded(*active_);
}

// Frees the old scene on the spot, so it must not be called from code running inside that scene.
// The new scene is built first, and both exist for a moment.
bool SceneManager::loadSceneNow(const std::string& name, std::string* error) {
    const Entry* e = entry(name);
    if (!e) {
        if (error)
            *error = "Scene '" + name + "' couldn't be loaded because it has not been added to the build";
        return false;
    }
    std::unique_ptr<Scene> built = build(*e, buildIndexOf(name));
    if (refused(built, error)) return false;
    activate(std::move(built));
    return true;
}

// On the first step progress becomes 0.1 and nothing is built; on the second the whole scene is
// built in one go and progress becomes 0.9.
void SceneManager::stepBackgroundLoads() {
    if (!async_ || async_->done_) return;
    if (!staged_) {
        const Entry* e = entry(async_->scene_);
        if (!e) {
            async_->error_ = "Scene '" + async_->scene_ + "' is no longer in the build";
            async_->done_ = true;
            return;
        }
        // The first step shows a little progress before the build runs, so a
        // loading screen gets to draw once.
        if (async_->framesWaited++ == 0) {
            async_->progress_ = 0.1f;
            return;
        }
        staged_ = build(*e, buildIndexOf(async_->scene_));
        if (refused(staged_, &async_->error_)) {
            // A refused load is done while its progress stays at 0.1, so callers should watch
            // isDone() and error() rather than progress.
            async_->done_ = true;
            return;
        }
        async_->progress_ = 0.9f;
    }
}

// A staged scene that is allowed to activate takes precedence, and a plain request from the same
// frame is dropped.
void SceneManager::applyPendingSwitch() {
    if (async_ && !async_->done_ && staged_ && async_->allowSceneActivation) {
        // Cleared before activate(), so a loadScene() made from awake() or onSceneLoaded survives
        // until the next call.
        pendingName_.clear();
        activate(std::move(staged_));
        async_->progress_ = 1.0f;
        async_->done_ = true;
        return;
    }
    if (pendingName_.empty()) return;
    std::string name = std::move(pendingName_);
    // A moved-from string has unspecified contents, and switchPending() relies on this one being
    // empty.
    pendingName_.clear();
    const Entry* e = entry(name);
    if (!e) return;
    std::unique_ptr<Scene> built = build(*e, buildIndexOf(name));
    // The reason is discarded here; the current scene simply stays active.
    if (refused(built, nullptr)) return;
    activate(std::move(built));
}

// Climbs to the root, so asking for a nested object keeps its whole tree. Asking again does
// nothing.
void SceneManager::dontDestroyOnLoad(SceneObject& obj) {
    SceneObject* root = &obj;
    while (root->parent())
        root = root->parent();
    if (root->scene() == persistent_.get()) return;
    root->scene()->moveRootTo(*root, *persistent_);
}

SceneObject* SceneManager::find(std::string_view nameOrPath) const {
    if (active_)
        if (SceneObject* o = active_->find(nameOrPath)) return o;
    return persistent_->find(nameOrPath);
}

bool SceneManager::busy() const {
    if (switchPending()) return true;
    // A staged scene held back by allowSceneActivation waits for whoever releases it.
    return async_ && !async_->done_ && (!staged_ || async_->allowSceneActivation);
}

} // namespace wn
