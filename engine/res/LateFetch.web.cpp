#include "engine/res/LateFetch.h"

#include "engine/platform/Log.h"
#include "engine/res/Resources.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <vector>

namespace wn {

namespace {

struct Fetching {
    Resources* resources;
    std::function<void()> wake;
    std::vector<std::string> files;
};

// The one set of files in flight (the page fetches them once).
std::unique_ptr<Fetching>& current() {
    static std::unique_ptr<Fetching> f;
    return f;
}

// clang-format off
// Fetches files[0..count) in order: the file goes to `root`/name through a
// temporary name, so the game never reads half of one, then wn_late_arrived
// is told its index. The browser's cache (and a service worker) may answer.
EM_JS(void, wn_late_fetch, (const char* basePtr, const char* rootPtr, const char* namesPtr, int count), {
    var base = UTF8ToString(basePtr);
    var root = UTF8ToString(rootPtr);
    var names = UTF8ToString(namesPtr).split("\n").slice(0, count);
    var tries = 6;
    var next = function(i, attempt) {
        if (i >= names.length) return;
        var name = names[i];
        var url = base + name.split("/").map(encodeURIComponent).join("/");
        fetch(url).then(function(response) {
            if (!response.ok) throw new Error("HTTP " + response.status);
            return response.arrayBuffer();
        }).then(function(buffer) {
            var path = root + "/" + name;
            var dir = path.substring(0, path.lastIndexOf("/"));
            FS.mkdirTree(dir);
            FS.writeFile(path + ".part", new Uint8Array(buffer));
            FS.rename(path + ".part", path);
            _wn_late_arrived(i);
            next(i + 1, 0);
        }).catch(function(error) {
            if (attempt + 1 >= tries) {
                console.warn("wordnest: " + name + " could not be fetched (" + error + "); going on without it");
                next(i + 1, 0);
                return;
            }
            setTimeout(function() { next(i, attempt + 1); }, 1000 * Math.pow(2, attempt));
        });
    };
    // Called while the first frame is being drawn: the first request goes out
    // once that frame is handed to the browser.
    setTimeout(function() { next(0, 0); }, 0);
});
// clang-format on

} // namespace

void LateFetch::start(Resources& resources, std::string baseUrl, std::function<void()> wake) {
    if (current()) return;
    auto f = std::make_unique<Fetching>();
    f->resources = &resources;
    f->wake = std::move(wake);
    std::string names;
    for (const std::string& rel : resources.lateFiles())
        if (resources.isLate(rel)) {
            f->files.push_back(rel);
            names += rel + "\n";
        }
    if (f->files.empty()) return;
    log::info("Content: fetching " + std::to_string(f->files.size()) + " late files from " + baseUrl);
    const std::string root = resources.root().string();
    current() = std::move(f);
    wn_late_fetch(baseUrl.c_str(), root.c_str(), names.c_str(), int(current()->files.size()));
}

} // namespace wn

extern "C" EMSCRIPTEN_KEEPALIVE void wn_late_arrived(int index) {
    auto& f = wn::current();
    if (!f || index < 0 || size_t(index) >= f->files.size()) return;
    f->resources->noteArrived(f->files[size_t(index)]);
    if (f->wake) f->wake();
}
