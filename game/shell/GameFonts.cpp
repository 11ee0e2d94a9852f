/*
 * Tries to read one byte from each listed font and returns the paths where that fails.
 */
#include "game/shell/GameFonts.h"

#include <fstream>

namespace GameFonts {

std::vector<std::string> missing(const std::filesystem::path& contentDir) {
    std::vector<std::string> out;
    for (const char* name : files) {
        std::filesystem::path p = contentDir / "fonts" / name;
        std::ifstream in(p, std::ios::binary);
        char first = 0;
        // An empty file opens without error; only the read exposes it.
        if (!in || !in.get(first)) out.push_back(p.string());
    }
    return out;
}

} // namespace GameFonts
