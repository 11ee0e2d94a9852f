#pragma once
// The window's size and place as kept between runs in the data folder
// ("window-geometry"): one line "x y width height". A size outside 64 to
// 16384 pixels is no window a player had, so such a file counts as absent.
#include <optional>
#include <string>
#include <string_view>

namespace wn {

struct WindowGeometry {
    static constexpr int minSide = 64;
    static constexpr int maxSide = 16384;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowGeometry&) const = default;

    // The four numbers at the start of `text`; whatever follows them is ignored.
    static std::optional<WindowGeometry> parse(std::string_view text);
    // The file's line, which parse reads back to the same geometry.
    std::string format() const;
};

} // namespace wn
