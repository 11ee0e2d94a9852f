/*
 * Forwards a component's queries to its owning object, and makes enabling and routine starts
 * depend on that object being active in the hierarchy.
 */
#include "engine/scene/Component.h"

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

namespace wn {

Transform& Component::transform() const {
    return owner_->transform();
}
RectTransform* Component::rectTransform() const {
    return owner_->rectTransform();
}
Scene& Component::scene() const {
    return *owner_->scene();
}
EngineContext& Component::context() const {
    return owner_->context();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // On an inactive object only the flag changes; the scene is not told.
    if (destroyed_ || !owner_ || !owner_->activeInHierarchy()) return;
    if (e)
        owner_->scene()->awakeAndEnable(this);
    else
        owner_->scene()->disable(this);
}

RoutineId Component::startRoutine(Routine r, std::string name) {
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
        // Same rule as deactivation: an inactive object runs no routines.
        log::warning("Routine not started: " + (owner_ ? owner_->path() : std::string("?")) + " is inactive");
        // Returning drops r, which destroys its frame before any of its body has run; 0 is never a
        // real id.
        return 0;
    }
    return routines_.start(std::move(r), std::move(name));
}

} // namespace wn
