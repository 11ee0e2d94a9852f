/*
 * Converts the window's position and size to and from one line of text; parse bounds width and
 * height by minSide and maxSide, inclusive, but takes any position that fits an int.
 */
#include "engine/app/WindowGeometry.h"

#include <sstream>

namespace wn {

std::optional<WindowGeometry> WindowGeometry::parse(std::string_view text) {
    std::istringstream in{std::string(text)};
    WindowGeometry g;
    if (!(in >> g.x >> g.y >> g.width >> g.height)) return std::nullopt;
    if (g.width < minSide || g.height < minSide || g.width > maxSide || g.height > maxSide)
        return std::nullopt;
    return g;
}

std::string WindowGeometry::format() const {
    return std::to_string(x) + ' ' + std::to_string(y) + ' ' + std::to_string(width) + ' ' +
           std::to_string(height) + '\n';
}

} // namespace wn
