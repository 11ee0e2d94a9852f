#pragma once
// Fonts by content name ("Quicksand-Bold" -> <content>/fonts/Quicksand-Bold.ttf or
// .otf) or by file path, at any pixel size. Each file is read once; each size is
// opened once. Must be destroyed before the renderer.
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wn {

class Renderer;

class FontCache {
  public:
    FontCache(Renderer& renderer, std::string contentDir, int atlasPageSize = 1024);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null (logged once) when the font cannot be found or opened.
    Font* get(const std::string& nameOrPath, int pixelSize);
    // The file a name stands for; empty when there is none.
    std::string resolvePath(const std::string& nameOrPath) const;

    GlyphAtlas& atlas() { return atlas_; }

  private:
    std::shared_ptr<const std::vector<uint8_t>> bytesFor(const std::string& path);

    std::string contentDir_;
    bool ttfReady_ = false;
    GlyphAtlas atlas_;
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files_;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts_; // null = failed
};

} // namespace wn
