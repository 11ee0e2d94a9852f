#pragma once
// Packaged resources and templates, found by name.
//
// Text resources ("WordSearch", "settings") are files under the content folder;
// a name is looked up in the folder itself, then in each of its first-level
// folders (in name order), with the usual extensions, so callers never build
// paths themselves and the engine needs to know nothing of how a game sorts
// its files. Templates are
// builders registered by name that make a subtree under a parent (the engine's
// answer to prefabs: screens are code, not serialised objects).
//
// Late files: a content folder may hold a list, `late.txt` (one relative path
// a line), of files that are not there yet when the game starts and arrive
// while it runs (the browser fetches them after its first frame). A late file
// that is asked for reads as absent without an error line; whoever needs it
// looks again once arrivals() has moved. The desktop's folder has no list:
// every file is there from the start, read by the very same code.
#include <filesystem>
#include <functional>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wn {

class SceneObject;

class Resources {
  public:
    using TemplateBuilder = std::function<SceneObject&(SceneObject& parent)>;

    explicit Resources(std::filesystem::path contentRoot);

    const std::filesystem::path& root() const { return root_; }
    // Path of a content file by relative path; empty when it does not exist.
    std::filesystem::path pathOf(std::string_view relative) const;
    // Finds a text resource by name; nullopt (with a log line) when absent or unreadable.
    std::optional<std::string> loadText(std::string_view name) const;
    bool hasText(std::string_view name) const { return !findText(name).empty(); }

    // The list of late files, as read from `late.txt`.
    const std::vector<std::string>& lateFiles() const { return late_; }
    // Whether a file (relative path) is late and has not arrived yet.
    bool isLate(std::string_view relative) const;
    // Whether a text resource name would be found in a late file that has not arrived.
    bool isLateText(std::string_view name) const;
    // A late file is now in place: it reads like any other from here on.
    void noteArrived(std::string_view relative);
    // Counts arrivals; a component that did without a late file compares it
    // with the count it saw last and looks again when it moved.
    uint64_t arrivals() const { return arrivals_; }

    void registerTemplate(std::string name, TemplateBuilder builder);
    bool hasTemplate(std::string_view name) const;
    // Builds a template under `parent`; awake/onEnable run once the whole copy exists.
    SceneObject* instantiate(std::string_view name, SceneObject& parent) const;

  private:
    std::filesystem::path findText(std::string_view name) const;
    std::filesystem::path root_;
    mutable std::vector<std::filesystem::path> searchDirs_; // listed on first use
    mutable bool listed_ = false;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::vector<std::string> late_;        // as listed, arrived ones included
    std::vector<std::string> stillLate_;   // not arrived yet
    uint64_t arrivals_ = 0;
};

} // namespace wn
