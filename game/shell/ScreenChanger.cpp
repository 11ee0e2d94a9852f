/*
 * Loads a named scene through the context's scene manager and logs an error when it can't.
 */
#include "game/shell/ScreenChanger.h"

#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"

void ScreenChanger::LoadScene(const std::string& sceneName) {
    std::string why;
    if (!context().scenes || !context().scenes->loadScene(sceneName, &why))
        wn::log::error("Can't load scene: " + why);
}
