/*
 * Builds setter functions that write one float into a UI component. Each looks the component up
 * when called, on the object it is given, so one setter can serve many objects; where the
 * component is absent it does nothing.
 */
#include "engine/ui/UiProperties.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace wn::ui {

PropertySetter alphaSetter() {
    return [](SceneObject& obj, float v) {
        // The group wins when both exist, and the Graphic's own alpha then stays as it was. Only
        // the Graphic path clamps here.
        if (auto* g = obj.getComponent<CanvasGroup>()) {
            g->setAlpha(v);
        } else if (auto* gr = obj.getComponent<Graphic>()) {
            gr->color.a = clamp01(v);
        }
    };
}

PropertySetter colorChannelSetter(ColorChannel channel) {
    return [channel](SceneObject& obj, float v) {
        auto* g = obj.getComponent<Graphic>();
        if (!g) return;
        v = clamp01(v);
        switch (channel) {
        case ColorChannel::R:
            g->color.r = v;
            break;
        case ColorChannel::G:
            g->color.g = v;
            break;
        case ColorChannel::B:
            g->color.b = v;
            break;
        case ColorChannel::A:
            g->color.a = v;
            break;
        }
    };
}

PropertySetter fillAmountSetter() {
    return [](SceneObject& obj, float v) {
        if (auto* img = obj.getComponent<Image>()) img->setFillAmount(v);
    };
}

} // namespace wn::ui
