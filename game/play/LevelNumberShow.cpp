/*
 * Fills the label each time it is enabled; without a manager or Text nothing changes.
 */
#include "game/play/LevelNumberShow.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/play/GameplayManager.h"

void LevelNumberShow::onEnable() {
    if (GameplayManager* gm = GameplayManager::gameplayManager)
        if (wn::Text* t = getComponent<wn::Text>()) t->setText(gm->LevelNameAndNumber());
}
