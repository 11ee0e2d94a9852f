/*
 * Finds which 2D colliders began or stopped touching since the previous step and answers point and
 * circle queries. A step first snapshots the shapes from every scene, then sweeps them for pairs,
 * and only afterwards changes contact lists and calls handlers, exits before enters. Handlers can
 * disable or destroy colliders, so from that point on only the Ref handles are followed and each
 * pair is checked again. The queries read shapes directly and leave the contacts alone.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <numeric>

namespace wn {

namespace {

// The raw pointer is good only while no handler has run; step() stops using entries before its
// first notify.
struct Entry {
    Collider2D* collider;
    ConvexShape2D shape;
    Vec2 motion; // since the previous step
    Rect box;    // bounds over the whole move
};

struct PendingEnter {
    Ref<Collider2D> a, b;
    float time;           // fraction of the frame at which they met
    size_t first, second; // creation order, for pairs that met at the same moment
};

// Layers outside 0..31 pass every mask, and testing them first keeps the shift in range. With mask
// 4, layer 2 passes and layer 1 does not.
bool inMask(uint32_t mask, int layer) {
    return layer < 0 || layer > 31 || (mask >> layer) & 1u;
}

bool usable(const Collider2D* c) {
    return c && c->isActiveAndEnabled() && !c->object().isPendingDestroy();
}

template <class F> void forEachCollider(const Scene& scene, F&& f) {
    for (Component* c : scene.components())
        if (c && !c->isDestroyed())
            if (auto* col = dynamic_cast<Collider2D*>(c); usable(col)) f(*col);
}

Rect unite(Rect a, Rect b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

Physics2D::Physics2D() {
    std::fill(std::begin(matrix_), std::end(matrix_), kAllLayers);
}

// Writes both halves of the matrix because layersCollide() reads only row a; setting one would
// make the answer depend on argument order.
void Physics2D::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

bool Physics2D::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (matrix_[a] >> b) & 1u;
}

void Physics2D::step(SceneManager& scenes) {
    // Advancing the counter first makes every stored seenStep stale, so a contact survives only if
    // this step stamps it again.
    ++step_;
    std::vector<Entry> entries;
    scenes.forEachScene([&](Scene& s) {
        forEachCollider(s, [&](Collider2D& c) {
            Entry e{&c, c.worldShape(), {}, {}};
            Vec2 center = e.shape.center();
            if (c.tracked_ && c.continuous) e.motion = center - c.lastCenter_;
            Rect now = e.shape.bounds();
            // Covers start and end of the move: a box at x 8..12 that moved by +4 started at 4..8,
            // so it sweeps as 4..12.
            e.box = unite(now, {now.x - e.motion.x, now.y - e.motion.y, now.w, now.h});
            entries.push_back(e);
        });
    });

    // Sort and sweep along the axis the areas spread over most (a tall column of
    // rows sweeps along y); only boxes that overlap on both axes get the exact test.
    float sx = 0, sy = 0, mx = 0, my = 0;
    for (const Entry& e : entries) {
        mx += e.box.x;
        my += e.box.y;
    }
    if (!entries.empty()) {
        mx /= float(entries.size());
        my /= float(entries.size());
    }
    for (const Entry& e : entries) {
        sx += (e.box.x - mx) * (e.box.x - mx);
        sy += (e.box.y - my) * (e.box.y - my);
    }
    const bool alongX = sx >= sy;
    auto lo = [&](const Rect& r) { return alongX ? r.x : r.y; };
    auto hi = [&](const Rect& r) { return alongX ? r.x + r.w : r.y + r.h; };
    auto crossLo = [&](const Rect& r) { return alongX ? r.y : r.x; };
    auto crossHi = [&](const Rect& r) { return alongX ? r.y + r.h : r.x + r.w; };
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return lo(entries[a].box) < lo(entries[b].box); });

    std::vector<PendingEnter> enters;
    std::vector<size_t> open;
    for (size_t idx : order) {
        Entry& e = entries[idx];
        // Entries arrive by rising lower edge, so a box that ends before this one starts cannot
        // meet a later one either. The strict comparison keeps boxes that just touch.
        std::erase_if(open, [&](size_t o) { return hi(entries[o].box) < lo(e.box); });
        for (size_t o : open) {
            // Keep creation order inside a pair so that handlers see a stable a/b.
            Entry& a = entries[std::min(o, idx)];
            Entry& b = entries[std::max(o, idx)];
            if (crossLo(a.box) > crossHi(b.box) || crossLo(b.box) > crossHi(a.box)) continue;
            Collider2D& ca = *a.collider;
            Collider2D& cb = *b.collider;
            if (&ca.object() == &cb.object()) continue;
            if (!ca.isTrigger && !cb.isTrigger) continue;
            if (!layersCollide(ca.object().layer(), cb.object().layer())) continue;
            // Pairs rejected by the checks above never reach this stamp, so an existing contact
            // between them ends below.
            if (Collider2D::Contact* rec = ca.findContact(&cb)) {
                // Already touching: it lasts while they overlap where they are now.
                if (a.shape.separation(b.shape) <= 0) {
                    rec->seenStep = step_;
                    if (Collider2D::Contact* back = cb.findContact(&ca)) back->seenStep = step_;
                }
                continue;
            }
            // Only relative motion matters: two colliders that both moved by 5 the same way get
            // the plain overlap test, not a sweep.
            Vec2 rel = a.motion - b.motion;
            float t = rel.lengthSq() > 0 ? a.shape.firstContact(b.shape, rel)
                                         : (a.shape.separation(b.shape) <= 0 ? 0.0f : -1.0f);
            // A pair that met and parted within the frame still enters here; the next step ends it
            // if they are still apart.
            if (t >= 0)
                enters.push_back(
                    {ca.refAs<Collider2D>(), cb.refAs<Collider2D>(), t, std::min(o, idx), std::max(o, idx)});
        }
        open.push_back(idx);
    }

    // Contacts this step did not confirm have ended (moved apart, turned solid, layer change...).
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> exits;
    for (Entry& e : entries) {
        Collider2D& c = *e.collider;
        // Dead references must go first, since the loop below dereferences k.other.
        std::erase_if(c.contacts_, [](const Collider2D::Contact& k) { return !k.other; });
        for (Collider2D::Contact& k : c.contacts_) {
            if (k.seenStep == step_) continue;
            k.seenStep = step_; // reported once, from this side
            if (Collider2D::Contact* back = k.other->findContact(&c)) back->seenStep = step_;
            exits.emplace_back(c.refAs<Collider2D>(), k.other);
        }
        // Uses the centre measured before any handler ran, so a move made by a handler counts as
        // motion in the next step.
        c.lastCenter_ = e.shape.center();
        c.tracked_ = true;
    }

    for (auto& [aRef, bRef] : exits) {
        Collider2D* a = aRef.get();
        Collider2D* b = bRef.get();
        if (!a || !b || !a->isTouching(*b)) continue; // already ended by a handler
        // Both records go before the handlers run, so isTouching() is already false inside an exit
        // call.
        a->removeContact(b);
        b->removeContact(a);
        Collider2D::notify(*a, *b, false);
    }

    // Enters fire in the order they happened: a letter met at 0.2 of the frame comes before one
    // met at 0.6.
    std::sort(enters.begin(), enters.end(), [](const PendingEnter& x, const PendingEnter& y) {
        if (x.time != y.time) return x.time < y.time;
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    });
    for (PendingEnter& p : enters) {
        Collider2D* a = p.a.get();
        Collider2D* b = p.b.get();
        // Earlier handlers may have switched either side off or already joined them.
        if (!usable(a) || !usable(b) || a->isTouching(*b)) continue;
        // Both sides are recorded before notify(), which checks that the contact still stands
        // before telling b's object.
        a->contacts_.push_back({p.b, step_});
        b->contacts_.push_back({p.a, step_});
        Collider2D::notify(*a, *b, true);
    }
}

Collider2D* Physics2D::overlapPoint(const Scene& scene, Vec2 point, uint32_t layerMask) const {
    Collider2D* found = nullptr;
    forEachCollider(scene, [&](Collider2D& c) {
        // The first match in scene order wins; later colliders are still visited but no longer
        // tested.
        if (!found && inMask(layerMask, c.object().layer()) && c.overlapPoint(point)) found = &c;
    });
    return found;
}

std::vector<Collider2D*> Physics2D::overlapCircleAll(const Scene& scene, Vec2 center, float radius,
                                                     uint32_t layerMask) const {
    std::vector<Collider2D*> out;
    ConvexShape2D probe = ConvexShape2D::circle(center, radius);
    forEachCollider(scene, [&](Collider2D& c) {
        if (inMask(layerMask, c.object().layer()) && c.worldShape().separation(probe) <= 0) out.push_back(&c);
    });
    return out;
}

} // namespace wn
