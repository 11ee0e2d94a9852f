#pragma once
// Draws many mesh instances through one camera without a depth buffer: vertices
// are transformed on the CPU, each face is lit (one directional light plus
// ambient), back faces and faces outside the view are dropped, faces crossing the
// near plane are clipped, and what is left is sorted back to front and sent to
// SDL_RenderGeometry in one call.
#include "engine/math/Math.h"
#include "engine/render/Camera3D.h"

#include <span>
#include <vector>

struct SDL_Vertex;

namespace wn {

class Mesh;
class Renderer;

struct MeshInstance {
    const Mesh* mesh = nullptr;
    Mat4 model;
    Color color = Color::white(); // multiplies every triangle's colour
    // A wall of the room: left out entirely while its outward side faces the
    // camera, so the room is seen from outside through the missing walls.
    bool cutaway = false;
    Vec3 outward{0, 0, -1}; // the wall's outward direction in its own space
    // Painter's groups: lower orders are drawn first whatever their depth (floor
    // under walls under furniture), since whole objects sort better than single
    // faces when big floors meet small props.
    int order = 0;
    bool unlit = false; // shown in its own colours, as a glowing lamp
};

struct DirectionalLight {
    Vec3 direction{-0.35f, -1.0f, 0.45f}; // the way the light travels
    Color color = Color::white();
    float intensity = 0.65f;
    Color ambient{0.5f, 0.5f, 0.52f, 1};
};

class MeshDrawer {
  public:
    struct Stats {
        int instances = 0;
        int cutAway = 0;   // instances skipped as cut-away walls
        int triangles = 0; // triangles looked at
        int backFacing = 0;
        int outside = 0; // wholly beyond a side, the near or the far plane
        int clipped = 0; // crossed the near plane and were cut
        int drawn = 0;   // triangles sent to the renderer
    };

    MeshDrawer();
    ~MeshDrawer();
    MeshDrawer(const MeshDrawer&) = delete;
    MeshDrawer& operator=(const MeshDrawer&) = delete;

    void draw(Renderer& r, const Camera3D& camera, std::span<const MeshInstance> instances,
              const DirectionalLight& light = {});
    const Stats& stats() const { return stats_; }

    // Face brightness for a world normal (already unit length).
    static Color shade(Color base, Vec3 normal, const DirectionalLight& light);

  private:
    struct Face {
        int order;
        float instanceDepth;
        float depth;
        int first; // into vertices_
        int count; // 3 or 6
    };
    void emit(const Camera3D& camera, const Vec3* cam, int n, Color c, const MeshInstance& inst,
              float instDepth, Vec2 size, float bias);

    Stats stats_;
    std::vector<Vec3> world_, camera_;
    std::vector<Face> faces_;
    std::vector<SDL_Vertex> vertices_, sorted_;
};

} // namespace wn
