/*
 * Turns a font name or path and a pixel size into a cached Font. get() looks among its earlier
 * results first, then asks resolvePath() for the file and bytesFor() for its contents, and builds
 * the Font on the shared atlas. Failures are stored as null, so a request that failed once is not
 * tried again.
 */
#include "engine/render/FontCache.h"

#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"

#include <SDL_ttf.h>
#include <filesystem>
#include <fstream>

namespace wn {

FontCache::FontCache(Renderer& renderer, std::string contentDir, int atlasPageSize)
    : contentDir_(std::move(contentDir)), atlas_(renderer.sdl(), atlasPageSize) {
    // TTF_Init counts its callers, so every cache can pair it with its own TTF_Quit.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log::error(std::string("FontCache: SDL_ttf did not start: ") + TTF_GetError());
}

FontCache::~FontCache() {
    // Fonts go first because they hold SDL_ttf handles, which must not be used after TTF_Quit.
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

std::string FontCache::resolvePath(const std::string& nameOrPath) const {
    namespace fs = std::filesystem;
    if (nameOrPath.empty()) return {};
    // A slash or an extension marks a path, which is used as given and not looked up under
    // contentDir_. A name with a dot inside, such as "Sans.v2", counts as a path too.
    bool looksLikePath = nameOrPath.find('/') != std::string::npos || fs::path(nameOrPath).has_extension();
    if (looksLikePath) return fs::exists(nameOrPath) ? nameOrPath : std::string{};
    for (const char* ext : {".ttf", ".otf"}) {
        fs::path p = fs::path(contentDir_) / "fonts" / (nameOrPath + ext);
        if (fs::exists(p)) return p.string();
    }
    return {};
}

std::shared_ptr<const std::vector<uint8_t>> FontCache::bytesFor(const std::string& path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    if (in) {
        auto v = std::make_shared<std::vector<uint8_t>>((std::istreambuf_iterator<char>(in)),
                                                        std::istreambuf_iterator<char>());
        if (!v->empty()) bytes = v;
    }
    files_[path] = bytes;
    return bytes;
}

Font* FontCache::get(const std::string& nameOrPath, int pixelSize) {
    // The key is the spelling given: a name and the path it resolves to make two Fonts, though
    // they can share one byte buffer.
    auto key = std::make_pair(nameOrPath, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    std::unique_ptr<Font> font;
    if (!ttfReady_) {
        // already reported
    } else if (pixelSize <= 0) {
        log::error("FontCache: font " + nameOrPath + " asked for at " + std::to_string(pixelSize) + "px");
    } else if (std::string path = resolvePath(nameOrPath); path.empty()) {
        log::error("FontCache: no font " + nameOrPath + " (looked in " + contentDir_ + "/fonts)");
    } else if (auto bytes = bytesFor(path); !bytes) {
        log::error("FontCache: cannot read font file " + path);
    } else {
        font = std::make_unique<Font>(bytes, nameOrPath, pixelSize, atlas_);
        if (!font->valid()) font.reset();
    }
    // Taken before the move, which leaves font null.
    Font* f = font.get();
    fonts_[key] = std::move(font);
    return f;
}

} // namespace wn
