#include "engine/physics2d/Collider2D.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace wn {

bool Collider2D::isTouching(const Collider2D& other) const {
    return std::any_of(contacts_.begin(), contacts_.end(),
                       [&](const Contact& c) { return c.other.get() == &other; });
}

int Collider2D::contactCount() const {
    return int(
        std::count_if(contacts_.begin(), contacts_.end(), [](const Contact& c) { return bool(c.other); }));
}

Collider2D::Contact* Collider2D::findContact(const Collider2D* other) {
    for (Contact& c : contacts_)
        if (c.other.get() == other) return &c;
    return nullptr;
}

void Collider2D::removeContact(const Collider2D* other) {
    std::erase_if(contacts_, [&](const Contact& c) { return !c.other || c.other.get() == other; });
}

void Collider2D::onEnable() {
    tracked_ = false;
}

void Collider2D::onDisable() {
    tracked_ = false;
    endAllContacts();
}

void Collider2D::endAllContacts() {
    std::vector<Contact> ended = std::move(contacts_);
    contacts_.clear();
    for (Contact& c : ended)
        if (Collider2D* other = c.other.get()) {
            other->removeContact(this);
            notify(*this, *other, false);
        }
}

void Collider2D::notify(Collider2D& a, Collider2D& b, bool enter) {
    Ref<Collider2D> aRef = a.refAs<Collider2D>();
    Ref<Collider2D> bRef = b.refAs<Collider2D>();
    auto tell = [&](SceneObject& obj, Collider2D& other) {
        // Handlers may add components or switch objects off; walk a snapshot.
        std::vector<Ref<Component>> receivers;
        for (auto& c : obj.components())
            receivers.push_back(c->ref());
        for (auto& r : receivers) {
            Component* c = r.get();
            if (!c || c->isDestroyed()) continue;
            if (enter)
                c->onTriggerEnter2D(other);
            else
                c->onTriggerExit2D(other);
        }
    };
    tell(a.object(), b);
    if (!aRef || !bRef) return;
    // An enter handler on a's side that already switched a or b off has sent the exits;
    // b must not hear of an enter after its exit.
    if (enter && !a.isTouching(b)) return;
    tell(b.object(), a);
}

} // namespace wn
