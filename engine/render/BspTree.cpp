#include "engine/render/BspTree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wn {

namespace {

// How many of a cell's own planes are tried at each node, and on how many of
// its pieces each is scored. Trying more saves few cuts in rooms made of boxes
// and cylinders and costs build time in proportion.
constexpr int kCandidates = 16;
constexpr int kScoredPieces = 400;
// A cut is worth this much imbalance: cuts add pieces to every later walk, an
// uneven tree only lengthens the build.
constexpr int kCutWeight = 8;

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
    return int(pieces_.size()) - 1;
}

void BspTree::build(std::vector<Vec3> vertices, const std::vector<Triangle>& triangles) {
    clear();
    vertices_ = std::move(vertices);
    std::vector<int> all;
    all.reserve(triangles.size());
    for (const Triangle& t : triangles) {
        int p = addPiece(t.a, t.b, t.c, t);
        if (p >= 0) all.push_back(p);
    }
    if (all.empty()) return;

    // Depth first with an explicit stack: a badly shaped input must not run the
    // call stack out.
    nodes_.push_back({});
    std::vector<Work> stack;
    stack.push_back({0, std::move(all)});
    std::vector<int> on;
    while (!stack.empty()) {
        Work w = std::move(stack.back());
        stack.pop_back();
        const int solid = pieces_[size_t(w.pieces[0])].solid;
        if (solid >= 0 && std::all_of(w.pieces.begin(), w.pieces.end(),
                                      [&](int p) { return pieces_[size_t(p)].solid == solid; })) {
            Node& leaf = nodes_[size_t(w.node)];
            leaf.leaf = true;
            leaf.first = int(nodePieces_.size());
            leaf.count = int(w.pieces.size());
            nodePieces_.insert(nodePieces_.end(), w.pieces.begin(), w.pieces.end());
            continue;
        }
        Vec3 normal;
        float offset = 0;
        std::vector<int> front, back;
        for (int attempt = 0; attempt < 2; ++attempt) {
            // A plane that leaves every piece on one side would loop for ever; a
            // piece's own plane always takes that piece at least.
            if (attempt == 0) {
                choosePlane(w.pieces, normal, offset);
            } else {
                normal = pieceNormals_[size_t(w.pieces[0])];
                offset = Vec3::dot(normal, vertices_[size_t(pieces_[size_t(w.pieces[0])].a)]);
            }
            front.clear();
            back.clear();
            on.clear();
            for (int p : w.pieces) {
                const Triangle& t = pieces_[size_t(p)];
                int sides = sideOf(Vec3::dot(normal, vertices_[size_t(t.a)]) - offset) |
                            sideOf(Vec3::dot(normal, vertices_[size_t(t.b)]) - offset) |
                            sideOf(Vec3::dot(normal, vertices_[size_t(t.c)]) - offset);
                if (sides == kOn)
                    on.push_back(p);
                else if (sides == kFront)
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
        if (!front.empty()) {
            nodes_[size_t(w.node)].front = int(nodes_.size());
            nodes_.push_back({});
            stack.push_back({int(nodes_.size()) - 1, std::move(front)});
        }
        if (!back.empty()) {
            nodes_[size_t(w.node)].back = int(nodes_.size());
            nodes_.push_back({});
            stack.push_back({int(nodes_.size()) - 1, std::move(back)});
        }
    }
}

void BspTree::choosePlane(const std::vector<int>& pieces, Vec3& bestNormal, float& bestOffset) const {
    const int n = int(pieces.size());
    const int tries = std::min(n, kCandidates);
    const int scored = std::min(n, kScoredPieces);
    long bestScore = -1;
    for (int k = 0; k < tries; ++k) {
        int cand = pieces[size_t(k * n / tries)];
        Vec3 normal = pieceNormals_[size_t(cand)];
        float offset = Vec3::dot(normal, vertices_[size_t(pieces_[size_t(cand)].a)]);
        long fronts = 0, backs = 0, cuts = 0;
        for (int i = 0; i < scored; ++i) {
            const Triangle& t = pieces_[size_t(pieces[size_t(i * n / scored)])];
            int sides = sideOf(Vec3::dot(normal, vertices_[size_t(t.a)]) - offset) |
                        sideOf(Vec3::dot(normal, vertices_[size_t(t.b)]) - offset) |
                        sideOf(Vec3::dot(normal, vertices_[size_t(t.c)]) - offset);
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

void BspTree::backToFront(Vec3 eye, std::vector<int>& out) const {
    out.clear();
    if (nodes_.empty()) return;
    // A node index asks for its subtree, ~index for its own pieces.
    walk_.clear();
    walk_.push_back(0);
    while (!walk_.empty()) {
        int x = walk_.back();
        walk_.pop_back();
        if (x < 0) {
            const Node& n = nodes_[size_t(~x)];
            out.insert(out.end(), nodePieces_.begin() + n.first, nodePieces_.begin() + n.first + n.count);
            continue;
        }
        const Node& n = nodes_[size_t(x)];
        if (n.leaf) {
            walk_.push_back(~x);
            continue;
        }
        bool eyeInFront = Vec3::dot(n.normal, eye) - n.offset >= 0;
        int nearSide = eyeInFront ? n.front : n.back, farSide = eyeInFront ? n.back : n.front;
        if (nearSide >= 0) walk_.push_back(nearSide);
        walk_.push_back(~x);
        if (farSide >= 0) walk_.push_back(farSide);
    }
}

} // namespace wn
