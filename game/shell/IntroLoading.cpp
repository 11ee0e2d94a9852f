/*
 * Asks the scene manager for the splash scene and logs an error if there is no manager or it
 * refuses.
 */
#include "game/shell/IntroLoading.h"

#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"

void IntroLoading::LoadSpashScreen() {
    std::string why;
    if (!context().scenes || !context().scenes->loadScene(splashScene, &why))
        wn::log::error("Can't load scene: " + why);
}
