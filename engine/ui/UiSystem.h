#pragma once
// The UI's frame phases, called by the app: the event system (processPointer,
// after input), the layout phase (layout, after late update) and drawing
// (draw, after the world). Root canvases are found in both live scenes and
// handled in ascending sortingOrder; within a canvas, tree order is draw order
// and the reverse of it is the order in which the pointer finds targets.
// Particle systems and CanvasDrawables under a canvas draw in that same order.
#include "engine/math/Math.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/UiLayout.h"

#include <vector>

namespace wn {

class Canvas;
class Input;
class Renderer;
class SceneManager;
class SceneObject;

class UiSystem {
  public:
    UiSystem() = default;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Fits every root canvas to the screen, then resolves layout groups and fitters.
    void layout(SceneManager& scenes);
    // Draws every active root canvas by sortingOrder.
    void draw(SceneManager& scenes, Renderer& renderer);
    // Turns this frame's primary-pointer input into UI events; also makes Input's
    // pointer-over-UI test answer from these canvases.
    void processPointer(SceneManager& scenes, Input& input);

    // Lays out the tree of obj's root canvas now, for code that needs this
    // frame's sizes before the layout phase (scroll positions, snapping a list).
    void ensureLayout(SceneObject& obj);

    // The topmost raycast target under a screen point (pixels, y up), or null.
    SceneObject* objectAt(SceneManager& scenes, Vec2 screen);
    SceneObject* objectAt(Vec2 screen);
    bool isOverUi(SceneManager& scenes, Vec2 screen) { return objectAt(scenes, screen) != nullptr; }

    // The centre of a UI object's rectangle in screen pixels (y up); false when it
    // is not under a canvas.
    bool objectScreenCenter(SceneObject& obj, Vec2& out) const;
    // A point of obj's canvas space in screen pixels, and back.
    static Vec2 worldToScreen(const SceneObject& obj, Vec3 canvasPoint);
    static Vec2 screenToCanvas(const SceneObject& obj, Vec2 screen);
    static Canvas* rootCanvasOf(const SceneObject& obj);

    // Active root canvases in draw order.
    std::vector<Canvas*> rootCanvases(SceneManager& scenes) const;

    PointerDispatcher& pointer() { return pointer_; }

  private:
    SceneManager* scenes_ = nullptr;
    Input* hookedInput_ = nullptr;
    UiLayout layout_;
    PointerDispatcher pointer_;
    Vec2 screen_{1080, 1920};
};

} // namespace wn
