/*
 * Estimates how open a surface point is by sending a fixed fan of rays from it against boxes
 * registered beforehand. addBlocker() stores each box with its inverse transform and world bounds;
 * at() first narrows the boxes to those near the point, then traces the rays in each box's own
 * space. The answer holds four values, for each combination of two removable owners being present
 * or gone, so a caller can switch without tracing again. at() reuses near_ as scratch space, so
 * calls on one object must not overlap.
 */
#include "engine/render/AmbientOcclusion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wn {

namespace {

constexpr float kNoHit = std::numeric_limits<float>::infinity();

// Where a ray first enters a box, in its own parameter, or kNoHit past maxT.
float enter(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi, float maxT) {
    // The interval starts at 0, so an origin inside the box counts as a hit at 0 and what lies
    // behind it is ignored. Each axis then narrows the interval: from x = -1 along +1, a box from
    // 0 to 2 gives 1 to 3, which is a hit at 1, or none if maxT is 0.5.
    float t0 = 0, t1 = maxT;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by almost zero. It either lies between
        // them the whole way or misses the box.
        if (std::fabs(ds[i]) < 1e-9f) {
            if (os[i] < los[i] || os[i] > his[i]) return kNoHit;
            continue;
        }
        float a = (los[i] - os[i]) / ds[i], b = (his[i] - os[i]) / ds[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return kNoHit;
    }
    return t0;
}

// Directions over the half-space round +z, denser towards it (each ray stands
// for an equal share of the light a flat surface gathers).
struct RaySet {
    Vec3 dirs[AmbientOcclusion::kRays];
    RaySet() {
        const float golden = kPi * (3 - std::sqrt(5.0f));
        for (int i = 0; i < AmbientOcclusion::kRays; ++i) {
            // u spreads evenly between 0 and 1, and its square root spreads the points evenly over
            // a disc. Raising them to the unit sphere gives the denser middle: u = 0.25 gives r =
            // 0.5 and z of about 0.87. The golden angle keeps successive points from lining up.
            float u = (float(i) + 0.5f) / float(AmbientOcclusion::kRays);
            float r = std::sqrt(u), a = golden * float(i);
            dirs[i] = {r * std::cos(a), r * std::sin(a), std::sqrt(1 - u)};
        }
    }
};

} // namespace

void AmbientOcclusion::clear() {
    blockers_.clear();
}

void AmbientOcclusion::addBlocker(const Mat4& model, Vec3 lo, Vec3 hi, int owner, bool removable) {
    Vec3 size = hi - lo;
    // The edges are measured after the transform, so scale counts: a side of 2 under a scale of
    // 0.01 is 0.02 thick.
    float thinnest = std::min({model.transformVector({size.x, 0, 0}).length(),
                               model.transformVector({0, size.y, 0}).length(),
                               model.transformVector({0, 0, size.z}).length()});
    if (thinnest < kThinnest) return;
    const Mat4 inv = model.inverse();
    Blocker b{};
    // The rows of the inverse are kept so that a point enters box space with three dot products
    // and a shift, and a direction with the dot products alone.
    for (int r = 0; r < 3; ++r)
        b.row[r] = {inv.at(r, 0), inv.at(r, 1), inv.at(r, 2)};
    b.shift = {inv.at(0, 3), inv.at(1, 3), inv.at(2, 3)};
    b.lo = lo;
    b.hi = hi;
    b.owner = owner;
    b.removable = removable;
    // The bounds start inside out, at plus and minus infinity, so the first corner replaces them.
    b.wlo = {kNoHit, kNoHit, kNoHit};
    b.whi = b.wlo * -1.0f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: i = 5 takes hi.x, lo.y, hi.z. All eight are needed,
        // since a rotation can make any of them the outermost.
        Vec3 c = model.transformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
        b.wlo = {std::min(b.wlo.x, c.x), std::min(b.wlo.y, c.y), std::min(b.wlo.z, c.z)};
        b.whi = {std::max(b.whi.x, c.x), std::max(b.whi.y, c.y), std::max(b.whi.z, c.z)};
    }
    blockers_.push_back(b);
}

AmbientOcclusion::Openness AmbientOcclusion::at(Vec3 p, Vec3 n, int owner) const {
    static const RaySet rays;
    Openness out;
    near_.clear();
    for (size_t i = 0; i < blockers_.size(); ++i) {
        const Blocker& b = blockers_[i];
        // A piece does not darken its own surface.
        if (b.owner == owner) continue;
        // Within reach of the point...
        const float dx = std::max({b.wlo.x - p.x, 0.0f, p.x - b.whi.x});
        const float dy = std::max({b.wlo.y - p.y, 0.0f, p.y - b.whi.y});
        const float dz = std::max({b.wlo.z - p.z, 0.0f, p.z - b.whi.z});
        // The distance to the bounds is zero on an axis where the point lies between them. Squares
        // are compared to avoid a root: gaps of 3 and 4 give 25.
        if (dx * dx + dy * dy + dz * dz > kReach * kReach) continue;
        // ...and reaching over the side the point faces.
        const Vec3 far{n.x > 0 ? b.whi.x : b.wlo.x, n.y > 0 ? b.whi.y : b.wlo.y, n.z > 0 ? b.whi.z : b.wlo.z};
        // `far` is the corner of the bounds furthest along the normal. If even that is not in
        // front of the surface, no part of the box is.
        if (Vec3::dot(n, far - p) <= 1e-4f) continue;
        near_.push_back(int(i));
    }
    if (near_.empty()) return out;
    // A frame round the normal.
    Vec3 tangent = std::fabs(n.y) < 0.9f ? Vec3::cross(n, {0, 1, 0}) : Vec3::cross(n, {1, 0, 0});
    // Crossing with an axis close to n would give almost nothing to normalize. Changing axis at
    // 0.9 keeps the product at least about 0.43 long for a unit normal.
    tangent = tangent.normalized();
    const Vec3 bitangent = Vec3::cross(n, tangent);
    // Lifted slightly off the surface, so a box that ends flush with it is not hit at distance 0.
    const Vec3 origin = p + n * 1e-3f;
    Vec3 dirs[kRays];
    for (int r = 0; r < kRays; ++r) {
        const Vec3& l = rays.dirs[r];
        dirs[r] = tangent * l.x + bitangent * l.y + n * l.z;
    }

    // Per ray: the nearest hit of what always stays, and of the removable pieces.
    struct Hit {
        float t;
        int owner;
    };
    constexpr int kKept = 4;
    float fixed[kRays];
    Hit removable[kRays][kKept];
    int removableCount[kRays] = {};
    for (int r = 0; r < kRays; ++r)
        fixed[r] = kNoHit;
    for (int i : near_) {
        const Blocker& b = blockers_[size_t(i)];
        const Vec3 o{Vec3::dot(b.row[0], origin) + b.shift.x, Vec3::dot(b.row[1], origin) + b.shift.y,
                     Vec3::dot(b.row[2], origin) + b.shift.z};
        for (int r = 0; r < kRays; ++r) {
            const Vec3& d = dirs[r];
            // Left unnormalized on purpose: t then means the same distance as in the world, and
            // hits on differently scaled boxes compare directly. In a box scaled by 2, both the
            // path and the direction are halved, so t is unchanged.
            const Vec3 ld{Vec3::dot(b.row[0], d), Vec3::dot(b.row[1], d), Vec3::dot(b.row[2], d)};
            // A fixed hit already found shortens the search. Boxes come in no particular order, so
            // a removable hit may be stored before a nearer fixed one turns up; the loops below
            // deal with that.
            const float t = enter(o, ld, b.lo, b.hi, std::min(fixed[r], kReach));
            if (t == kNoHit) continue;
            if (!b.removable) {
                fixed[r] = std::min(fixed[r], t);
                continue;
            }
            // Keep the nearest few; one removable piece counts once per ray.
            Hit* hits = removable[r];
            int& count = removableCount[r];
            int same = -1;
            for (int k = 0; k < count; ++k)
                if (hits[k].owner == b.owner) same = k;
            if (same >= 0) {
                hits[same].t = std::min(hits[same].t, t);
            } else if (count < kKept) {
                hits[count++] = {t, b.owner};
            } else {
                // The list is full, so a nearer hit takes the place of the farthest one kept.
                Hit* far = std::max_element(hits, hits + kKept, [](Hit a, Hit b) { return a.t < b.t; });
                if (t < far->t) *far = {t, b.owner};
            }
        }
    }
    auto weight = [](float t) {
        // A miss is infinite and must stop here, or the formula would give minus infinity.
        // Otherwise the weight falls evenly: 1 at the surface, 0.5 at half the reach.
        if (t >= kReach) return 0.0f;
        return 1 - t / kReach;
    };
    // The two removable pieces that hide the most.
    constexpr int kOwners = 8;
    Hit totals[kOwners]; // t holds the summed weight here
    int owners = 0;
    for (int r = 0; r < kRays; ++r)
        for (int k = 0; k < removableCount[r]; ++k) {
            const Hit& h = removable[r][k];
            // Something fixed stands in front, so taking this piece away would open nothing on
            // this ray.
            if (h.t >= fixed[r]) continue;
            int slot = 0;
            while (slot < owners && totals[slot].owner != h.owner)
                ++slot;
            if (slot == owners) {
                // With all slots taken, a further owner is left out, while owners already listed
                // go on adding up.
                if (owners == kOwners) continue;
                totals[owners++] = {0, h.owner};
            }
            totals[slot].t += weight(h.t);
        }
    std::sort(totals, totals + owners, [](Hit a, Hit b) { return a.t > b.t; });
    for (int k = 0; k < std::min(owners, 2); ++k)
        out.removable[k] = totals[k].owner;
    // Bit 0 of the mask takes away the first chosen owner and bit 1 the second: 0 is everything in
    // place, 3 is both gone.
    for (int mask = 0; mask < 4; ++mask) {
        float hidden = 0;
        for (int r = 0; r < kRays; ++r) {
            float t = fixed[r];
            for (int k = 0; k < removableCount[r]; ++k) {
                const Hit& h = removable[r][k];
                bool gone = ((mask & 1) && h.owner == out.removable[0]) ||
                            ((mask & 2) && h.owner == out.removable[1]);
                // The nearest hit still standing decides the ray, so removing one piece can reveal
                // another removable piece or a fixed one behind it.
                if (!gone) t = std::min(t, h.t);
            }
            hidden += weight(t);
        }
        // Each ray has an equal share. If half of them were blocked at distance 0 and the rest
        // free, the result would be 1 - kStrength / 2.
        out.open[mask] = 1 - kStrength * hidden / float(kRays);
    }
    return out;
}

} // namespace wn
