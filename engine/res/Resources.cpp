/*
 * Finds content files and text resources under one root folder and builds registered templates
 * into a scene. The constructor reads late.txt and splits off the files not yet on disk;
 * noteArrived later takes them off that list, makes the next search list the folders again and
 * moves the arrival count. Text lookups go through findText, and a miss is logged only if no
 * awaited file could supply the name.
 */
#include "engine/res/Resources.h"

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace wn {

namespace fs = std::filesystem;

// Compares whole path components: "a/../b" is refused although it would end up inside the folder,
// while "a..b" passes.
static bool safeRelative(std::string_view rel) {
    // Resource names come from code and data; they never climb out of the content folder.
    fs::path p(rel);
    if (p.is_absolute()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

Resources::Resources(fs::path contentRoot) : root_(std::move(contentRoot)) {
    // With no late.txt the stream fails to open, the loop does not run and both lists stay empty.
    std::ifstream list(root_ / "late.txt");
    std::error_code ec;
    for (std::string line; std::getline(list, line);) {
        // getline strips only the newline, so a list with CRLF line ends would leave a '\r' in
        // each name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#' || !safeRelative(line)) continue;
        late_.push_back(line);
        // A listed file that is already there (a second start in the same
        // page, a desktop folder laid out whole) is simply not late.
        if (!fs::is_regular_file(root_ / line, ec)) stillLate_.push_back(line);
    }
}

bool Resources::isLate(std::string_view relative) const {
    return std::find(stillLate_.begin(), stillLate_.end(), relative) != stillLate_.end();
}

bool Resources::isLateText(std::string_view name) const {
    for (const std::string& rel : stillLate_) {
        const fs::path p(rel);
        // For "texts/words.json" the folder has one component, so "words" and "words.json" both
        // match; "a/b/words.json" has two and is passed over.
        const fs::path folder = p.parent_path();
        // The places findText looks: the folder itself and its first-level folders.
        if ((p.stem() == name || p.filename() == name) && std::distance(folder.begin(), folder.end()) <= 1)
            return true;
    }
    return false;
}

// The count moves even for a name that was not awaited.
void Resources::noteArrived(std::string_view relative) {
    auto it = std::find(stillLate_.begin(), stillLate_.end(), relative);
    if (it != stillLate_.end()) stillLate_.erase(it);
    listed_ = false; // the file may have brought its folder with it
    ++arrivals_;
}


fs::path Resources::pathOf(std::string_view relative) const {
    if (!safeRelative(relative)) return {};
    fs::path p = root_ / fs::path(relative);
    std::error_code ec;
    return fs::is_regular_file(p, ec) ? p : fs::path();
}

// The folder order outranks the extension order: words.txt in the root wins over words.xml in a
// subfolder. The empty extension comes first, so a full file name is tried as given.
fs::path Resources::findText(std::string_view name) const {
    if (!safeRelative(name)) return {};
    static const char* exts[] = {"", ".xml", ".json", ".txt", ".plist", ".tsv"};
    std::error_code ec;
    if (!listed_) {
        listed_ = true;
        searchDirs_ = {root_};
        std::vector<fs::path> sub;
        for (auto it = fs::directory_iterator(root_, ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec)) sub.push_back(it->path());
        // Directory iteration has no set order; sorting makes the same file win on every machine.
        std::sort(sub.begin(), sub.end());
        searchDirs_.insert(searchDirs_.end(), sub.begin(), sub.end());
    }
    for (const fs::path& d : searchDirs_)
        for (const char* e : exts) {
            fs::path p = d / (std::string(name) + e);
            if (fs::is_regular_file(p, ec)) return p;
        }
    return {};
}

std::optional<std::string> Resources::loadText(std::string_view name) const {
    fs::path p = findText(name);
    if (p.empty()) {
        // Must come before the error line, since a file still awaited is an expected miss.
        if (isLateText(name)) return std::nullopt; // on its way
        log::error("Resource not found: " + std::string(name) + " (content folder " + root_.string() + ")");
        return std::nullopt;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        log::error("Resource unreadable: " + p.string());
        return std::nullopt;
    }
    std::ostringstream ss;
    // An empty file sets the fail bit on ss, yet str() still gives an empty string, which stays
    // distinct from nullopt.
    ss << in.rdbuf();
    return ss.str();
}

// Registering a name again replaces its builder.
void Resources::registerTemplate(std::string name, TemplateBuilder builder) {
    templates_[std::move(name)] = std::move(builder);
}

bool Resources::hasTemplate(std::string_view name) const {
    return templates_.find(name) != templates_.end();
}

// The parent must already belong to a scene, as its scene pointer is used unchecked. The lookup
// comes before beginBuild, so a missing template leaves no build open.
SceneObject* Resources::instantiate(std::string_view name, SceneObject& parent) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        reportLookupFailure("Missing template: " + std::string(name));
        return nullptr;
    }
    Scene* scene = parent.scene();
    scene->beginBuild();
    SceneObject& made = it->second(parent);
    scene->endBuild();
    return &made;
}

} // namespace wn
