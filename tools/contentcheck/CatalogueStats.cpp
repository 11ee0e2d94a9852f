/*
 * Prints how big a catalogue is and how its levels change from start to end. addLevel appends one
 * entry to each of three vectors, so they stay equal in length, and print relies on that when it
 * tests just one of them for emptiness. meanOfTenth needs at least one value, which that early
 * return ensures.
 */
#include "tools/contentcheck/CatalogueStats.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace wn::contentcheck {
namespace {

// Mean over the tenth of the levels starting at `from` (at least one level).
std::string meanOfTenth(const std::vector<int>& values, std::size_t from) {
    std::size_t span = std::max<std::size_t>(1, values.size() / 10);
    from = std::min(from, values.size() - span);
    double sum = 0;
    for (std::size_t i = from; i < from + span; ++i)
        sum += values[i];
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", sum / static_cast<double>(span));
    return text;
}

std::string ramp(const std::vector<int>& values) {
    std::size_t span = std::max<std::size_t>(1, values.size() / 10);
    // Centres the middle window: 250 levels give a span of 25 and a start of 125 - 12 = 113, so
    // indexes 113 to 137 are averaged.
    std::size_t middle = values.size() / 2 >= span / 2 ? values.size() / 2 - span / 2 : 0;
    return "start " + meanOfTenth(values, 0) + ", middle " + meanOfTenth(values, middle) + ", end " +
           meanOfTenth(values, values.size() - span);
}

std::string plural(int n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

} // namespace

void CatalogueStats::addLevel(int offeredLetters, int targets, int extras, bool bonus) {
    letters_.push_back(offeredLetters);
    targets_.push_back(targets);
    extras_.push_back(extras);
    if (bonus) ++bonus_;
}

void CatalogueStats::print(std::ostream& out, std::string_view file) const {
    out << file << ": " << plural(levels(), "level") << " in " << plural(packs_, "pack") << " and "
        << plural(worlds_, "world") << ", " << plural(bonus_, "bonus level") << "\n";
    if (letters_.empty()) return;
    out << file << ": letters per level: " << ramp(letters_) << "\n";
    out << file << ": targets per level: " << ramp(targets_) << "\n";
    // Sorts a copy, since the members keep level order for ramp. With an even count the upper
    // middle value is the median: 1, 2, 3, 4 gives 3.
    std::vector<int> sorted = extras_;
    std::sort(sorted.begin(), sorted.end());
    out << file << ": extras per level: min " << sorted.front() << ", median " << sorted[sorted.size() / 2]
        << ", max " << sorted.back() << "\n";
}

} // namespace wn::contentcheck
