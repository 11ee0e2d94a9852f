/*
 * Runs the life of one scene: it owns the object tree through roots_, keeps the flat list
 * components_ beside it, and sends component callbacks by walking that list. The list holds plain
 * pointers, so an entry has to be dropped or nulled before its component is freed. Frame phases go
 * through walk(), which copes with components being added or removed by the callbacks it runs.
 * destroy() only marks and queues; processDestroys() runs the callbacks and frees later. While a
 * build is open, waking waits in pendingAwake_ until the outermost endBuild().
 */
#include "engine/scene/Scene.h"

#include "engine/platform/Log.h"

#include <algorithm>

namespace wn {

Scene::Scene(std::string name, EngineContext& ctx, int buildIndex)
    : name_(std::move(name)), ctx_(&ctx), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // unload() normally ran already; objects are freed without further callbacks.
    components_.clear();
    roots_.clear();
}

SceneObject& Scene::createObject(std::string name, bool ui) {
    auto obj = std::make_unique<SceneObject>(std::move(name), this, ui);
    SceneObject& ref = *obj;
    roots_.push_back(std::move(obj));
    return ref;
}

// Inactive objects and those waiting to be destroyed count too, until they are really freed.
static size_t countObjects(const SceneObject& o) {
    size_t n = 1;
    for (auto& c : o.children())
        n += countObjects(*c);
    return n;
}

size_t Scene::objectCount() const {
    size_t n = 0;
    for (auto& r : roots_)
        n += countObjects(*r);
    return n;
}

// Depth first, parent before children. An inactive or dying object hides its whole subtree from
// the search, not just itself.
static SceneObject* findByName(const SceneObject& o, std::string_view name) {
    if (!o.activeInHierarchy() || o.isPendingDestroy()) return nullptr;
    if (o.name() == name) return const_cast<SceneObject*>(&o);
    for (auto& c : o.children())
        if (SceneObject* f = findByName(*c, name)) return f;
    return nullptr;
}

SceneObject* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        SceneObject* o = findPath(nameOrPath);
        // findPath() also returns inactive objects, so the active rule of find() is applied here.
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    for (auto& r : roots_)
        if (SceneObject* f = findByName(*r, nameOrPath)) return f;
    return nullptr;
}

// "/Canvas/PopUps/Pause" loses its leading slash, then splits into root "Canvas" and rest
// "PopUps/Pause". When the rest isn't found under one root, the next root of the same name is
// tried. "Canvas/" leaves an empty rest, for which findOptional() returns the root itself.
SceneObject* Scene::findPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != rootName || r->isPendingDestroy()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* o = r->findOptional(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// With `first` set, a non-empty `out` is the signal to stop, so the caller has to pass in an empty
// vector. Without it the search goes on below a match, so tagged objects nested in one another are
// each listed.
static void collectTagged(const SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out,
                          bool first) {
    if (!o.activeInHierarchy() || o.isPendingDestroy()) return;
    if (o.tag() == tag) {
        out.push_back(const_cast<SceneObject*>(&o));
        if (first) return;
    }
    for (auto& c : o.children()) {
        collectTagged(*c, tag, out, first);
        if (first && !out.empty()) return;
    }
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& r : roots_) {
        collectTagged(*r, tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& r : roots_)
        collectTagged(*r, tag, out, false);
    return out;
}

// A component on an inactive object is only listed here; propagateActive() wakes it when the
// object first becomes active.
void Scene::registerComponent(Component* c) {
    components_.push_back(c);
    if (building()) {
        pendingAwake_.push_back(c);
        return;
    }
    if (c->owner_->activeInHierarchy()) awakeAndEnable(c);
}

// Builds nest: after two beginBuild() calls the first endBuild() takes the depth from 2 to 1 and
// wakes nothing, the second reaches 0 and wakes the queue. A call with no build open is ignored.
void Scene::endBuild() {
    if (buildDepth_ == 0) return;
    if (--buildDepth_ > 0) return;
    std::vector<Component*> pending;
    // The queue is emptied before any callback runs, so a build opened from awake() collects into
    // a fresh list rather than the one being iterated.
    pending.swap(pendingAwake_);
    // Everything the build made exists now; wake what is active, in creation order.
    for (Component* c : pending)
        if (!c->destroyed_ && c->owner_->activeInHierarchy()) awakeAndEnable(c);
}

// awake() runs once in a component's life, onEnable() once per enabled spell. Calling this again
// on a component that is already enabled does nothing.
void Scene::awakeAndEnable(Component* c) {
    if (c->destroyed_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->awake();
        if (c->destroyed_) return;
    }
    // Tested after awake(), which may itself have disabled the component or switched its object
    // off; onEnable() is then left for later.
    if (c->enabled_ && c->owner_->activeInHierarchy() && !c->enabledSignalled_) {
        c->enabledSignalled_ = true;
        c->onEnable();
    }
}

// Does nothing unless onEnable() was sent, which keeps the two callbacks paired. The flag drops
// first, so a nested call from onDisable() doesn't send it twice.
void Scene::disable(Component* c) {
    if (c->enabledSignalled_) {
        c->enabledSignalled_ = false;
        c->onDisable();
    }
}

// Held as a Ref, so a request for an object that dies before its turn is skipped.
void Scene::deferActivation(SceneObject* obj, bool active) {
    deferredActivations_.emplace_back(obj->ref(), active);
}

// Only the outermost change drains the queue. The cap of 64 rounds ends a loop such as two objects
// whose callbacks keep toggling each other.
void Scene::endActivation() {
    if (--activationDepth_ > 0) return;
    // Changes asked for during a change, in order; each may queue more.
    for (int guard = 0; !deferredActivations_.empty() && guard < 64; ++guard) {
        // setActive() may queue more while this batch runs, so the batch is moved out before it is
        // iterated.
        auto list = std::move(deferredActivations_);
        deferredActivations_.clear();
        for (auto& [ref, active] : list)
            if (SceneObject* o = ref.get()) o->setActive(active);
    }
    if (!deferredActivations_.empty()) {
        log::error("Objects keep switching each other on and off; giving up on the rest this frame");
        deferredActivations_.clear();
    }
}

// Calls f on each live component. Slots are read by index and the count is fixed at the start:
// with 10 components, an 11th registered by a callback waits for the next walk. While walking_ is
// above 0, removeFromRegistry() nulls slots instead of erasing them, so no component is skipped or
// visited twice.
template <class F> void Scene::walk(F&& f) {
    ++walking_;
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || c->destroyed_ || c->owner_->pendingDestroy_) continue;
        f(c);
    }
    --walking_;
}

// Two passes, so the pending start() calls are made before the first update(). A component created
// inside a start() lies beyond the first pass; the second pass skips it as not started, and it
// starts on the next frame.
void Scene::runUpdate() {
    walk([](Component* c) {
        if (!c->isActiveAndEnabled() || !c->awoken_) return;
        if (!c->started_) {
            c->started_ = true;
            c->start();
        }
    });
    walk([](Component* c) {
        if (c->isActiveAndEnabled() && c->started_) c->update();
    });
}

void Scene::collectWake(WakeTimes& out) const {
    for (const Component* c : components_) {
        if (!c || c->destroyed_ || c->owner_->pendingDestroy_) continue;
        if (c->calls_.size()) c->calls_.collectWake(out);
        if (!c->isActiveAndEnabled()) continue;
        if ((c->awoken_ && !c->started_) || c->wantsFrames()) out.now = true;
        if (!c->routines_.empty() && c->owner_->activeInHierarchy()) c->routines_.collectWake(out);
        if (out.now) return; // nothing can make it sooner
    }
    // Queued work of this kind needs another frame to be carried out, even if no component is
    // waiting for anything.
    if (!pendingAwake_.empty() || !pendingDestroy_.empty() || !pendingComponentDestroy_.empty() ||
        !deferredActivations_.empty())
        out.now = true;
}

// Routines need an active object but not an enabled component. Delayed calls need neither, so they
// go on counting while the object is switched off.
void Scene::runRoutines() {
    walk([](Component* c) {
        if (!c->routines_.empty() && c->owner_->activeInHierarchy()) c->routines_.step();
        if (c->calls_.size()) c->calls_.step();
    });
}

void Scene::runLateUpdate() {
    walk([](Component* c) {
        if (c->isActiveAndEnabled() && c->started_) c->lateUpdate();
    });
}

void Scene::runEndOfFrame() {
    walk([](Component* c) {
        if (!c->routines_.empty() && c->owner_->activeInHierarchy()) c->routines_.stepEndOfFrame();
    });
}

// Reaches disabled components and inactive objects as well; having been awoken is the only
// condition.
void Scene::broadcastApplicationPause(bool paused) {
    walk([paused](Component* c) {
        if (c->awoken_) c->onApplicationPause(paused);
    });
}

void Scene::broadcastApplicationQuit() {
    walk([](Component* c) {
        if (c->awoken_) c->onApplicationQuit();
    });
}

void Scene::markPending(SceneObject& o) {
    o.pendingDestroy_ = true;
    for (auto& ch : o.children_)
        markPending(*ch);
}

// Marking the subtree also makes a later destroy() of a descendant return early, since its
// ancestor will take it along.
void Scene::destroy(SceneObject& obj) {
    if (obj.pendingDestroy_) return;
    // The whole subtree stops taking part in updates now; callbacks run at the end of the frame.
    markPending(obj);
    pendingDestroy_.push_back(obj.ref());
}

// destroyed_ is not set until teardown, so one component can be queued twice in a frame. The first
// entry frees it and the second Ref then reads as null.
void Scene::destroy(Component& c) {
    if (c.destroyed_) return;
    pendingComponentDestroy_.push_back(c.ref());
}

// On the immediate path `obj` is gone when this returns, so the caller must not touch it again.
void Scene::destroyImmediate(SceneObject& obj) {
    if (walking()) {
        log::warning("destroyImmediate(" + obj.path() +
                     ") while the scene is being updated: use destroy(), which takes effect at the end of "
                     "the frame; destroying it then");
        destroy(obj);
        return;
    }
    // Callbacks run while the object is still attached and listed; then its pointers leave the
    // registry, and only then is the memory freed.
    teardown(obj);
    unregisterSubtree(obj);
    detach(obj).reset();
}

// onDisable() comes before onDestroy(), and a component that never awoke gets neither. Repeated
// calls stop at destroyed_, so overlapping subtrees are torn down once.
void Scene::teardownComponent(Component* c) {
    if (c->destroyed_) return;
    disable(c);
    if (c->awoken_) c->onDestroy();
    c->routines_.stopAll();
    c->calls_.cancelAll();
    c->destroyed_ = true;
    registryDirty_ = true;
}

void Scene::teardown(SceneObject& obj) {
    obj.pendingDestroy_ = true;
    // Indexed loops, because a callback may add components or children and so reallocate these
    // vectors.
    for (size_t i = 0; i < obj.components_.size(); ++i)
        teardownComponent(obj.components_[i].get());
    for (size_t i = 0; i < obj.children_.size(); ++i)
        teardown(*obj.children_[i]);
}

static void collectAll(const SceneObject& o, std::vector<Component*>& out) {
    for (auto& c : o.components())
        out.push_back(c.get());
    for (auto& ch : o.children())
        collectAll(*ch, out);
}

void Scene::removeFromRegistry(const std::vector<Component*>& gone) {
    if (gone.empty()) return;
    auto isGone = [&](Component* c) { return std::find(gone.begin(), gone.end(), c) != gone.end(); };
    if (walking()) {
        // Keep indices stable for the walk in progress; compacted at the end of the frame.
        for (Component*& c : components_)
            if (c && isGone(c)) c = nullptr;
        registryDirty_ = true;
    } else {
        std::erase_if(components_, [&](Component* c) { return !c || isGone(c); });
    }
    std::erase_if(pendingAwake_, isGone);
}

void Scene::unregisterSubtree(SceneObject& obj) {
    std::vector<Component*> all;
    collectAll(obj, all);
    removeFromRegistry(all);
}

// Hands ownership to the caller, or null if the object isn't in the list it should be in. parent_
// picks the list and is left unchanged, so call this before giving the object a new parent.
std::unique_ptr<SceneObject> Scene::detach(SceneObject& obj) {
    auto& list = obj.parent_ ? obj.parent_->children_ : roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &obj) {
            auto p = std::move(list[i]);
            list.erase(list.begin() + long(i));
            return p;
        }
    return nullptr;
}

void Scene::attachRoot(std::unique_ptr<SceneObject> obj) {
    obj->parent_ = nullptr;
    roots_.push_back(std::move(obj));
}

// Callbacks may queue further destroys, so this repeats for up to 16 rounds; what is left stays
// queued for the next call.
void Scene::processDestroys() {
    for (int round = 0; round < 16 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty());
         ++round) {
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& ref : comps)
            if (Component* c = ref.get()) {
                SceneObject* owner = c->owner_;
                teardownComponent(c);
                // Both lists let go of the pointer before the component is freed below.
                std::erase(components_, c);
                std::erase(pendingAwake_, c);
                auto& list = owner->components_;
                for (size_t i = 0; i < list.size(); ++i)
                    if (list[i].get() == c) {
                        auto keep = std::move(list[i]);
                        list.erase(list.begin() + long(i));
                        keep.reset();
                        break;
                    }
            }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : objs) {
            SceneObject* o = ref.get();
            if (!o) continue; // went with an ancestor
            teardown(*o);
        }
        // Has to come before the objects are freed, because the test reads destroyed_ through each
        // pointer.
        if (registryDirty_) {
            std::erase_if(components_, [](Component* c) { return !c || c->destroyed_; });
            registryDirty_ = false;
        }
        for (auto& ref : objs)
            if (SceneObject* o = ref.get()) {
                Scene* s = o->scene_;
                s->detach(*o).reset();
            }
    }
    if (registryDirty_) {
        std::erase_if(components_, [](Component* c) { return !c || c->destroyed_; });
        registryDirty_ = false;
    }
}

// Tears down the whole tree before freeing any of it, so callbacks can still reach other objects
// of the scene.
void Scene::unload() {
    for (auto& r : roots_)
        teardown(*r);
    components_.clear();
    pendingAwake_.clear();
    roots_.clear();
}

// Components that already awoke move without any callback; only the registry entries and scene
// pointers change.
void Scene::moveRootTo(SceneObject& root, Scene& target) {
    if (root.parent_) {
        log::error("Only a root object can move to another scene: " + root.path());
        return;
    }
    if (&target == this) return;
    std::vector<Component*> all;
    collectAll(root, all);
    // Noted first, because removeFromRegistry() also takes these components out of pendingAwake_.
    std::vector<Component*> pendingHere;
    for (Component* c : pendingAwake_)
        if (std::find(all.begin(), all.end(), c) != all.end()) pendingHere.push_back(c);
    removeFromRegistry(all);
    auto owned = detach(root);
    root.setSceneRecursive(&target);
    for (Component* c : all)
        if (!c->destroyed_) target.components_.push_back(c);
    // Components still waiting for the end of a build wake with the target's build,
    // or at once when the target is not building.
    for (Component* c : pendingHere) {
        if (target.building())
            target.pendingAwake_.push_back(c);
        else if (c->owner_->activeInHierarchy())
            target.awakeAndEnable(c);
    }
    target.attachRoot(std::move(owned));
}

} // namespace wn
