#pragma once
// Draws a mesh at its object's transform through every camera that sees the
// object's layer.
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <memory>

namespace wn {

class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> m, Color c = Color::white()) : mesh(std::move(m)), color(c) {}

    std::shared_ptr<Mesh> mesh;
    Color color = Color::white();
    // A room wall: hidden while its outward side (local direction) faces the camera.
    bool cutaway = false;
    Vec3 outward{0, 0, -1};
    // Negative: backdrop drawn before the world (sky, clouds). Otherwise the
    // layer that decides between coplanar faces: the higher one shows (a rug on the floor).
    int order = 0;
    // Drawn in its own colours without light (lamps that are switched on).
    bool unlit = false;
    // Moves every frame (a figure in motion): kept out of the room's sorting
    // tree and sorted in loose each frame, so its motion never rebuilds it.
    bool moves = false;
};

} // namespace wn
