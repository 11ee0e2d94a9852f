#pragma once
// Turns panels, circles, lines and partly filled pictures into triangles.
// Pure geometry in renderer pixels (y-down); the Renderer hands the result to
// SDL_RenderGeometry. Edges get a 1px feathered rim (opaque inside, clear
// outside), which reads as antialiasing on every back-end, the software one
// included.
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
    // Point k of the rounded outline expanded by offset d (negative shrinks).
    void outline(Rect r, float radius, float d, int segments, std::vector<Vec2>& out) const;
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
