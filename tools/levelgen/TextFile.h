#pragma once
// Whole-file writes that never leave a half-written file behind.
#include <filesystem>
#include <string_view>

namespace wn::levelgen {

class TextFile {
  public:
    // Writes text to a temporary name beside file, then renames it into
    // place. Logs and returns false on any failure.
    static bool write(const std::filesystem::path& file, std::string_view text);
};

} // namespace wn::levelgen
