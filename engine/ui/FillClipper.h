#pragma once
// Cuts already built geometry down to the part a fill amount shows: a bar that
// grows from one edge, or a sweep around the centre. Working on triangles (not
// on a picture's rectangle) lets rounded panels, circles and rotated pictures
// fill the same way.
#include "engine/math/Math.h"
#include "engine/render/ImageFill.h"
#include "engine/render/Vertex.h"

#include <span>
#include <vector>

namespace wn {

class FillClipper {
  public:
    // rect and the vertices are in the same y-down frame. Appends the visible part
    // of the triangles to out / outIndices (indices relative to out's start).
    static void apply(const ImageFill& fill, Rect rect, std::span<const Vertex> vertices,
                      std::span<const int> indices, std::vector<Vertex>& out, std::vector<int>& outIndices);

  private:
    struct HalfPlane {
        Vec2 n;
        float k; // keeps n . p + k >= 0
    };
    static void clipTriangle(const Vertex tri[3], std::span<const HalfPlane> planes, std::vector<Vertex>& out,
                             std::vector<int>& outIndices);
};

} // namespace wn
