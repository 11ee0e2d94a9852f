/*
 * Checks the built-in mesh shapes for triangle count, size, outward faces and, where a shape is
 * closed, a surface without gaps. One parameterised test does this for a table of shapes, and the
 * plain tests cover face directions and recolouring.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>
#include <map>

namespace wn {
namespace {

struct ShapeCase {
    const char* name;
    Mesh mesh;
    size_t triangles;
    Vec3 size;
    // False for a flat sheet, which has open edges and no inside, so the facing and edge checks
    // are skipped.
    bool closed;
};

class MeshShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapeTest, FacesPointOutwardAndTheShapeIsWhole) {
    const ShapeCase& c = GetParam();
    const Mesh& m = c.mesh;
    EXPECT_EQ(m.triangles.size(), c.triangles);
    Vec3 lo = m.boundsMin(), hi = m.boundsMax();
    EXPECT_NEAR(hi.x - lo.x, c.size.x, 1e-4);
    EXPECT_NEAR(hi.y - lo.y, c.size.y, 1e-4);
    EXPECT_NEAR(hi.z - lo.z, c.size.z, 1e-4);
    Vec3 centre{};
    for (const Vec3& p : m.positions)
        centre += p;
    // The average of the vertices lies inside these convex shapes, so a normal pointing from it
    // towards the face's middle points outwards.
    centre = centre / float(m.positions.size());
    // Every directed edge appears once, and its reverse once: a closed, consistently wound surface.
    std::map<std::pair<int, int>, int> edges;
    for (const MeshTriangle& t : m.triangles) {
        Vec3 n = m.normal(t);
        Vec3 mid = (m.positions[size_t(t.a)] + m.positions[size_t(t.b)] + m.positions[size_t(t.c)]) / 3.0f;
        if (c.closed) {
            EXPECT_GT(Vec3::dot(n, mid - centre), 0) << "a face points inwards";
        }
        // Edges are keyed by vertex index, not position, so neighbouring faces must share
        // vertices; a shape with separate corners for each face would count as open.
        edges[{t.a, t.b}]++;
        edges[{t.b, t.c}]++;
        edges[{t.c, t.a}]++;
    }
    if (c.closed) {
        for (const auto& [e, count] : edges) {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(edges.count({e.second, e.first}), 1u) << "open edge " << e.first << "-" << e.second;
        }
    }
}

// The cylinder has 12 sides of two triangles plus two caps of 12, making 48. The wedge has two
// triangular ends and three rectangles, making 2 + 6 = 8.
INSTANTIATE_TEST_SUITE_P(Shapes, MeshShapeTest,
                         ::testing::Values(ShapeCase{"Box", Mesh::box({2, 1, 3}), 12, {2, 1, 3}, true},
                                           ShapeCase{
                                               "Cylinder", Mesh::cylinder(0.5f, 2, 12), 48, {1, 2, 1}, true},
                                           ShapeCase{"Wedge", Mesh::wedge({2, 1, 1}), 8, {2, 1, 1}, true},
                                           ShapeCase{"Plane", Mesh::plane({4, 2}), 2, {4, 0, 2}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, PlaneFacesUpAndWedgeSlopesUpTowardsTheBack) {
    Mesh p = Mesh::plane({1, 1});
    for (const MeshTriangle& t : p.triangles)
        EXPECT_GT(p.normal(t).y, 0.99f);
    Mesh w = Mesh::wedge({1, 1, 1});
    bool slope = false;
    for (const MeshTriangle& t : w.triangles) {
        Vec3 n = w.normal(t);
        // The unit wedge's slope is at 45 degrees, so its normal is about (0, 0.707, -0.707) and
        // passes both limits.
        if (n.y > 0.5f && n.z < -0.5f) slope = true; // faces up and to the front
    }
    EXPECT_TRUE(slope);
}

TEST(MeshTest, SetColorPaintsEveryFace) {
    Mesh b = Mesh::box({1, 1, 1}, Color::rgb(0xff0000));
    b.setColor(Color::rgb(0x00ff00));
    for (const MeshTriangle& t : b.triangles)
        EXPECT_EQ(t.color, Color::rgb(0x00ff00));
}

} // namespace
} // namespace wn
