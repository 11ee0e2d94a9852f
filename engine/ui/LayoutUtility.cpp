/*
 * Boils the layout numbers of an object's components down to one value per axis. The public sizes
 * all go through property, which walks the live, enabled components and keeps the winner by
 * priority. Nothing is cached, so a changed component shows up in the next query.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutSource.h"

#include <limits>

namespace wn {

float LayoutUtility::property(const SceneObject& obj, int axis, Property p, float fallback) {
    float value = fallback;
    int best = std::numeric_limits<int>::min();
    auto consider = [&](float v, int prio) {
        // Zero counts as an opinion: a higher priority source that answers 0 hides a lower one
        // that answers 80. Between equal priorities the larger value wins, so 80 and 120 give 120.
        if (v < 0) return;
        if (prio > best) {
            best = prio;
            value = v;
        } else if (prio == best && v > value) {
            value = v;
        }
    };
    for (auto& c : obj.components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        // Handled apart because its numbers are plain fields; the continue keeps it from being
        // considered a second time as a LayoutSource.
        if (auto* e = dynamic_cast<const LayoutElement*>(c.get())) {
            float v = p == Property::Min         ? (axis == 0 ? e->minWidth : e->minHeight)
                      : p == Property::Preferred ? (axis == 0 ? e->preferredWidth : e->preferredHeight)
                                                 : (axis == 0 ? e->flexibleWidth : e->flexibleHeight);
            consider(v, e->layoutPriority);
            continue;
        }
        auto* src = dynamic_cast<const LayoutSource*>(c.get());
        if (!src) continue;
        float v = p == Property::Min         ? (axis == 0 ? src->minWidth() : src->minHeight())
                  : p == Property::Preferred ? (axis == 0 ? src->preferredWidth() : src->preferredHeight())
                                             : (axis == 0 ? src->flexibleWidth() : src->flexibleHeight());
        consider(v, src->layoutPriority());
    }
    return value;
}

float LayoutUtility::minSize(const SceneObject& obj, int axis) {
    return property(obj, axis, Property::Min, 0);
}

float LayoutUtility::preferredSize(const SceneObject& obj, int axis) {
    return std::max(minSize(obj, axis), property(obj, axis, Property::Preferred, 0));
}

// Sources without an opinion answer -1 and are skipped, which leaves the fallback of 0, meaning no
// stretch.
float LayoutUtility::flexibleSize(const SceneObject& obj, int axis) {
    return property(obj, axis, Property::Flexible, 0);
}

bool LayoutUtility::ignoresLayout(const SceneObject& obj) {
    for (auto* e : obj.getComponents<LayoutElement>())
        if (e->enabled() && e->ignoreLayout) return true;
    return false;
}

} // namespace wn
