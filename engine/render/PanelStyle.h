#pragma once
// How a rounded panel looks. Everything the game draws as a "card", tile, button
// or popup background is one of these, so the game ships no painted art.
#include "engine/math/Math.h"

#include <optional>

namespace wn {

struct PanelBorder {
    Color color = Color::white();
    float width = 2; // pixels, drawn inside the panel's edge
};

struct PanelShadow {
    Vec2 offset{0, 6}; // pixels, y-down
    float blur = 12;   // width of the soft edge in pixels
    Color color{0, 0, 0, 0.25f};
};

struct PanelStyle {
    Rect rect;                       // pixels, y-down: x, y is the top-left corner
    float cornerRadius = 0;          // clamped to half the shorter side
    Color fill = Color::white();     // the top colour when bottomFill is set
    std::optional<Color> bottomFill; // vertical gradient from fill (top) to this (bottom)
    std::optional<PanelBorder> border;
    std::optional<PanelShadow> shadow;
};

} // namespace wn
