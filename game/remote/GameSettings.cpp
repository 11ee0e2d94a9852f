#include "game/remote/GameSettings.h"

#include "engine/platform/Log.h"
#include "engine/res/Resources.h"

GameSettings GameSettings::load(const wn::Resources& resources) {
    std::optional<std::string> text = resources.loadText("settings");
    if (!text) return {};
    return parse(*text, (resources.root() / "settings.json").string());
}

GameSettings GameSettings::parse(std::string_view json, std::string_view fileForMessages) {
    GameSettings s;
    s.file_ = std::string(fileForMessages);
    nlohmann::json j = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        wn::log::error(s.file_ + ": not valid JSON; every setting takes its default");
        return s;
    }
    if (!j.is_object()) {
        wn::log::error(s.file_ + ": settings must be one JSON object; every setting takes its default");
        return s;
    }
    s.values_ = std::move(j);
    return s;
}

std::map<std::string, std::string, std::less<>>& GameSettings::overrides() {
    // Command-line values, fixed before the first scene; not game state.
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

void GameSettings::setOverride(std::string key, std::string value) {
    overrides()[std::move(key)] = std::move(value);
}

bool GameSettings::has(std::string_view key) const {
    return values_.contains(key) || overrides().count(key);
}

std::string GameSettings::getString(std::string_view key, std::string_view def) const {
    if (auto o = overrides().find(key); o != overrides().end()) return o->second;
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (!it->is_string()) {
        wn::log::warning(file_ + ": setting \"" + std::string(key) + "\" is not a string; using its default");
        return std::string(def);
    }
    return it->get<std::string>();
}
