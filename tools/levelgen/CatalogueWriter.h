#pragma once
// Writes a catalogue in the game's XML form: root <xml>, one <category name>
// per pack, <world title maxletters> and <level bonus> children, comma lists
// without spaces. Nothing but elements stands between worlds and levels, since
// the reader counts every child node.
#include "tools/levelgen/Catalogue.h"

#include <filesystem>
#include <string>

namespace wn::levelgen {

class CatalogueWriter {
  public:
    static std::string toXml(const Catalogue& catalogue);
    // Writes to a temporary name beside file and renames it into place.
    static bool write(const Catalogue& catalogue, const std::filesystem::path& file);
};

} // namespace wn::levelgen
