#pragma once
// A plain-text summary of a catalogue for whoever tunes the ramp: sizes, the
// letters and words at the start, middle and end, bonus levels, extras.
#include "tools/levelgen/Catalogue.h"

#include <string>

namespace wn::levelgen {

class CatalogueReport {
  public:
    static std::string describe(const Catalogue& catalogue, int firstLevelsListed);
};

} // namespace wn::levelgen
