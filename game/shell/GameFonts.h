#pragma once
// The font files the game draws its text with. Without one of them every
// text set in it would be drawn blank, so a missing file is a broken install
// that the game names at start instead of running.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace GameFonts {

// Under <content>/fonts; the names the screens ask for are these without the
// extension (Text's default face is Quicksand-Bold).
inline constexpr std::array<const char*, 3> files = {"Quicksand-Bold.ttf", "Quicksand-Medium.ttf",
                                                     "lobster.otf"};

// The paths of the files above that are missing, empty or unreadable.
std::vector<std::string> missing(const std::filesystem::path& contentDir);

} // namespace GameFonts
