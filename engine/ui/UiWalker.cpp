/*
 * Recurses through one canvas's object tree and hands each live node to the visitor before its
 * children. Each call starts from a copy of the parent's alpha, raycast blocking and clip, adjusts
 * them from the node's enabled components, and computes the matrix. A mask's clip goes only into
 * the copy passed to the children, so the masking node itself is reported with the clip from
 * above.
 */
#include "engine/ui/UiWalker.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace wn {

namespace {

// Axis-aligned box around the four transformed corners. All four are needed because rotation or
// mirroring can make any of them the extreme; a 100 by 100 rect turned 45 degrees gives a box
// about 141 wide.
Rect worldBounds(const Mat4& world, Rect r) {
    Vec3 c[4] = {world.transformPoint({r.x, r.y, 0}), world.transformPoint({r.x + r.w, r.y, 0}),
                 world.transformPoint({r.x + r.w, r.y + r.h, 0}), world.transformPoint({r.x, r.y + r.h, 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Disjoint rects give zero size, not a negative one: spans 0..10 and 20..30 yield x 20, width
    // 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

void UiWalker::walk(Canvas& root, const Visitor& visit) {
    SceneObject& obj = root.object();
    if (!obj.activeInHierarchy() || obj.isPendingDestroy()) return;
    UiNode top;
    top.canvas = &root;
    // The root's parent space is canvas space itself.
    visitNode(obj, top, nullptr, visit);
}

void UiWalker::visitNode(SceneObject& obj, const UiNode& parent, const PendingViewport* pending,
                         const Visitor& visit) {
    if (!obj.activeInHierarchy() || obj.isPendingDestroy()) return;
    UiNode node;
    node.object = &obj;
    node.canvas = parent.canvas;
    node.clip = parent.clip;
    node.alpha = parent.alpha;
    node.blocksRaycasts = parent.blocksRaycasts;
    node.rect = obj.rectTransform();

    float dip = 1;
    bool clipsChildren = false;
    PendingViewport mine{nullptr, pending};
    for (auto& c : obj.components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        Component* comp = c.get();
        if (auto* g = dynamic_cast<CanvasGroup*>(comp)) {
            // Reset before this group's own values apply: under a parent alpha of 0.5, a group at
            // 0.8 gives 0.4, or 0.8 when it ignores its parents.
            if (g->ignoreParentGroups) {
                node.alpha = 1;
                node.blocksRaycasts = true;
            }
            node.alpha *= clamp01(g->alpha);
            node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
        } else if (auto* s = dynamic_cast<Selectable*>(comp)) {
            dip *= s->visualScale();
        } else if (dynamic_cast<RectMask2D*>(comp) || dynamic_cast<Mask*>(comp)) {
            clipsChildren = true;
        } else if (auto* sr = dynamic_cast<ScrollRect*>(comp); sr && sr->clipToViewport) {
            // A viewport on this same object clips at once; one elsewhere waits in the pending
            // list until the walk reaches it.
            if (RectTransform* vp = sr->viewRect(); vp == node.rect)
                clipsChildren = true;
            else if (vp)
                mine.viewport = vp;
        }
    }
    for (const PendingViewport* p = pending; p && !clipsChildren && node.rect; p = p->next)
        if (p->viewport == node.rect) clipsChildren = true;

    Mat4 local = obj.transform().localMatrix();
    node.world = parent.object ? parent.world * local : local;
    // Multiplied on the right, so the dip scales about the node's own origin and the children
    // inherit it.
    if (dip != 1) node.world = node.world * Mat4::scale({dip, dip, 1});
    if (node.rect) node.localRect = node.rect->rect();

    if (!visit(node)) return;

    UiNode forChildren = node;
    if (clipsChildren && node.rect) {
        Rect b = worldBounds(node.world, node.localRect);
        forChildren.clip = node.clip ? intersect(*node.clip, b) : b;
    }
    // The list links live on the call stack, which holds because the recursion ends before this
    // frame returns.
    const PendingViewport* down = mine.viewport ? &mine : pending;
    const auto& children = obj.children();
    for (size_t i = 0; i < children.size(); ++i)
        visitNode(*children[i], forChildren, down, visit);
}

} // namespace wn
