#include "game/shell/ContentFolder.h"

#include "engine/platform/Platform.h"
#include "engine/res/Resources.h"

namespace fs = std::filesystem;

const std::vector<std::string>& ContentFolder::requiredParts() {
    // Read before the first frame: the settings, both catalogues, the sound
    // tables and the fonts (the secondary catalogue may come late, in the browser).
    static const std::vector<std::string> parts = {"settings.json",           "levels/WordSearch.xml",
                                                   "levels/WordSearch 2.xml", "sounds/sfx.json",
                                                   "sounds/music.json",       "fonts/Quicksand-Regular.ttf"};
    return parts;
}

std::string ContentFolder::missingPart(const fs::path& dir) {
    std::error_code ec;
    // A part the folder lists as late (wn::Resources) arrives while the game runs.
    const wn::Resources listed(dir);
    for (const std::string& part : requiredParts())
        if (!fs::exists(dir / part, ec) && !listed.isLate(part)) return part;
    return {};
}

std::optional<fs::path> ContentFolder::locate(const std::optional<fs::path>& override, std::string& error) {
    std::error_code ec;
    // A folder given explicitly is judged alone: if it fails, the candidates are not tried.
    if (override) {
        if (!fs::is_directory(*override, ec)) {
            error = "The content folder " + override->string() + " does not exist.";
            return std::nullopt;
        }
        if (std::string missing = missingPart(*override); !missing.empty()) {
            error = "The content folder " + override->string() + " has no " + missing + ".";
            return std::nullopt;
        }
        return fs::absolute(*override, ec);
    }
    std::string looked;
    for (const fs::path& candidate : wn::Platform::contentCandidates("wordnest")) {
        if (missingPart(candidate).empty()) return candidate;
        // Each rejected candidate is collected for the message, so two failures read as "A, B".
        looked += (looked.empty() ? "" : ", ") + candidate.string();
    }
    error = "No game content was found (looked in " + looked + "); pass --content DIR.";
    return std::nullopt;
}
