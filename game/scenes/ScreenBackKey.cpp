/*
 * Supplies the shared rules for a screen's back key: a busy check that holds it during
 * advertisements, and a ready-made step that a screen builder can add for a plain panel.
 */
#include "game/scenes/ScreenBackKey.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/ads/CustomAdPopup.h"
#include "game/ads/SandboxAdOverlay.h"
#include "game/shell/BackKey.h"

namespace ScreenBackKey {

BackKey& add(wn::SceneObject& obj) {
    BackKey& back = obj.addComponent<BackKey>();
    wn::EngineContext* ctx = &obj.context();
    // Evaluated when the key asks, not here, so the house popup is looked up afresh each time.
    back.busy.push_back([ctx] {
        if (SandboxAdOverlay::instance && SandboxAdOverlay::instance->showingAd()) return true;
        if (!ctx->scenes) return false;
        CustomAdPopup* house = ctx->scenes->persistentScene().findObjectOfType<CustomAdPopup>(true);
        return house && house->isShowing();
    });
    return back;
}

std::function<bool()> whileShown(wn::Ref<wn::SceneObject> panel, std::string control) {
    return [panel, control] {
        wn::SceneObject* p = panel.get();
        // A panel that is destroyed or hidden declines the press, leaving it for other steps.
        if (!p || !p->activeInHierarchy()) return false;
        if (!control.empty())
            if (wn::Button* b = BackKey::buttonNamed(*p, control)) b->press();
        return true;
    };
}

} // namespace ScreenBackKey
