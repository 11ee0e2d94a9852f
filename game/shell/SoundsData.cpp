#include "game/shell/SoundsData.h"

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"
#include "engine/res/Resources.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

const SoundsInfo* SoundsData::find(SoundsNames::Sound name) const {
    for (const SoundsInfo& s : AllSounds)
        if (s.sName == name) return &s;
    return nullptr;
}

SoundsData SoundsData::parse(const std::string& text, const std::string& soundsDir, wn::AudioSystem* audio,
                             const std::string& file) {
    SoundsData data;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("AllSounds") ||
        !doc["AllSounds"].is_array()) {
        wn::log::error(file + ": not a sound table (expected {\"AllSounds\": [...]})");
        return data;
    }
    int index = 0;
    for (const auto& e : doc["AllSounds"]) {
        ++index;
        if (!e.is_object() || !e.contains("sName") || !e["sName"].is_string()) {
            wn::log::error(file + ": entry " + std::to_string(index) + " has no sName");
            continue;
        }
        auto name = SoundsNames::fromName(e["sName"].get<std::string>());
        if (!name) {
            wn::log::error(file + ": entry " + std::to_string(index) + " names an unknown sound " +
                           e["sName"].get<std::string>());
            continue;
        }
        SoundsInfo info;
        info.sName = *name;
        info.loop = e.value("loop", false);
        info.voulme = std::clamp(e.value("voulme", 1.0f), 0.0f, 1.0f);
        std::string clip = e.value("clip", std::string());
        if (audio && !clip.empty()) {
            // Clip names are plain file names inside the sounds folder.
            if (clip.find('/') != std::string::npos || clip.find("..") != std::string::npos)
                wn::log::error(file + ": clip " + clip + " must be a file name in the sounds folder");
            else
                info.clip = audio->loadClip((std::filesystem::path(soundsDir) / clip).string());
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
    ss << in.rdbuf();
    return parse(ss.str(), p.parent_path().string(), audio, p.string());
}
