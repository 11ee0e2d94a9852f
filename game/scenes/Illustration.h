#pragma once
// A small vector painter for the home screen's pictures (the location cards
// and the opening story's pages): shapes in a 0..1 square (x right, y down)
// filled back to front onto a sky gradient, with 2 x 2 samples a pixel for
// soft edges. Painted once into a generated texture and drawn as an image.
#include "engine/math/Math.h"
#include "engine/render/PixelImage.h"

#include <string>
#include <vector>

class Illustration {
  public:
    Illustration(wn::Color skyTop, wn::Color skyBottom) : skyTop_(skyTop), skyBottom_(skyBottom) {}

    Illustration& poly(std::vector<wn::Vec2> points, wn::Color c);
    Illustration& rect(float x, float y, float w, float h, wn::Color c);
    // A rectangle with rounded corners (radius in the same units).
    Illustration& rounded(float x, float y, float w, float h, float r, wn::Color c);
    Illustration& ellipse(float cx, float cy, float rx, float ry, wn::Color c);
    Illustration& circle(float cx, float cy, float r, wn::Color c) { return ellipse(cx, cy, r, r, c); }
    // A straight stroke of the given width.
    Illustration& line(wn::Vec2 a, wn::Vec2 b, float width, wn::Color c);

    // Rasterises at w x h pixels (coordinates stretch with the picture's shape).
    wn::PixelImage paint(int w, int h) const;
    // The disk cache's key for paint(w, h): the size, the painter's revision and
    // a hash of the sky and every shape, so a changed drawing is painted afresh.
    std::string recipe(const std::string& name, int w, int h) const;

  private:
    struct Shape {
        enum Kind { Poly, Ellipse, Rounded, Line } kind;
        std::vector<wn::Vec2>
            pts; // poly points; ellipse: centre, radii; rounded: min, max, (r, 0); line: a, b, (w, 0)
        wn::Color color;
        float minX, minY, maxX, maxY;
    };
    bool inside(const Shape& s, wn::Vec2 p) const;
    wn::Color skyTop_, skyBottom_;
    std::vector<Shape> shapes_;
};
