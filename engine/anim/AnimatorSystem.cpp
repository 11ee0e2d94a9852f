#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneManager.h"

#include <vector>

namespace wn {

void AnimatorSystem::step(SceneManager& scenes, float dt, float unscaledDt) {
    // Animation events and active tracks may switch objects on and off or add
    // components, so the animators are gathered first and re-checked one by one.
    std::vector<Ref<Component>> animators;
    scenes.forEachScene([&](Scene& s) {
        for (Component* c : s.components())
            if (c && !c->isDestroyed() && dynamic_cast<Animator*>(c)) animators.push_back(c->ref());
    });
    for (auto& ref : animators) {
        auto* a = static_cast<Animator*>(ref.get());
        if (!a || !a->isActiveAndEnabled() || a->object().isPendingDestroy()) continue;
        a->advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : dt);
    }
}

} // namespace wn
