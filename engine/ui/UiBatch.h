#pragma once
// Collects the triangles of the UI elements of one draw pass and hands them to
// the renderer in as few calls as the textures and clips allow.
//
// Each element is built in its own "frame": its local rectangle scaled to
// pixels (so the renderer's 1px feathering and pixel-sized borders stay crisp)
// with y pointing down, then mapped by the rest of the element's world matrix
// (rotation, mirroring) into renderer pixels. Rotated and scaled elements
// therefore draw exactly, children included.
#include "engine/math/Math.h"
#include "engine/render/ImageFill.h"
#include "engine/render/ShapeBuilder.h"
#include "engine/render/Vertex.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace wn {

class Renderer;
class Texture;

class UiBatch {
  public:
    explicit UiBatch(Renderer& renderer);
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    // world: element local (canvas units, y up) to canvas space; canvasScale:
    // pixels per unit. False when the element is collapsed to nothing.
    bool beginElement(const Mat4& world, float canvasScale);
    // The element's local rectangle in its frame (pixels, y down).
    Rect toFrame(Rect local) const;
    // Frame pixels per local unit along x and y.
    Vec2 frameScale() const { return {sx_, sy_}; }
    // A frame point in renderer pixels.
    Vec2 frameToPixels(Vec2 q) const {
        return {a_[0] * q.x + a_[2] * q.y + t_.x, a_[1] * q.x + a_[3] * q.y + t_.y};
    }
    // Moves a frame point so that it lands on a whole pixel, when the element is
    // neither rotated nor mirrored (text stays sharp); otherwise returns it as is.
    Vec2 snapToPixel(Vec2 q) const;
    // Bounding box in renderer pixels of a frame rectangle.
    Rect pixelBounds(Rect frame) const;
    // Whether a frame rectangle can show at all (inside the screen and the clip).
    bool visible(Rect frame) const;

    // Appends geometry given in the current element's frame.
    void add(const ShapeBuilder& shapes, const Texture* texture);
    void add(std::span<const Vertex> vertices, std::span<const int> indices, const Texture* texture);
    // The same, cut to the part that fill shows of fillRect (frame pixels); no cut without fill.
    void add(const ShapeBuilder& shapes, const Texture* texture, const ImageFill* fill, Rect fillRect);
    void add(std::span<const Vertex> vertices, std::span<const int> indices, const Texture* texture,
             const ImageFill* fill, Rect fillRect);

    // Scratch space for the element being built (cleared by whoever uses it).
    ShapeBuilder& shapes() { return shapes_; }
    std::vector<Vertex>& scratchVertices() { return scratchVertices_; }

    // Pixel clip for what follows (already intersected by the caller); nullopt: none.
    void setClip(std::optional<Rect> pixelClip);
    void flush();
    // Ends the pass: flushes and removes the clip.
    void finish();

    Renderer& renderer() { return renderer_; }

  private:
    Renderer& renderer_;
    float a_[4] = {1, 0, 0, 1}; // frame -> pixels, column-major 2x2
    Vec2 t_;
    float sx_ = 1, sy_ = 1;
    const Texture* texture_ = nullptr;
    bool clipPushed_ = false;
    std::optional<Rect> clip_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    ShapeBuilder shapes_;
    std::vector<Vertex> scratchVertices_, clippedVertices_;
    std::vector<int> clippedIndices_;
};

} // namespace wn
