#pragma once
// Turns byte offsets of a loaded file into 1-based line numbers.
#include <cstddef>
#include <string_view>
#include <vector>

namespace wn::contentcheck {

class LineIndex {
  public:
    explicit LineIndex(std::string_view text);
    // Offsets past the end land on the last line; negative ones (unknown) give 0.
    int lineOf(std::ptrdiff_t offset) const;

  private:
    std::vector<std::size_t> newlines_;
};

} // namespace wn::contentcheck
