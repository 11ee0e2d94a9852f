#include "engine/render/BspTree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wn {

namespace {

// How many of a cell's own planes are tried at each node, and on how many of
// its pieces each is scored. Trying more saves few cuts in rooms made of boxes
// and cylinders and costs build time in proportion: 8 planes on 100 pieces left
// the terrace 2.5% fewer pieces for 40% more build time.
constexpr int kCandidates = 4;
constexpr int kScoredPieces = 40;
// A cut is worth this much imbalance: cuts add pieces to every later walk, an
// uneven tree only lengthens the build.
constexpr int kCutWeight = 8;

// A plane that cuts nothing and holds this share of a cell's area (the floor
// with everything pressed into it, a wall) is taken before any scoring: what
// lies in it is never cut again. It is looked for in big cells only.
constexpr float kFreePlaneShare = 0.1f;
constexpr int kFreePlaneCell = 256;
constexpr int kFreePlaneTries = 3;

// Twice the area below which a triangle counts as a line or a point.
constexpr float kMinDoubleArea = 1e-10f;

enum Side { kOn = 0, kFront = 1, kBack = 2, kBoth = 3 };

int sideOf(float d) {
    return d > BspTree::kPlaneEpsilon ? kFront : d < -BspTree::kPlaneEpsilon ? kBack : kOn;
}

} // namespace

void BspTree::clear() {
    vertices_.clear();
    pieces_.clear();
    pieceNormals_.clear();
    pieceAreas_.clear();
    nodes_.clear();
    nodePieces_.clear();
}

int BspTree::addPiece(int a, int b, int c, const Triangle& from) {
    Vec3 n =
        Vec3::cross(vertices_[size_t(b)] - vertices_[size_t(a)], vertices_[size_t(c)] - vertices_[size_t(a)]);
    if (n.length() < kMinDoubleArea) return -1;
    Triangle t = from;
    t.a = a;
    t.b = b;
    t.c = c;
    pieces_.push_back(t);
    pieceNormals_.push_back(n.normalized());
    pieceAreas_.push_back(n.length());
    return int(pieces_.size()) - 1;
}

void BspTree::build(std::vector<Vec3> vertices, const std::vector<Triangle>& triangles) {
    clear();
    vertices_ = std::move(vertices);
    // Every cell's list lives in one array, used as a stack: a cell's list lies
    // above those of the cells still waiting, its children's lists replace it.
    std::vector<int>& lists = lists_;
    lists.clear();
    // Rooms come out at two to four pieces a triangle: room for that at once.
    pieces_.reserve(triangles.size() * 4);
    pieceNormals_.reserve(triangles.size() * 4);
    pieceAreas_.reserve(triangles.size() * 4);
    vertices_.reserve(vertices_.size() + triangles.size() * 3);
    for (const Triangle& t : triangles) {
        int p = addPiece(t.a, t.b, t.c, t);
        if (p >= 0) lists.push_back(p);
    }
    if (lists.empty()) return;

    // Depth first with an explicit stack: a badly shaped input must not run the
    // call stack out.
    nodes_.push_back({});
    std::vector<Work>& stack = work_;
    stack.clear();
    int rootSolid = pieces_[size_t(lists[0])].solid;
    for (int p : lists)
        if (pieces_[size_t(p)].solid != rootSolid) rootSolid = -1;
    stack.push_back({0, 0, int(lists.size()), rootSolid});
    std::vector<int>&on = on_, &front = front_, &back = back_;
    while (!stack.empty()) {
        const Work w = stack.back();
        stack.pop_back();
        const std::span<const int> cell(lists.data() + w.begin, size_t(w.end - w.begin));
        // A cell of one convex solid is cut by its first piece's plane: the rest
        // of the solid lies behind it, so no scoring is needed and nothing is cut.
        const bool oneSolid = w.solid >= 0;
        Vec3 normal;
        float offset = 0;
        // Which solid each side holds, told to its cell: kNoSolid while the side
        // is empty, -1 once it holds more than one (or a piece of none).
        constexpr int kNoSolid = -2;
        int frontSolid = kNoSolid, backSolid = kNoSolid;
        auto note = [](int& side, int solid) { side = side == kNoSolid || side == solid ? solid : -1; };
        for (int attempt = oneSolid ? 1 : 0; attempt < 2; ++attempt) {
            // A plane that leaves every piece on one side would loop for ever; a
            // piece's own plane always takes that piece at least.
            if (attempt == 0) {
                if (int(cell.size()) < kFreePlaneCell || !freePlane(cell, normal, offset))
                    choosePlane(cell, normal, offset);
            } else {
                normal = pieceNormals_[size_t(cell[0])];
                offset = Vec3::dot(normal, vertices_[size_t(pieces_[size_t(cell[0])].a)]);
            }
            front.clear();
            back.clear();
            on.clear();
            frontSolid = backSolid = kNoSolid;
            for (int p : cell) {
                const Triangle& t = pieces_[size_t(p)];
                const int solid = t.solid;
                int sides = sideOf(Vec3::dot(normal, vertices_[size_t(t.a)]) - offset) |
                            sideOf(Vec3::dot(normal, vertices_[size_t(t.b)]) - offset) |
                            sideOf(Vec3::dot(normal, vertices_[size_t(t.c)]) - offset);
                if (sides == kOn) {
                    on.push_back(p);
                    continue;
                }
                if (sides != kBack) note(frontSolid, solid);
                if (sides != kFront) note(backSolid, solid);
                if (sides == kFront)
                    front.push_back(p);
                else if (sides == kBack)
                    back.push_back(p);
                else
                    split(p, normal, offset, front, back);
            }
            if (!on.empty() || (!front.empty() && !back.empty())) break;
        }
        std::stable_sort(on.begin(), on.end(), [&](int x, int y) {
            const Triangle &a = pieces_[size_t(x)], &b = pieces_[size_t(y)];
            return a.layer != b.layer ? a.layer < b.layer : a.source < b.source;
        });
        Node& node = nodes_[size_t(w.node)];
        node.normal = normal;
        node.offset = offset;
        node.first = int(nodePieces_.size());
        node.count = int(on.size());
        nodePieces_.insert(nodePieces_.end(), on.begin(), on.end());
        // This cell's list is done with: the back list takes its place, the
        // front list goes above it and is built first.
        lists.resize(size_t(w.begin));
        if (!back.empty()) {
            nodes_[size_t(w.node)].back = int(nodes_.size());
            nodes_.push_back({});
            stack.push_back(
                {int(nodes_.size()) - 1, int(lists.size()), int(lists.size() + back.size()), backSolid});
            lists.insert(lists.end(), back.begin(), back.end());
        }
        if (!front.empty()) {
            nodes_[size_t(w.node)].front = int(nodes_.size());
            nodes_.push_back({});
            stack.push_back(
                {int(nodes_.size()) - 1, int(lists.size()), int(lists.size() + front.size()), frontSolid});
            lists.insert(lists.end(), front.begin(), front.end());
        }
    }
    // Only the pieces the nodes hold are kept: a triangle that was cut is gone.
    std::vector<Triangle> kept;
    kept.reserve(nodePieces_.size());
    for (int& p : nodePieces_) {
        kept.push_back(pieces_[size_t(p)]);
        p = int(kept.size()) - 1;
    }
    pieces_ = std::move(kept);
    pieceNormals_.clear();
    pieceAreas_.clear();
}

bool BspTree::freePlane(std::span<const int> pieces, Vec3& normal, float& offset) const {
    // The planes of the few biggest pieces are tried: the floor's plane holds the
    // biggest share of a room even when it comes in small tiles, since all that
    // lies flat on it shares it.
    float total = 0;
    int big[kFreePlaneTries];
    float bigArea[kFreePlaneTries];
    int found = 0;
    for (int p : pieces) {
        float a = pieceAreas_[size_t(p)];
        total += a;
        if (found < kFreePlaneTries || a > bigArea[found - 1]) {
            int k = found < kFreePlaneTries ? found++ : found - 1;
            for (; k > 0 && bigArea[k - 1] < a; --k) {
                big[k] = big[k - 1];
                bigArea[k] = bigArea[k - 1];
            }
            big[k] = p;
            bigArea[k] = a;
        }
    }
    float bestOn = total * kFreePlaneShare;
    bool any = false;
    for (int k = 0; k < found; ++k) {
        Vec3 n = pieceNormals_[size_t(big[k])];
        float d = Vec3::dot(n, vertices_[size_t(pieces_[size_t(big[k])].a)]);
        float onArea = 0;
        bool cuts = false;
        for (int p : pieces) {
            const Triangle& t = pieces_[size_t(p)];
            int sides = sideOf(Vec3::dot(n, vertices_[size_t(t.a)]) - d) |
                        sideOf(Vec3::dot(n, vertices_[size_t(t.b)]) - d) |
                        sideOf(Vec3::dot(n, vertices_[size_t(t.c)]) - d);
            if (sides == kBoth) {
                cuts = true;
                break;
            }
            if (sides == kOn) onArea += pieceAreas_[size_t(p)];
        }
        if (cuts || onArea < bestOn) continue;
        bestOn = onArea;
        normal = n;
        offset = d;
        any = true;
    }
    return any;
}

void BspTree::choosePlane(std::span<const int> pieces, Vec3& bestNormal, float& bestOffset) const {
    const int n = int(pieces.size());
    const int tries = std::min(n, kCandidates);
    const int scored = std::min(n, kScoredPieces);
    // The scored pieces' corners, copied once: every candidate reads them in a row.
    sample_.resize(size_t(scored) * 3);
    for (int i = 0; i < scored; ++i) {
        const Triangle& t = pieces_[size_t(pieces[size_t(i * n / scored)])];
        sample_[size_t(i) * 3] = vertices_[size_t(t.a)];
        sample_[size_t(i) * 3 + 1] = vertices_[size_t(t.b)];
        sample_[size_t(i) * 3 + 2] = vertices_[size_t(t.c)];
    }
    long bestScore = -1;
    for (int k = 0; k < tries; ++k) {
        int cand = pieces[size_t(k * n / tries)];
        Vec3 normal = pieceNormals_[size_t(cand)];
        float offset = Vec3::dot(normal, vertices_[size_t(pieces_[size_t(cand)].a)]);
        long fronts = 0, backs = 0, cuts = 0;
        for (int i = 0; i < scored; ++i) {
            const Vec3* c = &sample_[size_t(i) * 3];
            int sides = sideOf(Vec3::dot(normal, c[0]) - offset) | sideOf(Vec3::dot(normal, c[1]) - offset) |
                        sideOf(Vec3::dot(normal, c[2]) - offset);
            fronts += sides == kFront;
            backs += sides == kBack;
            cuts += sides == kBoth;
        }
        long score = kCutWeight * cuts + std::labs(fronts - backs);
        if (bestScore < 0 || score < bestScore) {
            bestScore = score;
            bestNormal = normal;
            bestOffset = offset;
        }
    }
}

void BspTree::split(int piece, Vec3 normal, float offset, std::vector<int>& front, std::vector<int>& back) {
    const Triangle t = pieces_[size_t(piece)];
    const Vec3 pieceNormal = pieceNormals_[size_t(piece)];
    const int corner[3] = {t.a, t.b, t.c};
    float dist[3];
    for (int i = 0; i < 3; ++i)
        dist[i] = Vec3::dot(normal, vertices_[size_t(corner[i])]) - offset;
    // Walk the outline once; a corner on the plane belongs to both halves, an
    // edge that crosses it gets a new corner where it does.
    int frontPoly[4], backPoly[4];
    int nf = 0, nb = 0;
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        int si = sideOf(dist[i]), sj = sideOf(dist[j]);
        if (si != kBack) frontPoly[nf++] = corner[i];
        if (si != kFront) backPoly[nb++] = corner[i];
        if ((si == kFront && sj == kBack) || (si == kBack && sj == kFront)) {
            float s = dist[i] / (dist[i] - dist[j]);
            Vec3 p = Vec3::lerp(vertices_[size_t(corner[i])], vertices_[size_t(corner[j])], s);
            vertices_.push_back(p);
            int v = int(vertices_.size()) - 1;
            frontPoly[nf++] = v;
            backPoly[nb++] = v;
        }
    }
    auto fan = [&](const int* poly, int count, std::vector<int>& out) {
        for (int i = 1; i + 1 < count; ++i) {
            int p = addPiece(poly[0], poly[i], poly[i + 1], t);
            if (p < 0) continue;
            // Keep the whole triangle's plane: a thin piece's own cross product is noisy.
            pieceNormals_[size_t(p)] = pieceNormal;
            out.push_back(p);
        }
    };
    fan(frontPoly, nf, front);
    fan(backPoly, nb, back);
}

namespace {

// Cuts triangle p by a plane (signed corner distances d) into up to two
// triangles on each side; a corner on the plane belongs to both.
template <class Emit> void cutTriangle(const Vec3* p, const float* d, Emit&& emit) {
    Vec3 front[4], back[4];
    int nf = 0, nb = 0;
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        int si = sideOf(d[i]), sj = sideOf(d[j]);
        if (si != kBack) front[nf++] = p[i];
        if (si != kFront) back[nb++] = p[i];
        if ((si == kFront && sj == kBack) || (si == kBack && sj == kFront)) {
            Vec3 x = Vec3::lerp(p[i], p[j], d[i] / (d[i] - d[j]));
            front[nf++] = x;
            back[nb++] = x;
        }
    }
    for (int i = 1; i + 1 < nf; ++i)
        emit(true, front[0], front[i], front[i + 1]);
    for (int i = 1; i + 1 < nb; ++i)
        emit(false, back[0], back[i], back[i + 1]);
}

bool hasArea(Vec3 a, Vec3 b, Vec3 c) {
    return Vec3::cross(b - a, c - a).length() >= kMinDoubleArea;
}

} // namespace

void BspTree::backToFront(Vec3 eye, std::vector<int>& out) const {
    backToFront(eye, {}, out);
}

void BspTree::placeLoose(const std::vector<Loose>& loose) const {
    placed_.clear();
    fragments_.clear();
    cellHead_.assign(loose.empty() ? 0 : nodes_.size() * 3, -1);
    if (loose.empty() || nodes_.empty()) return;
    auto place = [&](int cell, const Fragment& f, int solid) {
        placed_.push_back({f, solid, cellHead_[size_t(cell)]});
        cellHead_[size_t(cell)] = int(placed_.size()) - 1;
    };
    // Each fragment goes down from the root on its own: pending_ holds
    // (fragment, node) pairs still to be pushed down, and solids come along
    // by the source's index into `loose`.
    for (size_t i = 0; i < loose.size(); ++i) {
        const Loose& l = loose[i];
        if (!hasArea(l.p[0], l.p[1], l.p[2])) continue;
        pending_.clear();
        pending_.push_back({{{l.p[0], l.p[1], l.p[2]}, l.source}, 0});
        while (!pending_.empty()) {
            // Plain copies, not a structured binding: older compilers (the browser
            // build's among them) cannot capture a binding in the lambdas below.
            const Fragment f = pending_.back().first;
            const int x = pending_.back().second;
            pending_.pop_back();
            const Node& n = nodes_[size_t(x)];
            float d[3];
            int sides = 0;
            for (int k = 0; k < 3; ++k) {
                d[k] = Vec3::dot(n.normal, f.p[k]) - n.offset;
                sides |= sideOf(d[k]);
            }
            auto goSide = [&](bool inFront, const Fragment& g) {
                int child = inFront ? n.front : n.back;
                if (child >= 0)
                    pending_.push_back({g, child});
                else
                    place(x * 3 + (inFront ? 0 : 2), g, l.solid);
            };
            if (sides == kOn)
                place(x * 3 + 1, f, l.solid);
            else if (sides != kBoth)
                goSide(sides == kFront, f);
            else
                cutTriangle(f.p, d, [&](bool inFront, Vec3 a, Vec3 b, Vec3 c) {
                    if (hasArea(a, b, c)) goSide(inFront, {{a, b, c}, f.source});
                });
        }
    }
}

void BspTree::emitCell(int cell, Vec3 eye, std::vector<int>& out) const {
    int head = cellHead_[size_t(cell)];
    if (head < 0) return;
    // Fragments of one convex solid never cover each other; anything else that
    // shares a cell is ordered by a tree of the cell's own fragments.
    bool mixed = false;
    for (int i = head; i >= 0 && !mixed; i = placed_[size_t(i)].next)
        mixed = placed_[size_t(i)].solid < 0 || placed_[size_t(i)].solid != placed_[size_t(head)].solid;
    if (!mixed) {
        for (int i = head; i >= 0; i = placed_[size_t(i)].next) {
            fragments_.push_back(placed_[size_t(i)].f);
            out.push_back(~(int(fragments_.size()) - 1));
        }
        return;
    }
    std::vector<Vec3> vertices;
    std::vector<Triangle> triangles;
    for (int i = head; i >= 0; i = placed_[size_t(i)].next) {
        const Placed& p = placed_[size_t(i)];
        int base = int(vertices.size());
        vertices.insert(vertices.end(), {p.f.p[0], p.f.p[1], p.f.p[2]});
        triangles.push_back({base, base + 1, base + 2, p.f.source, 0, p.solid});
    }
    BspTree cellTree;
    cellTree.build(std::move(vertices), triangles);
    cellTree.backToFront(eye, scratchOrder_);
    for (int k : scratchOrder_) {
        const Triangle& t = cellTree.pieces()[size_t(k)];
        const std::vector<Vec3>& v = cellTree.vertices();
        fragments_.push_back({{v[size_t(t.a)], v[size_t(t.b)], v[size_t(t.c)]}, t.source});
        out.push_back(~(int(fragments_.size()) - 1));
    }
}

void BspTree::backToFront(Vec3 eye, const std::vector<Loose>& loose, std::vector<int>& out) const {
    out.clear();
    placeLoose(loose);
    if (nodes_.empty()) {
        // No tree: the loose triangles are all there is, in one cell.
        if (loose.empty()) return;
        cellHead_.assign(1, -1);
        for (const Loose& l : loose)
            if (hasArea(l.p[0], l.p[1], l.p[2])) {
                placed_.push_back({{{l.p[0], l.p[1], l.p[2]}, l.source}, l.solid, cellHead_[0]});
                cellHead_[0] = int(placed_.size()) - 1;
            }
        emitCell(0, eye, out);
        return;
    }
    const bool withLoose = !cellHead_.empty();
    // A node index asks for its subtree; ~(node * 3 + k) for one of its cells:
    // k = 0 its empty front side, 1 its own plane, 2 its empty back side.
    walk_.clear();
    walk_.push_back(0);
    while (!walk_.empty()) {
        int x = walk_.back();
        walk_.pop_back();
        if (x < 0) {
            int cell = ~x, node = cell / 3;
            if (cell % 3 == 1) {
                const Node& n = nodes_[size_t(node)];
                out.insert(out.end(), nodePieces_.begin() + n.first, nodePieces_.begin() + n.first + n.count);
            }
            if (withLoose) emitCell(cell, eye, out);
            continue;
        }
        const Node& n = nodes_[size_t(x)];
        bool eyeInFront = Vec3::dot(n.normal, eye) - n.offset >= 0;
        int nearSide = eyeInFront ? n.front : n.back, farSide = eyeInFront ? n.back : n.front;
        int nearCell = x * 3 + (eyeInFront ? 0 : 2), farCell = x * 3 + (eyeInFront ? 2 : 0);
        if (nearSide >= 0)
            walk_.push_back(nearSide);
        else if (withLoose)
            walk_.push_back(~nearCell);
        walk_.push_back(~(x * 3 + 1));
        if (farSide >= 0)
            walk_.push_back(farSide);
        else if (withLoose)
            walk_.push_back(~farCell);
    }
}

} // namespace wn
