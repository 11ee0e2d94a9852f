/*
 * Recolours the listed renderers each time the mood is enabled, skipping other component types.
 */
#include "game/story/RoomLights.h"

#include "engine/render/MeshRenderer.h"

void RoomLights::onEnable() {
    for (Paint& p : paints)
        if (auto* m = dynamic_cast<wn::MeshRenderer*>(p.renderer.get())) {
            m->color = p.color;
            m->unlit = p.unlit;
        }
}
