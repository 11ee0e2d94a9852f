#pragma once
// Ambient occlusion for the vertices of a still scene, baked once when the scene
// is put together: how much of the sky above a point its neighbours hide. A
// point is darker in a corner, under a table, where a wall meets the floor.
//
// The neighbours are taken as their boxes (a piece's placement and its mesh's
// bounds), and a point sends a fixed set of rays over the half-space its normal
// faces; a ray stopped close by hides more of the light than one stopped near
// its reach. Boxes thinner than kThinnest (a rug, a shadow, a board joint) hide
// nothing: they lie flat on what they would darken.
//
// Some pieces can be taken away while the scene is drawn (a wall cut away with
// what hangs on it): the two of them that hide most of a point are remembered
// with the point, and its openness is kept for each of them present or gone,
// so a floor by a cut-away wall does not stay dark along a wall no longer there.
#include "engine/math/Math.h"

#include <vector>

namespace wn {

class AmbientOcclusion {
  public:
    static constexpr float kReach = 1.2f;     // world units
    static constexpr float kStrength = 0.85f; // how dark a wholly hidden point gets
    static constexpr float kThinnest = 0.04f;
    static constexpr int kRays = 10;

    // How open a point is, from 1 (nothing near) down to 1 - kStrength.
    // open[m]: with the removable pieces of mask m gone (bit k: removable[k]).
    struct Openness {
        float open[4] = {1, 1, 1, 1};
        int removable[2] = {-1, -1}; // owners, -1 for none
    };

    void clear();
    // A neighbour: its placement and its mesh's bounds. owner tells a point's own
    // piece (never its own blocker); removable ones may be taken away.
    void addBlocker(const Mat4& model, Vec3 localMin, Vec3 localMax, int owner, bool removable);
    int blockers() const { return int(blockers_.size()); }

    // p lies on a piece of owner; n is its unit normal there.
    Openness at(Vec3 p, Vec3 n, int owner) const;

  private:
    struct Blocker {
        Vec3 row[3];   // world to local, the linear part by rows
        Vec3 shift;    // and the translation
        Vec3 lo, hi;   // local bounds
        Vec3 wlo, whi; // world bounds
        int owner;
        bool removable;
    };
    std::vector<Blocker> blockers_;
    mutable std::vector<int> near_;
};

} // namespace wn
