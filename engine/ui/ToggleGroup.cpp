/*
 * Keeps a list of member toggles without duplicates, in order of joining, and turns the others off
 * when one goes on. Refs that have gone empty are skipped by readers and dropped at the next
 * unregister.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace wn {

void ToggleGroup::registerToggle(Toggle& t) {
    for (auto& r : toggles_)
        if (r.get() == &t) return;
    toggles_.push_back(t.refAs<Toggle>());
}

void ToggleGroup::unregisterToggle(Toggle& t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

// Walks the copy from toggles(), so listeners may change the membership meanwhile. Going off does
// not notify the group, so the calls do not bounce back.
void ToggleGroup::notifyToggleOn(Toggle& on) {
    for (Toggle* t : toggles())
        if (t != &on && t->isOn()) t->setIsOn(false);
}

bool ToggleGroup::anyTogglesOn() const {
    return activeToggle() != nullptr;
}

Toggle* ToggleGroup::activeToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

} // namespace wn
