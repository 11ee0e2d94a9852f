#pragma once
// A low-poly mesh: positions and triangles, each triangle with its own colour.
// A triangle's front is where cross(b - a, c - a) points; builders make every
// front face outwards so back faces can be culled.
#include "engine/math/Math.h"

#include <initializer_list>
#include <vector>

namespace wn {

struct MeshTriangle {
    int a = 0, b = 0, c = 0;
    Color color = Color::white();
};

class Mesh {
  public:
    std::vector<Vec3> positions;
    std::vector<MeshTriangle> triangles;
    // A closed convex solid (or one flat face) seen from outside: its front faces
    // never cover each other, which spares the drawer cutting them apart. The
    // shapes below are; anything built or changed by hand must say so itself.
    bool convex = false;
    // Faces meeting at a shared vertex at less than this angle (degrees) share
    // its light, so a rounded shape reads round; 0 keeps every face flat (boxes,
    // wedges), as does any edge sharper than it.
    float creaseAngle = 0;
    // Optional colour per position, multiplying the triangle's: a gradient (the
    // sky) or a soft edge (a shadow fading out). Empty: white everywhere.
    std::vector<Color> vertexColors;

    int addVertex(Vec3 p);
    void addTriangle(int a, int b, int c, Color color = Color::white());
    // Unit normal of the triangle's front.
    Vec3 normal(const MeshTriangle& t) const;
    void setColor(Color c);
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;

    // All centred on the origin. The cylinder stands along y; the plane lies in
    // x-z facing +y; the wedge is a ramp rising from the front (-z) edge of its
    // base to the full height at the back (+z).
    static Mesh box(Vec3 size, Color c = Color::white());
    static Mesh cylinder(float radius, float height, int segments = 16, Color c = Color::white());
    static Mesh wedge(Vec3 size, Color c = Color::white());
    static Mesh plane(Vec2 size, Color c = Color::white());
    // A low-poly globe of `rings` bands and `segments` slices.
    static Mesh sphere(float radius, int segments = 10, int rings = 6, Color c = Color::white());
    // A box of the given size whose chosen faces are tiled into a grid, so light
    // baked per vertex can change across them (a floor darker along its walls).
    // cuts[axis] are the grid lines along that axis as fractions from 0 to 1,
    // both ends included; tiledFaces is a mask of Face bits; the other faces stay
    // one quad each.
    enum Face : unsigned { kMinusX = 1, kPlusX = 2, kMinusY = 4, kPlusY = 8, kMinusZ = 16, kPlusZ = 32 };
    static Mesh tiledBox(Vec3 size, const std::vector<float> (&cuts)[3], unsigned tiledFaces,
                         Color c = Color::white());
    // Grid lines (fractions, 0 and 1 included) for a length: close together near
    // both ends, where corners darken, and at most `widest` apart in between.
    static std::vector<float> gradedCuts(float length, float widest = 1.4f);
    // A flat patch facing +y, a rounded rectangle of `size` whose colour fades
    // from `centre` inside `size` minus `feather` to clear at its rim: a soft shadow.
    static Mesh softPatch(Vec2 size, float feather, Color centre);

  private:
    // A flat convex polygon, fanned, its front turned away from inside.
    void addFace(std::initializer_list<int> corners, Vec3 inside, Color c);
};

} // namespace wn
