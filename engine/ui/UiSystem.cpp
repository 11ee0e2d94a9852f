/*
 * Runs layout, drawing and pointer lookup over the root canvases, all taken from the same sorted
 * list. Layout fits each canvas to the screen and resolves its tree; drawing walks that tree and
 * sends graphics through one batch, flushing it wherever something draws straight to the renderer.
 * Hit testing walks the same order and keeps the last match, so what is drawn on top wins. The
 * scene manager last passed in is remembered, and the calls that take none rely on it.
 */
#include "engine/ui/UiSystem.h"

#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LiveElement.h"
#include "engine/ui/LiveLayerStart.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiBatch.h"
#include "engine/ui/UiWalker.h"

#include <algorithm>

namespace wn {

namespace {

// At least 1 by 1, so that fitting a canvas never works with a zero or negative size.
Vec2 screenOf(SceneManager& scenes) {
    const EngineContext& ctx = scenes.persistentScene().context();
    return {float(std::max(1, ctx.screenWidth)), float(std::max(1, ctx.screenHeight))};
}

// From canvas units with y up to pixels with y down, so the clip's upper edge becomes the
// rectangle's y. With height 1920 and scale 2, a clip at y 100 of height 50 starts at 1920 - 150 *
// 2 = 1620 and is 100 pixels high.
std::optional<Rect> clipToPixels(const std::optional<Rect>& clip, float scale, float height) {
    if (!clip) return std::nullopt;
    return Rect{clip->x * scale, height - (clip->y + clip->h) * scale, clip->w * scale, clip->h * scale};
}

} // namespace

std::vector<Canvas*> UiSystem::rootCanvases(SceneManager& scenes) const {
    std::vector<Canvas*> out;
    auto gather = [&](Scene& s) {
        for (Canvas* c : s.findObjectsOfType<Canvas>())
            if (c->object().isUi() && !c->object().isPendingDestroy() && c->isRootCanvas()) out.push_back(c);
    };
    // Ties in sortingOrder put the persistent scene's canvases (overlays that
    // outlive loads) over the active scene's.
    if (Scene* a = scenes.activeScene()) gather(*a);
    gather(scenes.persistentScene());
    // The sort must be stable: equal sortingOrder keeps the gathering order above.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// Climbs all the way up and keeps overwriting the result, so the outermost enabled canvas wins
// over nested ones. Null when there is none.
Canvas* UiSystem::rootCanvasOf(const SceneObject& obj) {
    Canvas* found = nullptr;
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

void UiSystem::layout(SceneManager& scenes) {
    scenes_ = &scenes;
    screen_ = screenOf(scenes);
    for (Canvas* c : rootCanvases(scenes)) {
        c->fitToScreen(int(screen_.x), int(screen_.y));
        layout_.run(c->object());
    }
}

void UiSystem::ensureLayout(SceneObject& obj) {
    Canvas* c = rootCanvasOf(obj);
    if (!c || !c->object().activeInHierarchy()) return;
    // Before any phase has recorded a scene manager, the last known or default screen size is
    // used.
    if (scenes_) screen_ = screenOf(*scenes_);
    c->fitToScreen(int(screen_.x), int(screen_.y));
    layout_.run(c->object());
}

namespace {

// Counts the object itself as well as its ancestors, so a whole subtree below a live element is
// live.
bool insideLiveElement(const SceneObject* obj) {
    for (; obj; obj = obj->parent())
        if (auto* e = obj->getComponent<LiveElement>(); e && e->enabled()) return true;
    return false;
}

} // namespace

void UiSystem::draw(SceneManager& scenes, Renderer& renderer) {
    scenes_ = &scenes;
    const float height = float(renderer.height());
    UiBatch batch(renderer);
    // Shared by all canvases of this draw, so the cached layer is ended at most once.
    bool layerEnded = false;
    for (Canvas* canvas : rootCanvases(scenes)) {
        // A surface of another size than the screen the layout was made for (a
        // screenshot at a set size) gets its own fit first.
        if (canvas->screenSize() != renderer.size()) {
            canvas->fitToScreen(renderer.width(), renderer.height());
            layout_.run(canvas->object());
        }
        const float scale = canvas->scaleFactor();
        // Live elements before the kept layer's end are left out of it and drawn
        // over it as it is laid (only when this canvas does end one).
        bool endsLayerHere = false;
        if (!layerEnded)
            for (LiveLayerStart* l : canvas->object().getComponentsInChildren<LiveLayerStart>())
                endsLayerHere = endsLayerHere || l->enabled();
        auto drawNode = [&](const UiNode& node) {
            batch.setClip(clipToPixels(node.clip, scale, height));
            // Needs a pass of its own before drawing, because the mask may come after the graphic
            // in the component list.
            bool drawSelf = true;
            for (auto& c : node.object->components()) {
                if (c->isDestroyed() || !c->enabled()) continue;
                if (auto* m = dynamic_cast<Mask*>(c.get()); m && !m->showMaskGraphic) drawSelf = false;
            }
            for (auto& c : node.object->components()) {
                if (c->isDestroyed() || !c->enabled()) continue;
                if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                    if (drawSelf && node.rect && batch.beginElement(node.world, scale))
                        g->draw(batch, node.localRect, node.alpha);
                } else if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) {
                    // Particles live in canvas units (their object's world space) and
                    // keep their own colours; they take the clip and the tree order.
                    batch.flush();
                    ps->draw(renderer, [scale, height](Vec2 p) {
                        return ParticleProjection{{p.x * scale, height - p.y * scale}, scale, true};
                    });
                } else if (auto* d = dynamic_cast<CanvasDrawable*>(c.get())) {
                    // Triangles still waiting in the batch belong earlier in tree order, so they
                    // must go out before the drawable uses the renderer itself.
                    batch.flush();
                    CanvasDrawState st{node.world, scale, node.alpha, clipToPixels(node.clip, scale, height)};
                    d->drawOnCanvas(renderer, st);
                }
            }
        };
        // The live elements passed over, in their own places of the tree, up to `end`.
        auto drawLiveElements = [&](const SceneObject* end) {
            bool passed = false;
            UiWalker::walk(*canvas, [&](const UiNode& n) {
                // Stays true from the end object on, which turns away the rest of the walk. With a
                // null end nothing matches and the whole tree is covered. Nodes that are not live
                // still return true, since live ones may sit below them.
                passed = passed || n.object == end;
                if (passed || n.alpha <= 0) return false;
                if (insideLiveElement(n.object)) drawNode(n);
                return true;
            });
            batch.finish();
        };
        UiWalker::walk(*canvas, [&](const UiNode& node) {
            if (endsLayerHere && !layerEnded) {
                if (auto* live = node.object->getComponent<LiveLayerStart>(); live && live->enabled()) {
                    // Pending triangles belong to the layer, so they are flushed before it ends.
                    // The skipped live elements follow, and only then is this node itself drawn,
                    // keeping it above them.
                    batch.finish();
                    renderer.endCachedLayer();
                    layerEnded = true;
                    drawLiveElements(node.object);
                } else if (auto* e = node.object->getComponent<LiveElement>(); e && e->enabled()) {
                    // Leaves out the live element's whole subtree; drawLiveElements() picks it up
                    // later.
                    return false;
                }
            }
            if (node.alpha <= 0) return false; // nothing below can show
            drawNode(node);
            return true;
        });
        batch.finish();
        // The layer's end was under something invisible: the live elements still show.
        if (endsLayerHere && !layerEnded) drawLiveElements(nullptr);
    }
}

SceneObject* UiSystem::objectAt(Vec2 screen) {
    // Null until some phase has recorded a scene manager.
    return scenes_ ? objectAt(*scenes_, screen) : nullptr;
}

SceneObject* UiSystem::objectAt(SceneManager& scenes, Vec2 screen) {
    scenes_ = &scenes;
    SceneObject* hit = nullptr;
    for (Canvas* canvas : rootCanvases(scenes)) {
        const Vec2 p = canvas->screenToCanvas(screen);
        UiWalker::walk(*canvas, [&](const UiNode& node) {
            // Prunes the subtree too, so children of such a node cannot be hit.
            if (!node.blocksRaycasts) return false;
            // Only this node is passed over: children are still tried, as they may reach outside
            // its rectangle. The clip is compared in canvas units, while hitTest() below wants the
            // point in the element's own space.
            if (!node.rect || (node.clip && !node.clip->contains(p))) return true;
            for (auto& c : node.object->components()) {
                if (c->isDestroyed() || !c->enabled()) continue;
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || !g->raycastTarget) continue;
                Vec3 local = node.world.inverse().transformPoint({p.x, p.y, 0});
                if (g->hitTest(local.xy(), node.localRect)) {
                    hit = node.object; // later in draw order is on top
                    break;
                }
            }
            return true;
        });
    }
    return hit;
}

void UiSystem::processPointer(SceneManager& scenes, Input& input) {
    scenes_ = &scenes;
    // Installed once per Input. The test reads scenes_ when it is called, so it follows the latest
    // scene manager; it also captures this object, which must therefore outlive its use.
    if (hookedInput_ != &input) {
        hookedInput_ = &input;
        input.setPointerOverUiTest([this](Vec2 p) { return scenes_ && objectAt(*scenes_, p) != nullptr; });
    }
    pointer_.process(*this, scenes, input);
}

bool UiSystem::objectScreenCenter(SceneObject& obj, Vec2& out) const {
    RectTransform* rt = obj.rectTransform();
    Canvas* c = rootCanvasOf(obj);
    // On failure out is left untouched.
    if (!rt || !c) return false;
    Vec3 centre = rt->transformPoint(Vec3(rt->rect().center()));
    out = c->canvasToScreen(centre.xy());
    return true;
}

Vec2 UiSystem::worldToScreen(const SceneObject& obj, Vec3 p) {
    Canvas* c = rootCanvasOf(obj);
    // Without a canvas the point passes through unchanged, with z dropped.
    return c ? c->canvasToScreen(p.xy()) : p.xy();
}

Vec2 UiSystem::screenToCanvas(const SceneObject& obj, Vec2 screen) {
    Canvas* c = rootCanvasOf(obj);
    return c ? c->screenToCanvas(screen) : screen;
}

} // namespace wn
