// The kept window geometry: the four numbers a window had, or nothing when the
// file cannot have come from a window.
#include "engine/app/WindowGeometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using wn::WindowGeometry;

TEST(WindowGeometry, ReadsWhatAWindowCanHave) {
    struct Case {
        const char* text;
        std::optional<WindowGeometry> want;
    };
    const Case cases[] = {
        {"100 200 540 960\n", WindowGeometry{100, 200, 540, 960}},
        // A window on a monitor left of or above the first one.
        {"-1920 -40 1080 1920\n", WindowGeometry{-1920, -40, 1080, 1920}},
        {"0 0 64 16384", WindowGeometry{0, 0, 64, 16384}},
        {"  5\t6\n700 800 and the rest", WindowGeometry{5, 6, 700, 800}},
        {"0 0 63 960\n", std::nullopt},
        {"0 0 540 16385\n", std::nullopt},
        {"0 0 -540 960\n", std::nullopt},
        {"0 0 540\n", std::nullopt},
        {"", std::nullopt},
        {"x 0 540 960\n", std::nullopt},
        // A number no int holds is no window.
        {"99999999999 0 540 960\n", std::nullopt},
        {"0 0 540 99999999999999999999\n", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowGeometry::parse(c.text), c.want) << '"' << c.text << '"';
}

TEST(WindowGeometry, WrittenLineReadsBack) {
    const WindowGeometry g{-300, 25, 720, 1280};
    EXPECT_EQ(g.format(), "-300 25 720 1280\n");
    EXPECT_EQ(WindowGeometry::parse(g.format()), g);
}
