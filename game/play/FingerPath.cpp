/*
 * Finds a bent line through letter centres that keeps its distance from the letters it is not
 * joining, then cuts it into small moves. plan() checks the indexes and chains planLeg() over each
 * neighbouring pair. planLeg() tries the straight chord first and searches for a shortest way over
 * candidate corner points only when that chord is blocked. Both return an empty path on failure,
 * and steps() turns a finished path into evenly spaced points.
 */
#include "game/play/FingerPath.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using wn::Vec2;

namespace {

// Legs keep a little more than the reach from the other letters, so rounding
// on the way to the screen never puts the finger on one's edge.
constexpr float kClearance = 1.06f;
// Detours turn at points around each letter, this many reaches from its
// centre, and at the middle of all the letters.
constexpr float kCornerDistance = 1.35f;
constexpr int kCornersPerLetter = 16;

// Holds a reference to the caller's letters, so it must not outlive them. The two letters being
// joined are exempt from both checks, since the path has to touch them.
struct Leg {
    const std::vector<Vec2>& letters;
    float keep;
    int from, to;

    bool pointClear(Vec2 p) const {
        for (int n = 0; n < int(letters.size()); ++n)
            if (n != from && n != to && Vec2::distance(p, letters[size_t(n)]) <= keep) return false;
        return true;
    }
    bool segmentClear(Vec2 a, Vec2 b) const {
        for (int n = 0; n < int(letters.size()); ++n)
            if (n != from && n != to && FingerPath::distanceToSegment(letters[size_t(n)], a, b) <= keep)
                return false;
        return true;
    }
};

bool validIndex(const std::vector<Vec2>& letters, int i) {
    return i >= 0 && i < int(letters.size());
}

} // namespace

float FingerPath::distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.lengthSq();
    // Clamping makes a point beyond an end measure to that end: p (7,4) against (0,0)-(4,0) gives
    // t 1.75, clamped to 1, and distance 5. A zero-length segment measures to a.
    float t = len2 > 0 ? std::clamp(Vec2::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vec2::distance(p, a + ab * t);
}

std::vector<Vec2> FingerPath::planLeg(const std::vector<Vec2>& letters, float reach, int from, int to) {
    // Written as !(reach > 0) so that a NaN reach is refused too.
    if (!validIndex(letters, from) || !validIndex(letters, to) || !(reach > 0)) {
        wn::log::error("FingerPath: a leg from letter " + std::to_string(from) + " to " + std::to_string(to) +
                       " of " + std::to_string(letters.size()) + " with reach " + std::to_string(reach));
        return {};
    }
    const Vec2 start = letters[size_t(from)], end = letters[size_t(to)];
    if (from == to) return {start};
    const Leg leg{letters, reach * kClearance, from, to};
    if (leg.segmentClear(start, end)) return {start, end};

    // The shortest way through the corners that keep clear: a visibility graph
    // small enough (a hundred-odd nodes for a circle of seven) to search whole.
    std::vector<Vec2> nodes{start, end};
    Vec2 middle;
    for (Vec2 p : letters)
        middle += p;
    middle = middle / float(letters.size());
    nodes.push_back(middle);
    const float around = reach * kCornerDistance;
    for (Vec2 centre : letters)
        for (int k = 0; k < kCornersPerLetter; ++k) {
            float a = 2.0f * wn::kPi * float(k) / float(kCornersPerLetter);
            nodes.push_back(centre + Vec2{std::cos(a), std::sin(a)} * around);
        }
    // Start and end stay whatever is near them, and remain nodes 0 and 1, which the search below
    // relies on.
    std::erase_if(nodes, [&](Vec2 p) { return p != start && p != end && !leg.pointClear(p); });

    const size_t count = nodes.size();
    const float far = std::numeric_limits<float>::infinity();
    std::vector<float> best(count, far);
    std::vector<int> previous(count, -1);
    std::vector<bool> done(count, false);
    best[0] = 0;
    for (;;) {
        size_t at = count;
        for (size_t n = 0; n < count; ++n)
            if (!done[n] && best[n] < far && (at == count || best[n] < best[at])) at = n;
        // Once the end (node 1) is the nearest open node, no other route can be shorter; at ==
        // count means nothing more can be reached.
        if (at == count || at == 1) break;
        done[at] = true;
        for (size_t n = 0; n < count; ++n) {
            if (done[n]) continue;
            float d = best[at] + Vec2::distance(nodes[at], nodes[n]);
            if (d < best[n] && leg.segmentClear(nodes[at], nodes[n])) {
                best[n] = d;
                previous[n] = int(at);
            }
        }
    }
    if (previous[1] < 0) return {};
    std::vector<Vec2> way;
    // The start's previous stays -1, which ends this walk back from the end.
    for (int n = 1; n >= 0; n = previous[size_t(n)])
        way.push_back(nodes[size_t(n)]);
    std::reverse(way.begin(), way.end());
    return way;
}

std::vector<Vec2> FingerPath::plan(const std::vector<Vec2>& letters, float reach,
                                   const std::vector<int>& order) {
    for (int i : order)
        if (!validIndex(letters, i)) {
            wn::log::error("FingerPath: no letter " + std::to_string(i) + " among " +
                           std::to_string(letters.size()));
            return {};
        }
    if (order.size() == 1) return {letters[size_t(order[0])]};
    std::vector<Vec2> way;
    for (size_t n = 1; n < order.size(); ++n) {
        std::vector<Vec2> leg = planLeg(letters, reach, order[n - 1], order[n]);
        if (leg.empty()) return {};
        // Later legs begin at the letter where the last one ended, so their first point is
        // dropped.
        way.insert(way.end(), leg.begin() + (way.empty() ? 0 : 1), leg.end());
    }
    return way;
}

std::vector<Vec2> FingerPath::steps(const std::vector<Vec2>& corners, float step) {
    if (corners.empty()) return {};
    std::vector<Vec2> out{corners.front()};
    if (!(step > 0)) {
        wn::log::error("FingerPath: steps need a positive length, not " + std::to_string(step));
        return corners;
    }
    for (size_t n = 1; n < corners.size(); ++n) {
        Vec2 a = corners[n - 1], b = corners[n];
        // Rounding up keeps steps within the limit: a distance of 10 with step 4 gives 3 moves of
        // 3.33. At least 1 avoids dividing by zero.
        int count = std::max(1, int(std::ceil(Vec2::distance(a, b) / step)));
        for (int k = 1; k < count; ++k)
            out.push_back(Vec2::lerp(a, b, float(k) / float(count)));
        out.push_back(b);
    }
    return out;
}
