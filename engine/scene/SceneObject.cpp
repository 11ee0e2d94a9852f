/*
 * Holds the object tree together: each object owns its children and components, while parent_ and
 * scene_ are plain back pointers that must change along with the owning lists. Whether an object
 * is really active is cached in activeInHierarchy_, which is its own flag combined with its
 * parent's state. setActive() and setParent() refresh that cache through propagateActive(), which
 * has the scene wake, enable or disable the components. The rest looks up objects by path or name.
 */
#include "engine/scene/SceneObject.h"

#include "engine/platform/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

namespace wn {

namespace {
// One hook for the whole program, shared between scenes; with null, failures are only logged.
void (*g_lookupHook)(const std::string&) = nullptr;
}

void setLookupFailureHook(void (*hook)(const std::string&)) {
    g_lookupHook = hook;
}

void reportLookupFailure(const std::string& message) {
    log::error(message);
    if (g_lookupHook) g_lookupHook(message);
}

SceneObject::SceneObject(std::string name, Scene* scene, bool ui) : name_(std::move(name)), scene_(scene) {
    if (ui)
        transform_ = std::make_unique<RectTransform>(*this);
    else
        transform_ = std::make_unique<Transform>(*this);
}

SceneObject::~SceneObject() {
    // Children first, then components: a component's destructor may still look at its object.
    children_.clear();
    components_.clear();
}

EngineContext& SceneObject::context() const {
    return scene_->context();
}

void SceneObject::destroy() {
    scene_->destroy(*this);
}

// Gives -1 when the object is in neither its parent's list nor the scene's roots, as while it is
// detached.
int SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return -1;
}

void SceneObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int cur = siblingIndex();
    if (cur < 0) return;
    // The clamped index is the final position. In A B C D, moving A to 2 first leaves B C D, then
    // inserts at 2 to give B C A D.
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (index == cur) return;
    auto mine = std::move(list[size_t(cur)]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(mine));
}

SceneObject& SceneObject::addChild(std::string name) {
    return addChild(std::move(name), isUi());
}

SceneObject& SceneObject::addChild(std::string name, bool ui) {
    auto obj = std::make_unique<SceneObject>(std::move(name), scene_, ui);
    SceneObject& ref = *obj;
    obj->parent_ = this;
    // Copied so that a component added to a child of an inactive parent isn't woken at
    // registration; it waits for propagateActive().
    obj->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(obj));
    return ref;
}

void SceneObject::setSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_)
        c->setSceneRecursive(s);
}

void SceneObject::setParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Climbing from the new parent and meeting this object would mean a cycle, in which the
    // subtree would own itself.
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            log::error("Can't make " + path() + " a child of its own descendant " + newParent->path());
            return;
        }
    // Read while the old parent chain is still in place, because these values depend on it.
    Vec3 worldPos = transform_->position();
    Quat worldRot = transform_->rotation();
    Vec3 worldScale = transform_->lossyScale();

    Scene* oldScene = scene_;
    // `self` keeps the object alive between the two lists. This comes before parent_ changes,
    // since detach() uses parent_ to find the old list.
    std::unique_ptr<SceneObject> self = oldScene->detach(*this);
    Scene* newScene = newParent ? newParent->scene_ : oldScene;
    if (newScene != oldScene) {
        oldScene->unregisterSubtree(*this);
        setSceneRecursive(newScene);
        std::vector<Component*> all;
        collectComponents(all, true);
        for (Component* c : all)
            newScene->components_.push_back(c);
    }
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        newScene->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        transform_->setPosition(worldPos);
        transform_->setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->transform_->lossyScale() : Vec3{1, 1, 1};
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3.
        // Under a parent scale of about zero the world value is kept, which avoids dividing by
        // zero.
        auto safe = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        transform_->setLocalScale(
            {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)});
    }
    // A root counts as having an active parent. The object's own flag is untouched, so callbacks
    // run only if the move changes its effective state.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    scene_->beginActivation();
    propagateActive(parentActive);
    scene_->endActivation();
}

// Sets the object's own flag. Under an inactive parent, setActive(true) runs no callback; the
// components wake once the parent becomes active.
void SceneObject::setActive(bool active) {
    if (pendingDestroy_) {
        // A dying object only records the flag; its callbacks are left to teardown.
        activeSelf_ = active;
        return;
    }
    // A change asked for while this subtree (or an ancestor) is mid-change waits its turn.
    for (SceneObject* o = this; o; o = o->parent_)
        if (o->changingActive_) {
            scene_->deferActivation(this, active);
            return;
        }
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    scene_->beginActivation();
    changingActive_ = true;
    propagateActive(parentActive);
    changingActive_ = false;
    scene_->endActivation();
}

// An unchanged result ends the descent, because the states below depend only on this one and their
// own flags.
void SceneObject::propagateActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    // Set before any callback, so a component or child added from within one already sees the new
    // state.
    activeInHierarchy_ = now;
    // Components of this object first, then the children.
    std::vector<Component*> mine;
    // Iterates over a copy, since a callback may add components and reallocate components_.
    for (auto& c : components_)
        mine.push_back(c.get());
    for (Component* c : mine) {
        if (c->destroyed_) continue;
        if (now) {
            // During a build, endBuild() does the waking instead.
            if (!scene_->building()) scene_->awakeAndEnable(c);
        } else {
            scene_->disable(c);
            // Switching off ends routines for good, so they don't resume when the object comes
            // back. Delayed calls are left running.
            c->routines_.stopAll();
        }
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->propagateActive(now);
}

// Owner and clocks come first, because the scene may call awake() at once and that may already use
// them.
void SceneObject::registerComponent(Component* c) {
    c->owner_ = this;
    c->routines_.setClock(&scene_->context().clock);
    c->calls_.setClock(&scene_->context().clock);
    scene_->registerComponent(c);
}

void SceneObject::collectComponents(std::vector<Component*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (!c->destroyed_) out.push_back(c.get());
    for (auto& ch : children_)
        ch->collectComponents(out, includeInactive);
}

// Empty parts are skipped, so "a//b/" gives "a" and "b". The views point into `path`, whose text
// has to outlive them.
static std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Takes the first matching child at each level and never backtracks: with two children named A,
// "A/B" fails if only the second has a B. Inactive objects match, dying ones don't, and an empty
// path returns this object.
SceneObject* SceneObject::findOptional(std::string_view path) const {
    const SceneObject* cur = this;
    for (std::string_view part : splitPath(path)) {
        const SceneObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name_ == part && !ch->pendingDestroy_) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<SceneObject*>(cur);
}

// For objects that are expected to exist: a miss is logged and passed to the hook, and null is
// still returned. Use findOptional() where absence is normal.
SceneObject* SceneObject::find(std::string_view path) const {
    SceneObject* o = findOptional(path);
    if (!o) reportLookupFailure("Missing object: " + this->path() + "/" + std::string(path));
    return o;
}

// Depth first, not counting this object itself. Unless includeInactive is set, an inactive child
// is passed over with its whole subtree.
SceneObject* SceneObject::findDescendant(std::string_view name, bool includeInactive) const {
    for (auto& ch : children_) {
        if (!includeInactive && !ch->activeInHierarchy_) continue;
        if (ch->name_ == name && !ch->pendingDestroy_) return ch.get();
        if (SceneObject* d = ch->findDescendant(name, includeInactive)) return d;
    }
    return nullptr;
}

// Written from the root down without a leading slash, as in "Canvas/PopUps/Pause", the form
// Scene::findPath() reads.
std::string SceneObject::path() const {
    std::string p = name_;
    for (SceneObject* o = parent_; o; o = o->parent_)
        p = o->name_ + "/" + p;
    return p;
}

} // namespace wn
