#pragma once
// Turns panels, circles, lines and partly filled pictures into triangles.
// Pure geometry in renderer pixels (y-down); the Renderer hands the result to
// SDL_RenderGeometry. Edges get a 1px feathered rim (opaque inside, clear
// outside), which reads as antialiasing on every back-end, the software one
// included.
//
// Triangle order: SDL's software back-end takes two triangles in a row that
// share two indices and one colour for the halves of an upright rectangle and
// fills that rectangle instead. It also does so for pairs that merely look like
// half a rectangle once their corners land on whole pixels (thin, turned or
// small pieces), and then the first triangle is lost and a box drawn instead; and
// its rectangle fill is slower than the two triangles. So no two triangles in a
// row here share two indices: rectangles give each half its own vertices, fans
// and rings are ordered so that neighbours in the list share at most one.
#include "engine/math/Math.h"
#include "engine/render/ImageFill.h"
#include "engine/render/PanelStyle.h"
#include "engine/render/Quad.h"
#include "engine/render/Vertex.h"

#include <span>
#include <vector>

namespace wn {

class ShapeBuilder {
  public:
    // Width of the soft rim, in pixels, centred on the true edge.
    static constexpr float kFeather = 1.0f;

    void clear();
    bool empty() const { return indices_.empty(); }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    // Shadow, fill (flat or vertical gradient) and border, back to front.
    void panel(const PanelStyle& style);
    // Points in order; colours holds one colour for the whole line or one per point.
    // Joins and caps are round; a single point becomes a dot.
    void polyline(std::span<const Vec2> points, float width, std::span<const Color> colours);
    // The whole picture: uvRect is the source in 0..1 of the texture.
    void quad(const Quad& dst, Rect uvRect, Color tint);
    // The part of the picture that fill selects.
    void filledQuad(const Quad& dst, Rect uvRect, const ImageFill& fill, Color tint);

    // Corner segments used for a radius; more for big corners so arcs stay smooth.
    static int cornerSegments(float radius);

  private:
    struct Gradient {
        Color top, bottom;
        float y0, h;
        Color at(float y) const;
    };
    // The rounded outline expanded by offset d (negative shrinks): corner centres
    // and the radius left at that offset. Fills and rings that meet at the same
    // offset take their points from here, so they share every vertex exactly.
    struct Outline {
        float l, t, r, b; // corner centres: x of the left/right ones, y of the top/bottom ones
        float radius;
        float left() const { return l - radius; }
        float right() const { return r + radius; }
        float top() const { return t - radius; }
        float bottom() const { return b + radius; }
    };
    static Outline outlineAt(Rect r, float radius, float d);
    // Point k (0..segments) of corner c (top-left first, clockwise on screen).
    static Vec2 cornerPoint(const Outline& o, int c, int k, int segments);
    void outline(const Outline& o, int segments, std::vector<Vec2>& out) const;
    void roundedFill(Rect r, float radius, float d, int segments, const Gradient& g, float alpha);
    void roundedRing(Rect r, float radius, float d0, float d1, int segments, const Gradient& g, float alpha0,
                     float alpha1);
    void arc(Vec2 centre, float angle0, float sweep, float core, float outer, Color c);
    int add(Vec2 p, Color c, Vec2 uv = {});
    void tri(int a, int b, int c);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> scratchA_, scratchB_;
};

} // namespace wn
