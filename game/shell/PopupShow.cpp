/*
 * Opens and closes popups by switching their Menu and active state, with a sound for each; closing
 * leaves the deactivation to a delayed call run by the owner.
 */
#include "game/shell/PopupShow.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/shell/AudioController.h"
#include "game/shell/Menu.h"

namespace PopupShow {

void open(wn::SceneObject* popup) {
    if (!popup) return;
    popup->setActive(true);
    if (Menu* m = popup->getComponent<Menu>()) m->setIsOpen(true);
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(SoundsNames::Sound::showPopup);
}

void close(wn::Component& owner, wn::SceneObject* popup) {
    if (!popup || !popup->activeSelf()) return;
    if (Menu* m = popup->getComponent<Menu>()) m->setIsOpen(false);
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(SoundsNames::Sound::hidePopup);
    // The popup may be destroyed during the 0.35 second wait, so the delayed call holds a Ref and
    // tests it.
    wn::Ref<wn::SceneObject> ref = popup->ref();
    owner.invoke("close " + popup->name(), closeSeconds, [ref] {
        // A popup reopened meanwhile has IsOpen true and stays active.
        if (wn::SceneObject* p = ref.get())
            if (Menu* m = p->getComponent<Menu>(); !m || !m->IsOpen()) p->setActive(false);
    });
}

} // namespace PopupShow
