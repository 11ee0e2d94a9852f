#pragma once
// Walks a canvas's tree in draw order (parents before children, siblings in
// order), carrying what each element inherits: its world matrix (with a
// button's press dip), the alpha and raycast blocking of canvas groups, and
// the clip of masks and scroll-view viewports. Drawing and the pointer use the
// same walk, so what is hidden by a mask cannot be tapped either.
#include "engine/math/Math.h"

#include <functional>
#include <optional>

namespace wn {

class Canvas;
class RectTransform;
class SceneObject;

struct UiNode {
    SceneObject* object = nullptr;
    RectTransform* rect = nullptr; // null for a plain object under a canvas (a particle holder)
    Rect localRect;                // units, relative to the pivot
    Mat4 world;                    // local to canvas space
    float alpha = 1;
    bool blocksRaycasts = true;
    std::optional<Rect> clip; // canvas units, what this node may cover
    Canvas* canvas = nullptr; // the root canvas
};

class UiWalker {
  public:
    // visit returns false to skip the node's children.
    using Visitor = std::function<bool(const UiNode&)>;
    static void walk(Canvas& root, const Visitor& visit);

  private:
    // Viewports of scroll views above, waiting to be met further down.
    struct PendingViewport {
        const RectTransform* viewport;
        const PendingViewport* next;
    };
    static void visitNode(SceneObject& obj, const UiNode& parent, const PendingViewport* pending,
                          const Visitor& visit);
};

} // namespace wn
