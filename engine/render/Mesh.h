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

  private:
    // A flat convex polygon, fanned, its front turned away from inside.
    void addFace(std::initializer_list<int> corners, Vec3 inside, Color c);
};

} // namespace wn
