/*
 * Turns a JSON sound table into a list of sound entries, logging faults and carrying on with what
 * is usable. load finds the table and hands its text to parse, which checks the document, then
 * each entry, then the fields it reads. An accepted clip name is stored as a path even when the
 * clip is not loaded yet, and loadArrived later works from those paths to fill in the missing
 * clips.
 */
#include "game/shell/SoundsData.h"

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"
#include "engine/res/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

// The result points into AllSounds and must not outlive it; null means no entry has that name.
const SoundsInfo* SoundsData::find(SoundsNames::Sound name) const {
    for (const SoundsInfo& s : AllSounds)
        if (s.sName == name) return &s;
    return nullptr;
}

SoundsData SoundsData::parse(const std::string& text, const std::string& soundsDir, wn::AudioSystem* audio,
                             const std::string& file, const wn::Resources* resources) {
    SoundsData data;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // which the next test catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("AllSounds") ||
        !doc["AllSounds"].is_array()) {
        wn::log::error(file + ": not a sound table (expected {\"AllSounds\": [...]})" +
                       (text.empty() ? "; the file is empty" : ""));
        return data;
    }
    if (doc["AllSounds"].empty()) {
        wn::log::error(file + ": the sound table has no entries; every sound of it is silent");
        return data;
    }
    int index = 0;
    // Lookups take the first entry of a name, so a later one could never
    // play: said once with both entries, and not loaded.
    std::map<SoundsNames::Sound, int> firstEntry;
    for (const auto& e : doc["AllSounds"]) {
        // Counted before any check, so the numbers match positions in the file: after a faulty
        // second entry, the next one is still entry 3.
        ++index;
        const std::string entry = file + ": entry " + std::to_string(index);
        if (!e.is_object() || !e.contains("sName") || !e["sName"].is_string()) {
            wn::log::error(entry + " has no sName");
            continue;
        }
        const std::string sName = e["sName"].get<std::string>();
        auto name = SoundsNames::fromName(sName);
        if (!name) {
            wn::log::error(entry + " names an unknown sound " + sName);
            continue;
        }
        // emplace leaves an existing key alone, so the map keeps the index of the first entry. A
        // name is taken here even if that entry's other fields turn out faulty.
        if (auto [first, isNew] = firstEntry.emplace(*name, index); !isNew) {
            wn::log::warning(entry + " (" + sName + ") repeats the name of entry " +
                             std::to_string(first->second) + "; entry " + std::to_string(first->second) +
                             " is kept and this one ignored");
            continue;
        }
        // A field of the wrong type is a content fault: said with the entry,
        // and the field takes its default rather than stopping the game.
        auto field = [&](const char* key, auto check, const char* wanted) -> const nlohmann::json* {
            auto it = e.find(key);
            // An absent field is fine and takes its default silently; only a wrong type is logged.
            if (it == e.end()) return nullptr;
            if (!check(*it)) {
                wn::log::error(entry + " (" + sName + "): \"" + key + "\" is not " + wanted +
                               "; using its default");
                return nullptr;
            }
            return &*it;
        };
        SoundsInfo info;
        info.sName = *name;
        if (auto* v = field(
                "loop", [](const nlohmann::json& j) { return j.is_boolean(); }, "true or false"))
            info.loop = v->get<bool>();
        if (auto* v = field(
                "voulme", [](const nlohmann::json& j) { return j.is_number(); }, "a number")) {
            // JSON holds no infinity or NaN (the parser refuses numbers past a double's range).
            const double wanted = v->get<double>();
            // Checked as a double before narrowing, so a huge number never reaches the float
            // conversion. 1.5 becomes 1 with a warning, while 0 and 1 themselves pass unchanged.
            if (wanted < 0.0 || wanted > 1.0) {
                info.voulme = wanted < 0.0 ? 0.0f : 1.0f;
                wn::log::warning(entry + " (" + sName + "): \"voulme\" " + v->dump() +
                                 " is outside 0 to 1; using " + (wanted < 0.0 ? "0" : "1"));
            } else {
                info.voulme = float(wanted);
            }
        }
        std::string clip;
        if (auto* v = field(
                "clip", [](const nlohmann::json& j) { return j.is_string(); }, "a file name"))
            clip = v->get<std::string>();
        if (!clip.empty()) {
            // Clip names are plain file names inside the sounds folder.
            if (clip.find('/') != std::string::npos || clip.find("..") != std::string::npos) {
                // The entry is still added, but without a path, so loadArrived passes over it as
                // well.
                if (audio) wn::log::error(entry + ": clip " + clip + " must be a file name in the sounds folder");
            } else {
                info.file = (std::filesystem::path(soundsDir) / clip).string();
                // The path is already stored, so a late clip can be left unloaded here and picked
                // up by loadArrived.
                if (audio && !(resources && resources->isLate("sounds/" + clip)))
                    info.clip = audio->loadClip(info.file);
            }
        }
        data.AllSounds.push_back(std::move(info));
    }
    return data;
}

SoundsData SoundsData::load(const wn::Resources& res, wn::AudioSystem* audio, const std::string& table) {
    std::filesystem::path p = res.pathOf("sounds/" + table + ".json");
    if (p.empty()) {
        wn::log::error("Sound table missing: sounds/" + table + ".json");
        return {};
    }
    std::ifstream in(p);
    std::ostringstream ss;
    // If the file cannot be read, the text stays empty and parse reports it and returns an empty
    // table.
    ss << in.rdbuf();
    return parse(ss.str(), p.parent_path().string(), audio, p.string(), &res);
}

// Returns how many clips this call loaded. It can be called repeatedly, since entries that already
// have a clip are skipped and not counted again.
int SoundsData::loadArrived(wn::AudioSystem* audio, const wn::Resources* resources) {
    if (!audio) return 0;
    int loaded = 0;
    std::error_code ec;
    for (SoundsInfo& s : AllSounds) {
        if (s.clip || s.file.empty()) continue;
        const std::filesystem::path path(s.file);
        if (resources && resources->isLate("sounds/" + path.filename().string())) continue;
        // The error code overload reports a missing file as false instead of throwing; the entry
        // stays without a clip and is tried again on the next call.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        s.clip = audio->loadClip(s.file);
        // A failed load is not counted and leaves the clip unset, so a later call tries it again.
        if (s.clip) ++loaded;
    }
    return loaded;
}
