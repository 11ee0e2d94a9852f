/*
 * Records the offset of each newline once, then answers lookups by binary search.
 */
#include "tools/contentcheck/LineIndex.h"

#include <algorithm>

namespace wn::contentcheck {

LineIndex::LineIndex(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') newlines_.push_back(i);
}

int LineIndex::lineOf(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    auto before = std::lower_bound(newlines_.begin(), newlines_.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(before - newlines_.begin()) + 1;
}

} // namespace wn::contentcheck
