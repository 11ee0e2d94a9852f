/*
 * Flattens a catalogue into one list of level pointers and builds a text from it: the totals, the
 * spread of extras, averages over stretches of levels, then a table of the first levels. The list
 * keeps the order of packs, worlds and levels, so a position in it is the level's number less one.
 * The pointers refer into the catalogue passed in and are used only during the call.
 */
#include "tools/levelgen/CatalogueReport.h"

#include <algorithm>
#include <vector>

namespace wn::levelgen {

namespace {

std::string join(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words)
        out += (out.empty() ? "" : ",") + w;
    return out;
}

} // namespace

std::string CatalogueReport::describe(const Catalogue& catalogue, int firstLevelsListed) {
    std::vector<const Level*> levels;
    int worlds = 0;
    for (const Pack& p : catalogue.packs)
        for (const World& w : p.worlds) {
            ++worlds;
            for (const Level& l : w.levels)
                levels.push_back(&l);
        }
    std::string out = catalogue.name + ": " + std::to_string(levels.size()) + " levels, " +
                      std::to_string(catalogue.packs.size()) + " packs, " + std::to_string(worlds) +
                      " worlds\n";
    // The code below takes front() and back() of the extras, which need at least one level.
    if (levels.empty()) return out;

    int bonus = 0;
    std::vector<std::size_t> extras;
    for (const Level* l : levels) {
        bonus += l->bonus ? 1 : 0;
        extras.push_back(l->additionalWords.size());
    }
    std::sort(extras.begin(), extras.end());
    out += "bonus levels: " + std::to_string(bonus) + "\n";
    // The element at size / 2 serves as the median, so an even count takes the upper of the two
    // middle values: of 2, 4, 6, 8 it reports 6.
    out += "extras per level: min " + std::to_string(extras.front()) + ", median " +
           std::to_string(extras[extras.size() / 2]) + ", max " + std::to_string(extras.back()) + "\n";

    // Averages over a stretch of 100 levels show the ramp better than single levels.
    auto stretch = [&](std::size_t from, const char* label) {
        const std::size_t to = std::min(levels.size(), from + 100);
        double letters = 0, words = 0;
        int minL = 99, maxL = 0, minW = 99, maxW = 0;
        for (std::size_t i = from; i < to; ++i) {
            const int l = levels[i]->offeredCount();
            const int w = static_cast<int>(levels[i]->words.size());
            letters += l;
            words += w;
            minL = std::min(minL, l), maxL = std::max(maxL, l), minW = std::min(minW, w),
            maxW = std::max(maxW, w);
        }
        const double n = static_cast<double>(to - from);
        char line[200];
        // Positions are printed from 1, so a stretch of 100 levels from position 0 reads as 1-100.
        std::snprintf(line, sizeof line, "%s (levels %zu-%zu): letters %.1f (%d-%d), targets %.1f (%d-%d)\n",
                      label, from + 1, to, letters / n, minL, maxL, words / n, minW, maxW);
        out += line;
    };
    stretch(0, "start");
    stretch(levels.size() / 2 - 50, "middle");
    stretch(levels.size() - 100, "end");

    out += "level | letters | extra letters | targets | solved\n";
    // A limit beyond the catalogue's size lists every level, and zero or less lists none.
    for (int i = 0; i < firstLevelsListed && i < static_cast<int>(levels.size()); ++i) {
        const Level& l = *levels[static_cast<std::size_t>(i)];
        out += std::to_string(i + 1) + (l.bonus ? " (bonus)" : "") + " | " + l.letters + " | " +
               l.additionalLetters + " | " + join(l.words) + " | " + join(l.solvedWords) + "\n";
    }
    return out;
}

} // namespace wn::levelgen
