/*
 * Reads the two JSON sound tables into one process-wide list, which load must fill before all or
 * find can return anything. A load builds a separate list and installs it only when both tables
 * pass, so a failed one leaves the earlier list in place.
 */
#include "tools/sfxgen/SoundCatalog.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace sfx {

namespace {
std::vector<SoundEntry>& entries() {
    static std::vector<SoundEntry> list;
    return list;
}
} // namespace

bool SoundCatalog::load(const std::string& dir, std::string& error) {
    std::vector<SoundEntry> list;
    // Music comes first because ids follow this order: after five music entries, the first effect
    // gets id 5.
    for (bool music : {true, false}) {
        const std::filesystem::path path = std::filesystem::path(dir) / (music ? "music.json" : "sfx.json");
        std::ifstream in(path, std::ios::binary);
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
        if (!in.is_open() || j.is_discarded() || !j.is_object() || !j.contains("AllSounds") ||
            !j["AllSounds"].is_array()) {
            error = path.string() + ": not a sound table ({\"AllSounds\": [...]})";
            return false;
        }
        // Counts within one table for the error message, unlike the id, which runs across both.
        int n = 0;
        for (const nlohmann::json& e : j["AllSounds"]) {
            // "voulme" is the field's name in the sound table format.
            if (!e.is_object() || !e.value("sName", nlohmann::json()).is_string() ||
                !e.value("clip", nlohmann::json()).is_string() ||
                !e.value("voulme", nlohmann::json()).is_number()) {
                error = path.string() + ": entry " + std::to_string(n) + " needs sName, clip and voulme";
                return false;
            }
            list.push_back({int(list.size()), e["sName"].get<std::string>(), e["clip"].get<std::string>(),
                            music, e["voulme"].get<double>()});
            ++n;
        }
    }
    entries() = std::move(list);
    return true;
}

const std::vector<SoundEntry>& SoundCatalog::all() {
    return entries();
}

// Returns the first match, or null if there is none. The pointer holds only until the next
// successful load.
const SoundEntry* SoundCatalog::find(std::string_view name) {
    for (const SoundEntry& e : all())
        if (e.name == name) return &e;
    return nullptr;
}

} // namespace sfx
