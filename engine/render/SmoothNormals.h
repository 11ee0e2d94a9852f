#pragma once
// The normal at each corner of each triangle of a mesh placed in the world: the
// face's own where the mesh is flat-faced or the edge is sharp, otherwise the
// angle-weighted mean of the faces that share the vertex within the mesh's
// crease angle. Worked out from world positions, so a cylinder squashed into a
// table top still tells its rim (sharp) from its side (round).
#include "engine/math/Math.h"

#include <vector>

namespace wn {

class Mesh;

class SmoothNormals {
  public:
    // world: the mesh's positions placed; flip: -1 when the placement mirrors.
    // out gets three unit normals per triangle, in triangle order; a triangle of
    // no area gets zero normals.
    void compute(const Mesh& mesh, const std::vector<Vec3>& world, float flip, std::vector<Vec3>& out);

  private:
    std::vector<Vec3> faces_; // per triangle, not unit
    std::vector<int> first_;  // per vertex, into around_
    std::vector<int> around_; // triangles round each vertex
    std::vector<int> fill_;
};

} // namespace wn
