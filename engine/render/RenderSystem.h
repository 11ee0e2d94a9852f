#pragma once
// Draws a scene's 3D world: for each enabled camera, lowest depth first, the mesh
// renderers on the layers it sees, then the world-space particle systems.
// Canvases are drawn after this by the UI module.
#include "engine/render/MeshDrawer.h"

#include <vector>

namespace wn {

class MeshRenderer;
class Renderer;
class Scene;

class RenderSystem {
  public:
    DirectionalLight light;

    void renderWorld(Scene& scene, Renderer& r);
    // What a mesh renderer hands the mesh drawer this frame.
    static MeshInstance instanceOf(const MeshRenderer& m);
    // What the last camera drew, for tests and the debug overlay.
    const MeshDrawer::Stats& lastStats() const { return drawer_.stats(); }
    int camerasDrawn() const { return camerasDrawn_; }

  private:
    MeshDrawer drawer_;
    std::vector<MeshInstance> instances_;
    int camerasDrawn_ = 0;
};

} // namespace wn
