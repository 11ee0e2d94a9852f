/*
 * Turns press and enabled state into a tint on the target graphic and a scale for drawing. The
 * pointer handlers only flip the pressed flag; update() then eases tint and scale towards what
 * that flag and the interactable test call for. Enabling, disabling or choosing a new target skips
 * the easing and applies the end state at once.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace wn {

void Selectable::setTargetGraphic(Graphic* g) {
    target_ = g ? g->refAs<Graphic>() : Ref<Graphic>{};
    explicitTarget_ = g != nullptr;
    snapVisuals();
}

Graphic* Selectable::targetGraphic() const {
    // Once a target was set, its reference is the answer even when it yields null; there is no
    // fallback to this object's own graphic.
    if (explicitTarget_) return target_.get();
    return object().getComponent<Graphic>();
}

bool Selectable::isInteractable() const {
    return interactable && CanvasGroup::interactableAt(object());
}

Color Selectable::targetColor() const {
    if (!isInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::snapVisuals() {
    if (Graphic* g = targetGraphic()) g->setTint(targetColor());
    visualScale_ = pressed_ && isInteractable() ? pressScale : 1;
}

void Selectable::onPointerDown(PointerEventData&) {
    if (!isInteractable()) return;
    pressed_ = true;
}

void Selectable::onPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Selectable::onEnable() {
    pressed_ = false;
    snapVisuals();
}

void Selectable::onDisable() {
    pressed_ = false;
    snapVisuals();
}

void Selectable::update() {
    float dt = time().unscaledDeltaTime;
    // A share of the remaining gap, not of the whole fade: 0.016 s at 0.08 s closes 20% each
    // frame. Zero duration jumps.
    float k = fadeDuration > 0 ? clamp01(dt / fadeDuration) : 1;
    settling_ = false;
    if (Graphic* g = targetGraphic()) {
        const Color to = targetColor(), now = Color::lerp(g->tint(), to, k);
        // Within a step of 8-bit colour it is there: set exactly, so the fade ends.
        const float off = std::max({std::fabs(now.r - to.r), std::fabs(now.g - to.g), std::fabs(now.b - to.b),
                                    std::fabs(now.a - to.a)});
        g->setTint(off < 0.5f / 255 ? to : now);
        settling_ = off >= 0.5f / 255;
    }
    float want = pressed_ && isInteractable() ? pressScale : 1;
    visualScale_ = lerp(visualScale_, want, k);
    if (std::fabs(visualScale_ - want) < 0.001f) visualScale_ = want;
    settling_ = settling_ || visualScale_ != want;
}

} // namespace wn
