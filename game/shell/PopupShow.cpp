#include "game/shell/PopupShow.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/AudioController.h"
#include "game/shell/Menu.h"

namespace PopupShow {

void open(wn::SceneObject* popup) {
    if (!popup) return;
    popup->setActive(true);
    // Opened again while it was still closing: it answers taps again.
    if (auto* g = popup->getComponent<wn::CanvasGroup>()) g->interactable = true;
    if (Menu* m = popup->getComponent<Menu>()) m->setIsOpen(true);
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(SoundsNames::Sound::showPopup);
}

void close(wn::Component& owner, wn::SceneObject* popup) {
    if (!popup || !popup->activeSelf()) return;
    // From the moment it starts closing its buttons take no taps: a second
    // tap on "Unlock" or "Buy" must not act again while the popup fades out.
    if (auto* g = popup->getComponent<wn::CanvasGroup>()) g->interactable = false;
    if (Menu* m = popup->getComponent<Menu>()) m->setIsOpen(false);
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(SoundsNames::Sound::hidePopup);
    wn::Ref<wn::SceneObject> ref = popup->ref();
    owner.invoke("close " + popup->name(), closeSeconds, [ref] {
        if (wn::SceneObject* p = ref.get())
            if (Menu* m = p->getComponent<Menu>(); !m || !m->IsOpen()) p->setActive(false);
    });
}

} // namespace PopupShow
