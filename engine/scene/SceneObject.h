#pragma once
// A node of a scene: name, tag, layer, active flag, a transform (a RectTransform
// for UI), owned children and owned components.
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace wn {

class Component;
class Scene;
struct EngineContext;

class SceneObject {
  public:
    SceneObject(std::string name, Scene* scene, bool ui);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation changes run onEnable/onDisable at once. A change asked for from
    // inside another change of the same subtree is applied right after it.
    void setActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    RectTransform* rectTransform() { return transform_->asRect(); }
    bool isUi() const { return transform_->asRect() != nullptr; }

    SceneObject* parent() const { return parent_; }
    int childCount() const { return int(children_.size()); }
    SceneObject* child(int i) const {
        return i >= 0 && i < childCount() ? children_[size_t(i)].get() : nullptr;
    }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(parent_ ? parent_->childCount() - 1 : 0); }
    void setAsFirstSibling() { setSiblingIndex(0); }

    // Creates a child; UI objects get UI children unless `ui` says otherwise.
    SceneObject& addChild(std::string name);
    SceneObject& addChild(std::string name, bool ui);
    // Moves this object under another (null: to the scene's roots), keeping its
    // world position unless told otherwise.
    void setParent(SceneObject* newParent, bool worldPositionStays = true);

    template <class T, class... Args> T& addComponent(Args&&... args);
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Child by path "A/B/C". Required: logs the full missing path (and reports
    // it to the lookup-failure hook, which tests turn into a failure).
    SceneObject* find(std::string_view path) const;
    // Same, quietly null when absent.
    SceneObject* findOptional(std::string_view path) const;
    // First descendant (depth first) with this name.
    SceneObject* findDescendant(std::string_view name, bool includeInactive = true) const;
    // "Root/Child/Grandchild", for messages.
    std::string path() const;

    Scene* scene() const { return scene_; }
    EngineContext& context() const;
    Ref<SceneObject> ref() { return {this, alive_}; }
    bool isPendingDestroy() const { return pendingDestroy_; }
    // Destroys this object and its subtree at the end of the frame.
    void destroy();

  private:
    friend class Scene;
    friend class Component;
    void registerComponent(Component* c);
    void propagateActive(bool parentActive);
    void collectComponents(std::vector<Component*>& out, bool includeInactive) const;
    void setSceneRecursive(Scene* s);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool changingActive_ = false;
    int pendingActive_ = -1; // a setActive asked for during a change
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

// Called when a required lookup fails (tests install a hook that fails the test).
void setLookupFailureHook(void (*hook)(const std::string& message));
void reportLookupFailure(const std::string& message);

} // namespace wn

#include "engine/scene/Component.h"

namespace wn {

template <class T, class... Args> T& SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from wn::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    components_.push_back(std::move(c));
    registerComponent(&ref);
    return ref;
}

template <class T> T* SceneObject::getComponent() const {
    for (auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (auto& ch : children_)
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    collectComponents(all, includeInactive);
    std::vector<T*> out;
    for (Component* c : all)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T> T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

} // namespace wn
