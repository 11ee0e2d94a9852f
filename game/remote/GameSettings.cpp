/*
 * Reads the settings files into one JSON object and answers lookups from it, checking web
 * addresses before handing them out. load parses the shipped file and, when a page origin is set,
 * lays the page's file over it key by key, so setPageOrigin has to come before load. Command-line
 * overrides and the origin are static and shared by every object; they are consulted at lookup,
 * not copied in. The address getters fetch the string first and pass it to checkedAddress, which
 * resolves paths and refuses other schemes.
 */
#include "game/remote/GameSettings.h"

#include "engine/platform/Log.h"
#include "engine/res/Resources.h"

#include <algorithm>
#include <cctype>

GameSettings GameSettings::load(const wn::Resources& resources) {
    const std::string file = (resources.root() / "settings.json").string();
    std::optional<std::string> text = resources.loadText("settings");
    if (!text) {
        wn::log::error(file + ": missing or unreadable; every setting takes its default");
        GameSettings s;
        s.file_ = file;
        s.unreadable_ = true;
        return s;
    }
    GameSettings s = parse(*text, file);
    if (pageOrigin().empty() || !resources.hasText(pageSettingsName)) return s;
    // In a page: its own values stand over the shipped ones (addresses on its origin).
    const std::string pageFile = (resources.root() / (std::string(pageSettingsName) + ".json")).string();
    GameSettings page = parse(resources.loadText(pageSettingsName).value_or(""), pageFile);
    if (page.unreadable_) return s; // said by parse; the shipped values stay
    s.pageFile_ = pageFile;
    // Only keys the page's file names are replaced; the rest keep their shipped values. The key is
    // noted so that a later warning names the file the value came from.
    for (auto& [key, value] : page.values_.items()) {
        s.fromPageFile_[key] = true;
        s.values_[key] = std::move(value);
    }
    return s;
}

GameSettings GameSettings::parse(std::string_view json, std::string_view fileForMessages) {
    GameSettings s;
    s.file_ = std::string(fileForMessages);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        // The parser's byte offset is 1-based and points just past the fault.
        std::size_t at = 0;
        if (const auto* pe = dynamic_cast<const nlohmann::json::parse_error*>(&e))
            at = std::min<std::size_t>(pe->byte > 0 ? pe->byte - 1 : 0, json.size());
        int line = 1 + int(std::count(json.begin(), json.begin() + std::ptrdiff_t(at), '\n'));
        wn::log::error(s.file_ + " line " + std::to_string(line) +
                       ": not valid JSON; every setting takes its default");
        s.unreadable_ = true;
        return s;
    }
    // Valid JSON such as an array or a bare number is refused too, since lookups by key need an
    // object.
    if (!j.is_object()) {
        wn::log::error(s.file_ + ": settings must be one JSON object; every setting takes its default");
        s.unreadable_ = true;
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

void GameSettings::clearOverrides() {
    overrides().clear();
    pageOriginValue().clear();
}

std::string& GameSettings::pageOriginValue() {
    // Fixed at start-up from the page's location, like the command line's values.
    static std::string origin;
    return origin;
}

const std::string& GameSettings::pageOrigin() {
    return pageOriginValue();
}

const std::string& GameSettings::fileOf(std::string_view key) const {
    return fromPageFile_.count(key) ? pageFile_ : file_;
}

bool GameSettings::has(std::string_view key) const {
    return values_.contains(key) || overrides().count(key);
}

std::string GameSettings::getString(std::string_view key, std::string_view def) const {
    // An override wins before the file's value is looked at, so it replaces even a number there
    // without a warning.
    if (auto o = overrides().find(key); o != overrides().end()) return o->second;
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (!it->is_string()) {
        wn::log::warning(fileOf(key) + ": setting \"" + std::string(key) + "\" is not a string; using its default");
        return std::string(def);
    }
    return it->get<std::string>();
}

std::string GameSettings::requireString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        wn::log::error(file_ + ": setting \"" + std::string(key) + "\" is missing" +
                       (unreadable_ ? " (the file could not be read)" : "") + "; it stays unset");
        return {};
    }
    return getString(key);
}

namespace {
// Compares the scheme without regard to case and wants at least one character after it, so a bare
// scheme fails.
bool isWebAddress(std::string_view address) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (address.size() <= scheme.size()) continue;
        bool same = true;
        for (std::size_t i = 0; same && i < scheme.size(); ++i)
            same = char(std::tolower(static_cast<unsigned char>(address[i]))) == scheme[i];
        if (same) return true;
    }
    return false;
}
// "/x" but not "//host/x", which names another host.
bool isPath(std::string_view value) {
    return value.size() >= 1 && value[0] == '/' && (value.size() == 1 || value[1] != '/');
}
} // namespace

bool GameSettings::setPageOrigin(std::string_view origin) {
    if (!isWebAddress(origin)) return false;
    const std::size_t host = origin.find("://") + 3;
    // A slash is not in the list, so an origin can't end in one, and checkedAddress can join it
    // directly to a path that starts with one.
    for (std::size_t i = host; i < origin.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(origin[i]);
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']')) return false;
    }
    pageOriginValue() = std::string(origin);
    return true;
}

std::string GameSettings::checkedAddress(std::string_view key, std::string value,
                                         std::string_view instead) const {
    // Paths are tried first because isWebAddress would refuse them; without an origin they fall
    // through to the warning.
    if (isPath(value) && !pageOrigin().empty()) return pageOrigin() + value;
    // An empty value means unset and passes without a warning here; requireString logs a missing
    // key itself.
    if (value.empty() || isWebAddress(value)) return value;
    const bool fromCommandLine = overrides().find(key) != overrides().end();
    wn::log::warning((fromCommandLine ? std::string("--setting") : fileOf(key)) + ": setting \"" +
                     std::string(key) + "\" is \"" + value + "\", not an http or https address; " +
                     std::string(instead));
    return {};
}

std::string GameSettings::getAddress(std::string_view key, std::string_view instead) const {
    return checkedAddress(key, getString(key), instead);
}

std::string GameSettings::requireAddress(std::string_view key, std::string_view instead) const {
    // requireString looks for the key in the file first, so an override for a key the file lacks
    // has to be taken here.
    if (overrides().find(key) != overrides().end()) return getAddress(key, instead);
    return checkedAddress(key, requireString(key), instead);
}
