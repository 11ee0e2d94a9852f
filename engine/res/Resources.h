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
#include <filesystem>
#include <functional>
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
};

} // namespace wn
