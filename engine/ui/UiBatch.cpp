/*
 * Turns element geometry into renderer pixels and merges it into one vertex and index buffer until
 * something forces a flush. beginElement() sets the scale, rotation and offset that toFrame(),
 * visible() and add() then use, so it comes first for an element. A new texture, a full buffer, a
 * changed clip or finish() sends out what was collected, in the order it was added.
 */
#include "engine/ui/UiBatch.h"

#include "engine/render/Renderer.h"
#include "engine/ui/FillClipper.h"

namespace wn {

namespace {
// A batch is flushed before it grows past this, so one huge screen does not
// keep a huge buffer around.
constexpr size_t kMaxBatchVertices = 16384;

bool overlaps(Rect a, Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
} // namespace

UiBatch::UiBatch(Renderer& renderer) : renderer_(renderer) {}

UiBatch::~UiBatch() {
    finish();
}

bool UiBatch::beginElement(const Mat4& w, float s) {
    // Canvas (y up) to renderer pixels (y down): px = s * x, py = H - s * y.
    const float h = float(renderer_.height());
    const float m00 = s * w.at(0, 0), m01 = s * w.at(0, 1);
    const float m10 = -s * w.at(1, 0), m11 = -s * w.at(1, 1);
    t_ = {s * w.at(0, 3), h - s * w.at(1, 3)};
    sx_ = std::sqrt(m00 * m00 + m10 * m10);
    sy_ = std::sqrt(m01 * m01 + m11 * m11);
    // The scales are divided by below, so near-zero ones stop here. The offset and scales are
    // already overwritten, so after false nothing may be added for this element.
    if (sx_ < 1e-6f || sy_ < 1e-6f) return false;
    // A = M * diag(1 / sx, -1 / sy): the frame is the local space scaled to
    // pixels with y flipped, so A holds only the rotation (or a mirror).
    a_[0] = m00 / sx_;
    a_[1] = m10 / sx_;
    a_[2] = -m01 / sy_;
    a_[3] = -m11 / sy_;
    return true;
}

// The flip turns the rectangle's top edge, y + h, into the smallest frame y. At scale 2, {-50,
// -20, 100, 40} becomes {-100, -40, 200, 80}.
Rect UiBatch::toFrame(Rect local) const {
    return {local.x * sx_, -(local.y + local.h) * sy_, local.w * sx_, local.h * sy_};
}

Vec2 UiBatch::snapToPixel(Vec2 q) const {
    if (a_[0] != 1 || a_[1] != 0 || a_[2] != 0 || a_[3] != 1) return q;
    // Rounds in renderer pixels, then takes the offset off again: q.x = 3.2 with t_.x = 10.5 gives
    // 14 - 10.5 = 3.5.
    return Vec2{std::round(q.x + t_.x), std::round(q.y + t_.y)} - t_;
}

Rect UiBatch::pixelBounds(Rect f) const {
    Vec2 c[4] = {frameToPixels({f.x, f.y}), frameToPixels({f.x + f.w, f.y}),
                 frameToPixels({f.x + f.w, f.y + f.h}), frameToPixels({f.x, f.y + f.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UiBatch::visible(Rect frame) const {
    // A little slack for feathered rims and shadows hanging past the rectangle.
    Rect b = pixelBounds(frame);
    b = {b.x - 2, b.y - 2, b.w + 4, b.h + 4};
    Rect screen{0, 0, float(renderer_.width()), float(renderer_.height())};
    if (!overlaps(b, screen)) return false;
    return !clip_ || overlaps(b, *clip_);
}

void UiBatch::add(const ShapeBuilder& shapes, const Texture* texture) {
    add(shapes.vertices(), shapes.indices(), texture);
}

void UiBatch::add(std::span<const Vertex> vs, std::span<const int> is, const Texture* texture) {
    if (vs.empty()) return;
    // A draw call takes one texture, so a new one flushes first. So does size: 16000 vertices held
    // plus 500 new ones pass 16384. Geometry above the limit on its own still goes in whole, into
    // the emptied buffer.
    if (texture != texture_ || vertices_.size() + vs.size() > kMaxBatchVertices) {
        flush();
        texture_ = texture;
    }
    // Incoming indices count from 0 within their own geometry; base shifts them past the vertices
    // already held.
    const int base = int(vertices_.size());
    for (const Vertex& v : vs)
        vertices_.push_back({frameToPixels(v.position), v.color, v.uv});
    // Without indices, each three vertices in a row form a triangle; 7 vertices give two, and the
    // last one is in none.
    if (is.empty()) {
        for (size_t i = 0; i + 2 < vs.size(); i += 3)
            for (int k = 0; k < 3; ++k)
                indices_.push_back(base + int(i) + k);
    } else {
        for (int i : is)
            indices_.push_back(base + i);
    }
}

void UiBatch::add(const ShapeBuilder& shapes, const Texture* texture, const ImageFill* fill, Rect fillRect) {
    add(shapes.vertices(), shapes.indices(), texture, fill, fillRect);
}

void UiBatch::add(std::span<const Vertex> vs, std::span<const int> is, const Texture* texture,
                  const ImageFill* fill, Rect fillRect) {
    if (!fill || fill->amount >= 1) {
        add(vs, is, texture);
        return;
    }
    clippedVertices_.clear();
    clippedIndices_.clear();
    FillClipper::apply(*fill, fillRect, vs, is, clippedVertices_, clippedIndices_);
    add(clippedVertices_, clippedIndices_, texture);
}

void UiBatch::flush() {
    if (!indices_.empty()) renderer_.drawTriangles(vertices_, indices_, texture_);
    vertices_.clear();
    indices_.clear();
}

void UiBatch::setClip(std::optional<Rect> clip) {
    if (clip == clip_) return;
    // What is held was added under the old clip, so it goes out before the clip changes.
    flush();
    if (clipPushed_) renderer_.popClip();
    clipPushed_ = false;
    clip_ = clip;
    if (clip_) {
        renderer_.pushClip(*clip_);
        clipPushed_ = true;
    }
}

// Can run twice, as when the destructor follows an explicit finish(): the second call finds no
// indices and no pushed clip.
void UiBatch::finish() {
    flush();
    if (clipPushed_) renderer_.popClip();
    clipPushed_ = false;
    clip_.reset();
    texture_ = nullptr;
}

} // namespace wn
