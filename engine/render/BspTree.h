#pragma once
// A binary space partition over static triangles, for drawing without a depth
// buffer: walked from any eye point it yields the triangles in an exact back-to-
// front order, so no triangle is painted over by one that lies behind it.
// Triangles that cross a splitting plane are cut, so pieces that pass through
// each other (a window frame sunk into its wall, one chair leg inside another
// table) come out in the right order too. Building costs O(n log n) for a room
// shaped like ours; a walk is linear in the number of pieces. The biggest plane
// of a cell is split on first when it cuts nothing (the floor and all that lies
// flat in it, a wall), other planes are scored on a sample of the cell.
//
// Triangles of one convex solid never cover each other as long as back faces
// are left out, so a cell holding pieces of a single solid only is divided by
// the solid's own face planes without scoring: every other face lies behind
// each of them, so nothing is cut there and the chain costs one node per face.
//
// Pieces that move (a pop animation, a figure that talks) are not built in: they
// are given to each walk as loose triangles and pushed down the tree, cut where
// they span a plane, and come out in the empty cell they reach. A cell is convex
// and holds no piece of the tree, so its fragments need no order against the
// tree; fragments of different loose solids meeting in one cell are ordered by
// a small tree of their own. The cost is linear in loose triangles x depth.
//
// Coplanar triangles share their node. Those facing the same way overlap only
// when one is a decal on the other; they are walked in ascending layer, and in
// the order they were given within a layer, so the decal must carry the higher
// layer or come later.
#include "engine/math/Math.h"

#include <span>
#include <vector>

namespace wn {

class BspTree {
  public:
    struct Triangle {
        int a = 0, b = 0, c = 0; // into the vertex list
        int source = 0;          // the caller's own index; pieces of a cut triangle keep it
        int layer = 0;           // orders coplanar decals, see above
        int solid = -1;          // triangles of one convex solid share an id; -1 for none
    };

    // Distance under which a point counts as lying on a plane, in world units.
    static constexpr float kPlaneEpsilon = 1e-4f;

    void clear();
    // Replaces the tree. Triangles of (almost) no area are left out.
    void build(std::vector<Vec3> vertices, const std::vector<Triangle>& triangles);

    // The vertex list: the given ones followed by the corners of cut pieces.
    const std::vector<Vec3>& vertices() const { return vertices_; }
    // The pieces kept in the tree, each a whole or a cut given triangle.
    const std::vector<Triangle>& pieces() const { return pieces_; }
    int nodeCount() const { return int(nodes_.size()); }

    // A triangle that is not in the tree, given to one walk.
    struct Loose {
        Vec3 p[3];
        int source = 0; // the caller's own index, kept by its fragments
        int solid = -1; // loose triangles of one convex solid share an id; -1 for none
    };
    // A loose triangle or a part of one, as the last walk placed it.
    struct Fragment {
        Vec3 p[3];
        int source = 0;
    };

    // Indices into pieces(), farthest first, as seen from eye. Pieces whose plane
    // goes through the eye are seen edge on and may come anywhere.
    void backToFront(Vec3 eye, std::vector<int>& out) const;
    // The same walk with loose triangles sorted in: an entry >= 0 is a piece,
    // one < 0 is ~index into fragments().
    void backToFront(Vec3 eye, const std::vector<Loose>& loose, std::vector<int>& out) const;
    const std::vector<Fragment>& fragments() const { return fragments_; }

  private:
    struct Node {
        Vec3 normal;
        float offset = 0; // plane: dot(normal, p) == offset
        int front = -1, back = -1;
        int first = 0, count = 0; // coplanar pieces, into nodePieces_
    };
    struct Work {
        int node;
        int begin, end; // its cell's pieces, in lists_
        int solid;      // the one convex solid all of them belong to, or -1
    };
    bool freePlane(std::span<const int> pieces, Vec3& normal, float& offset) const;
    void choosePlane(std::span<const int> pieces, Vec3& normal, float& offset) const;
    void split(int piece, Vec3 normal, float offset, std::vector<int>& front, std::vector<int>& back);
    int addPiece(int a, int b, int c, const Triangle& from);

    std::vector<Vec3> vertices_;
    std::vector<Triangle> pieces_;
    std::vector<Vec3> pieceNormals_; // unit, from the given triangle
    std::vector<float> pieceAreas_;  // twice the piece's area
    // Scratch of a build, kept so that building again reuses its memory.
    std::vector<int> lists_, on_, front_, back_;
    std::vector<Work> work_;
    mutable std::vector<Vec3> sample_;
    std::vector<Node> nodes_;
    std::vector<int> nodePieces_;
    mutable std::vector<int> walk_;

    // Loose fragments of the last walk, listed per cell: three per node (its
    // empty front cell, its plane, its empty back cell).
    void placeLoose(const std::vector<Loose>& loose) const;
    void emitCell(int cell, Vec3 eye, std::vector<int>& out) const;
    struct Placed {
        Fragment f;
        int solid;
        int next; // in its cell's list
    };
    mutable std::vector<Placed> placed_;
    mutable std::vector<int> cellHead_;
    mutable std::vector<Fragment> fragments_;
    mutable std::vector<std::pair<Fragment, int>> pending_;
    mutable std::vector<int> scratchOrder_;
};

} // namespace wn
