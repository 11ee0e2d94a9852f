// Round shapes share their light across their sides; boxes and sharp edges keep
// each face's own, also once the shape is squashed or stretched in place.
#include "engine/render/SmoothNormals.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace wn {
namespace {

std::vector<Vec3> placed(const Mesh& m, const Mat4& model) {
    std::vector<Vec3> out;
    for (const Vec3& p : m.positions)
        out.push_back(model.transformPoint(p));
    return out;
}

// The different normals met at each vertex, over all corners that use it.
std::map<int, std::vector<Vec3>> normalsPerVertex(const Mesh& m, const std::vector<Vec3>& corners) {
    std::map<int, std::vector<Vec3>> out;
    for (size_t t = 0; t < m.triangles.size(); ++t) {
        const int v[3] = {m.triangles[t].a, m.triangles[t].b, m.triangles[t].c};
        for (int k = 0; k < 3; ++k) {
            std::vector<Vec3>& seen = out[v[k]];
            const Vec3 n = corners[t * 3 + size_t(k)];
            bool known = false;
            for (const Vec3& s : seen)
                known = known || Vec3::dot(s, n) > 0.9999f;
            if (!known) seen.push_back(n);
        }
    }
    return out;
}

TEST(SmoothNormals, RoundSidesShareTheirLightAndEdgesKeepTheirOwn) {
    struct Case {
        const char* name;
        Mesh mesh;
        Mat4 model;
        size_t mostPerVertex; // different normals met at any one vertex
        size_t fewestPerVertex;
    } cases[] = {
        // Every corner of a box is three faces meeting square: three normals.
        {"box", Mesh::box({1, 1, 1}), Mat4::identity(), 3, 3},
        {"stretched box", Mesh::box({1, 1, 1}), Mat4::scale({4, 0.1f, 2}), 3, 3},
        // A rim vertex of a cylinder: one normal for the side, one for the cap.
        {"cylinder", Mesh::cylinder(0.5f, 1, 14), Mat4::identity(), 2, 1},
        {"table top", Mesh::cylinder(0.5f, 1, 14), Mat4::scale({1.4f, 0.05f, 1.4f}), 2, 1},
        // A globe is round all over.
        {"sphere", Mesh::sphere(0.5f, 10, 6), Mat4::identity(), 1, 1},
        {"squashed sphere", Mesh::sphere(0.5f, 10, 6), Mat4::scale({1, 0.7f, 1.3f}), 1, 1},
        // Too few sides to be round: a triangular prism keeps its edges.
        {"prism", Mesh::cylinder(0.5f, 1, 3), Mat4::identity(), 3, 1},
    };
    SmoothNormals smooth;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec3> corners;
        smooth.compute(c.mesh, placed(c.mesh, c.model), 1, corners);
        ASSERT_EQ(corners.size(), c.mesh.triangles.size() * 3);
        size_t most = 0, fewest = 1000;
        for (const auto& [v, normals] : normalsPerVertex(c.mesh, corners)) {
            most = std::max(most, normals.size());
            fewest = std::min(fewest, normals.size());
        }
        EXPECT_EQ(most, c.mostPerVertex);
        EXPECT_EQ(fewest, c.fewestPerVertex);
        for (const Vec3& n : corners)
            EXPECT_NEAR(n.length(), 1.0f, 1e-4f);
    }
}

TEST(SmoothNormals, ARoundSideLeansWithItsOwnFaceAndACapPointsStraightOut) {
    Mesh m = Mesh::cylinder(0.5f, 1, 14);
    const Mat4 model = Mat4::scale({2, 0.1f, 2});
    std::vector<Vec3> corners;
    SmoothNormals().compute(m, placed(m, model), 1, corners);
    const std::vector<Vec3> world = placed(m, model);
    for (size_t t = 0; t < m.triangles.size(); ++t) {
        const MeshTriangle& tri = m.triangles[t];
        const Vec3 face = Vec3::cross(world[size_t(tri.b)] - world[size_t(tri.a)],
                                      world[size_t(tri.c)] - world[size_t(tri.a)])
                              .normalized();
        for (int k = 0; k < 3; ++k) {
            const Vec3 n = corners[t * 3 + size_t(k)];
            if (std::fabs(face.y) > 0.99f) {
                EXPECT_GT(std::fabs(n.y), 0.9999f); // a cap: flat
            } else {
                EXPECT_NEAR(n.y, 0, 1e-4f); // a side: round about the axis only
                EXPECT_GT(Vec3::dot(n, face), std::cos(360.0f / 14 * kDegToRad));
                // The normal at a side corner points away from the axis through that corner.
                const Vec3 p = world[size_t(k == 0 ? tri.a : k == 1 ? tri.b : tri.c)];
                EXPECT_GT(Vec3::dot(n, Vec3{p.x, 0, p.z}.normalized()), 0.999f);
            }
        }
    }
}

TEST(SmoothNormals, AMirroredPlacementTurnsTheNormalsOutAgain) {
    Mesh m = Mesh::sphere(0.5f, 10, 6);
    const Mat4 mirror = Mat4::scale({-1, 1, 1});
    std::vector<Vec3> corners;
    SmoothNormals().compute(m, placed(m, mirror), -1, corners);
    const std::vector<Vec3> world = placed(m, mirror);
    for (size_t t = 0; t < m.triangles.size(); ++t)
        for (int k = 0; k < 3; ++k) {
            const MeshTriangle& tri = m.triangles[t];
            const Vec3 p = world[size_t(k == 0 ? tri.a : k == 1 ? tri.b : tri.c)];
            EXPECT_GT(Vec3::dot(corners[t * 3 + size_t(k)], p), 0);
        }
}

} // namespace
} // namespace wn
