// The window's size and place are read back from the data folder at start
// ("window-geometry"), a file anything may have touched. Whatever it holds,
// a geometry that comes out is one a window can have, and writing it gives
// a line that reads back to the same geometry.
#include "engine/app/WindowGeometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<wn::WindowGeometry> g = wn::WindowGeometry::parse(text);
    if (!g) return 0;
    using G = wn::WindowGeometry;
    if (g->width < G::minSide || g->width > G::maxSide || g->height < G::minSide || g->height > G::maxSide)
        __builtin_trap();
    const std::string line = g->format();
    if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1) __builtin_trap();
    const std::optional<wn::WindowGeometry> again = G::parse(line);
    if (!again || *again != *g) __builtin_trap();
    // What follows the four numbers does not change them.
    if (G::parse(line + std::string(text)) != g) __builtin_trap();
    return 0;
}
