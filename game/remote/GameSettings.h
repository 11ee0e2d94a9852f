#pragma once
// The game's fixed settings: content/settings.json, one flat JSON object of
// named values (addresses of the remote documents and services, and whatever
// other components keep there). Read once by the component that needs them.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>

namespace wn {
class Resources;
}

class GameSettings {
  public:
    static constexpr std::string_view remoteConfigIndexUrl = "remoteConfigIndexUrl";
    static constexpr std::string_view ipLookupEndpoint = "ipLookupEndpoint";
    static constexpr std::string_view feedbackFormUrl = "feedbackFormUrl";
    static constexpr std::string_view privacyPolicyUrl = "privacyPolicyUrl";

    GameSettings() = default;

    // Reads "settings" from the content folder. A missing or broken file is
    // logged and gives empty settings, so every lookup returns its default.
    static GameSettings load(const wn::Resources& resources);
    // Parses settings text; `fileForMessages` names it in log lines.
    static GameSettings parse(std::string_view json, std::string_view fileForMessages);

    // A value given on the command line (--setting KEY=VALUE): every settings
    // object loaded afterwards reads it in place of the file's. For pointing a
    // run at a server on another port without editing the shipped file.
    static void setOverride(std::string key, std::string value);
    // Drops every override and the page origin: the test binaries start each
    // case without the last one's.
    static void clearOverrides();

    // The browser build runs in a page: its origin ("https://host:port", from
    // the page's location) is where the folder it came from is served. With
    // one set, an address setting written as a path ("/index.plist") is taken
    // on that origin, and the page's own settings (settings.web.json) stand
    // over settings.json's, so the served folder works on any host and port.
    // Without one (the desktop) a path is no address and is refused. Refuses
    // (false, nothing set) anything but scheme, host and port.
    static bool setPageOrigin(std::string_view origin);
    static const std::string& pageOrigin();
    static constexpr std::string_view pageSettingsName = "settings.web";

    bool has(std::string_view key) const;
    // A string setting; a missing key or a value of another type gives `def`
    // (the latter with a warning, since it is a content fault).
    std::string getString(std::string_view key, std::string_view def = {}) const;
    // A setting the game cannot do without: a missing one is logged with the
    // file and the field as well, and reads as empty.
    std::string requireString(std::string_view key) const;

    // An address setting: http or https only, as every request and opened link
    // must be; a path is taken on the page's origin when there is one (see
    // setPageOrigin). Any other value (file:, ftp:, a bare path) is refused with one
    // line naming the file, the setting, its value and `instead` (what the game
    // does without it), and reads as empty, so the caller runs that way quietly.
    std::string getAddress(std::string_view key, std::string_view instead) const;
    // As getAddress for a setting the game cannot do without: missing is logged too.
    std::string requireAddress(std::string_view key, std::string_view instead) const;

  private:
    std::string checkedAddress(std::string_view key, std::string value, std::string_view instead) const;
    // The file a setting's value comes from, for log lines.
    const std::string& fileOf(std::string_view key) const;
    static std::map<std::string, std::string, std::less<>>& overrides();
    static std::string& pageOriginValue();
    nlohmann::json values_ = nlohmann::json::object();
    std::string file_;
    std::string pageFile_;                                  // settings.web.json, when read
    std::map<std::string, bool, std::less<>> fromPageFile_; // keys whose value it gave
    bool unreadable_ = false; // missing, not JSON or not an object
};
