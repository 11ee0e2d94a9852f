/*
 * Checks every frame and switches the object off again whenever it is active.
 */
#include "game/story/DisableDustyPool.h"

#include "engine/scene/SceneObject.h"

void DisableDustyPool::update() {
    if (ObjectTodisable && ObjectTodisable->activeSelf()) ObjectTodisable->setActive(false);
}
