#pragma once
// Draws many mesh instances through one camera without a depth buffer: vertices
// are transformed on the CPU, each corner is lit (one directional light plus
// ambient, with the mesh's smooth normals where it is round), back faces and
// faces outside the view are dropped, faces crossing the near plane are clipped,
// and what is left goes to SDL_RenderGeometry in one call.
//
// When the world's tree is built, the ambient occlusion of every still corner is
// baked with it (AmbientOcclusion, against the other still pieces' boxes), so a
// corner of the room is darker than its open floor; nothing of it is worked out
// again per frame, only which cut-away walls are gone.
//
// Instances of order 0 and up are the world (a room and what stands in it): they
// are put into a BSP tree in world space, which is walked from the camera each
// frame for an exact back-to-front order. The tree is built again only when that
// set changes: an instance comes, goes or changes mesh; colour, light and the
// camera never need it. An instance that moved since the build (a pop, a figure
// that talks), or that says it moves, is left out of the walk's tree pieces and
// sorted in as loose triangles each frame instead; once a moved one has stood
// still for kSettleDraws draws it is built in again. Instances of negative order are the backdrop (sky,
// clouds): drawn first, sorted by depth, since nothing of the world lies behind them.
#include "engine/math/Math.h"
#include "engine/render/AmbientOcclusion.h"
#include "engine/render/BspTree.h"
#include "engine/render/Camera3D.h"
#include "engine/render/SmoothNormals.h"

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
    // Negative: backdrop, drawn before the world in groups of ascending order.
    // Otherwise the layer of a decal lying flat on another face (a rug on the
    // floor, a shadow on the rug): of two coplanar faces the higher order shows.
    int order = 0;
    bool unlit = false; // shown in its own colours, as a glowing lamp
    // Moves from frame to frame (a figure in motion): never built into the
    // world's tree, always sorted in loose.
    bool moves = false;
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
        int outside = 0;      // wholly beyond a side, the near or the far plane
        int clipped = 0;      // crossed the near plane and were cut
        int drawn = 0;        // triangles sent to the renderer
        int pieces = 0;       // in the world's tree, cut triangles counted per piece
        int loose = 0;        // front-facing triangles of moving instances sorted in this draw
        bool rebuilt = false; // the world changed and its tree was built in this draw
        int baked = 0;        // corners whose ambient occlusion was worked out in this draw
    };
    // How many draws a moved instance must keep still before the tree is built
    // with it where it now stands: a pop's end, not its every frame.
    static constexpr int kSettleDraws = 10;
    // A triangle as it was sent, in camera space, for tests of the order.
    struct DrawnTriangle {
        Vec3 corners[3];
        int instance; // into the instances drawn
        Color colors[3];
    };

    MeshDrawer();
    ~MeshDrawer();
    MeshDrawer(const MeshDrawer&) = delete;
    MeshDrawer& operator=(const MeshDrawer&) = delete;

    // keepWorld: the world is drawn as the renderer's kept layer over the
    // backdrop (Renderer::beginCachedLayer), redrawn only when it draws otherwise.
    void draw(Renderer& r, const Camera3D& camera, std::span<const MeshInstance> instances,
              const DirectionalLight& light = {}, bool keepWorld = false);
    const Stats& stats() const { return stats_; }
    // Keeps every drawn triangle of the next draws, in drawing order.
    void recordTriangles(bool on) { recording_ = on; }
    const std::vector<DrawnTriangle>& drawnTriangles() const { return recorded_; }

    // Brightness for a world normal (already unit length) at a point this open
    // (1: nothing near; less in a corner): the ambient part is hidden by what is
    // near, the direct part half as much.
    static Color shade(Color base, Vec3 normal, const DirectionalLight& light, float open = 1);

  private:
    struct Face {
        int order;
        float instanceDepth;
        float depth;
        int first; // into vertices_
        int count; // 3 or 6
    };
    // What the tree was built from, to tell when it must be built again.
    struct WorldEntry {
        const Mesh* mesh;
        Mat4 model;
        int order;
        size_t triangles;
        Vec3 pivot; // world centre of the mesh's bounds, for cut-away walls
        bool moves;
        Mat4 lastModel;        // as of the last draw
        int stillDraws;        // draws since lastModel last changed
        int firstMeshTriangle; // into meshTriangleWorld_
    };
    // A triangle of the world as given, before the tree cut it.
    struct WorldTriangle {
        int entry;   // into worldEntries_
        Vec3 normal; // world, unit, front side
        Vec3 p[3];   // corners, world
        Color color[3];
        Vec3 cornerNormal[3];
        AmbientOcclusion::Openness open[3];
    };
    // A piece's corners as points of its given triangle: each corner's light is
    // the given corners' light mixed by these weights, as if the triangle were whole.
    struct PieceLight {
        Vec3 weights[3];
    };
    struct View {
        const Camera3D* camera;
        float tx, ty;
        Vec2 size;
        float bias;
    };
    bool worldChanged(std::span<const MeshInstance> instances) const;
    void buildWorld(std::span<const MeshInstance> instances);
    // Drops what lies wholly outside the view, clips at the near plane and emits.
    // Returns the vertex count added to out.
    int drawTriangle(const View& view, const Vec3* cam, const Color* colours, int instance,
                     std::vector<SDL_Vertex>& out);
    void emit(const View& view, const Vec3* cam, int n, const Color* colours, int instance,
              std::vector<SDL_Vertex>& out);
    // The baked openness of each world triangle's corners with this draw's walls cut away.
    void openCorners();
    // Lights every corner of the tree's pieces again when the light, a colour or
    // a cut-away wall changed since the last draw; otherwise keeps them.
    void lightPieces(std::span<const MeshInstance> instances, const DirectionalLight& light);
    void drawBackdrop(const View& view, std::span<const MeshInstance> instances,
                      const DirectionalLight& light);
    void drawWorld(const View& view, std::span<const MeshInstance> instances, const DirectionalLight& light);

    Stats stats_;
    std::vector<Vec3> world_, camera_;
    std::vector<Face> faces_;
    std::vector<SDL_Vertex> vertices_, sorted_;
    bool recording_ = false;
    std::vector<DrawnTriangle> recorded_;

    std::vector<WorldEntry> worldEntries_;
    std::vector<WorldTriangle> worldTriangles_;
    std::vector<int> meshTriangleWorld_; // per entry's mesh triangle: its world triangle, or -1
    std::vector<PieceLight> pieceLight_; // per piece of the tree
    std::vector<float> cornerOpen_;      // per world triangle corner, this draw
    std::vector<Color> cornerLit_;       // per world triangle corner, as last lit
    std::vector<Color> pieceLit_;        // per piece corner, as last lit
    bool lit_ = false;
    DirectionalLight litWith_;
    std::vector<Color> litColour_; // per entry, as last lit
    std::vector<char> litCut_;     // per entry, as last lit: cut away (1), unlit (2)
    std::vector<char> litFlags_;   // the same, this draw
    SmoothNormals smooth_;
    std::vector<Vec3> cornerNormals_;
    AmbientOcclusion occlusion_;
    BspTree tree_;
    bool built_ = false;
    std::vector<Vec3> treeCamera_;
    std::vector<int> walkOrder_;
    std::vector<int> entryInstance_; // this draw's instance of each entry
    std::vector<char> cutAway_;      // per entry, in this draw
    std::vector<char> loose_;        // per entry: away from where the tree has it
    // This draw's loose triangles, and what colours each.
    struct LooseSource {
        int instance;
        Vec3 p[3];
        Color color[3];
    };
    std::vector<BspTree::Loose> looseTriangles_;
    std::vector<LooseSource> looseSources_;
    void gatherLoose(const View& view, const MeshInstance& inst, int instance, int entry,
                     const DirectionalLight& light);
};

} // namespace wn
