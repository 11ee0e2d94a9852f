#pragma once
// Every picture the game draws, loaded once: files (PNG/JPEG), pictures that
// arrived as bytes (downloads) and generated ones, each under a key.
// Must be destroyed before the renderer it uploads to.
#include "engine/render/PictureCache.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Surface;

namespace wn {

class Renderer;

class TextureCache {
  public:
    // Names of the generated textures that exist without being registered.
    static constexpr const char* kSoftGlow = "soft_glow";
    static constexpr const char* kRadialGradient = "radial_gradient";
    static constexpr const char* kRoundedTile = "rounded_tile";

    explicit TextureCache(Renderer& renderer);

    // Null (logged once per path) when the file is missing or not a picture.
    std::shared_ptr<Texture> load(const std::string& path);
    // Decodes bytes (PNG/JPEG detected from the content) under key. A later call with
    // the same key replaces the picture; holders of the old one keep it alive.
    // With a format ("PNG", "JPG", "GIF" or "BMP") only that decoder runs, so a caller that
    // checked the header of that format knows what the decoder will allocate.
    std::shared_ptr<Texture> loadFromMemory(const std::string& key, std::span<const uint8_t> bytes,
                                            std::string_view format = {});
    // Uploads pixels decoded elsewhere (PictureDecoder) under key, replacing an
    // earlier picture of that key like loadFromMemory. Main thread only.
    std::shared_ptr<Texture> fromPixels(const std::string& key, const PixelImage& image);
    // Decodes bytes with the named decoder only (null for another format); the caller frees.
    static SDL_Surface* decodeAs(std::span<const uint8_t> bytes, std::string_view format);
    // A generated texture: the built-in names above, or one made earlier by generate().
    std::shared_ptr<Texture> generated(const std::string& name);
    // Makes (once) and keeps the picture that make returns under name.
    std::shared_ptr<Texture> generate(const std::string& name, const std::function<PixelImage()>& make);
    // The same, read from the disk cache when a picture of this recipe was made
    // in an earlier run (see PictureCache; the recipe names its size and revision).
    std::shared_ptr<Texture> generate(const std::string& name, const std::string& recipe,
                                      const std::function<PixelImage()>& make);
    // Names a picture without making it: generated(name) paints it (or reads it
    // from the disk cache) the first time something shows it, so pictures of
    // screens not yet open cost nothing at start. A later define of the same
    // name replaces the recipe for the next time it is made.
    void define(const std::string& name, const std::string& recipe, std::function<PixelImage()> make);
    // Where generated pictures are kept between runs; unset, they are painted every run.
    void setDiskCache(std::filesystem::path folder);
    // How many generated pictures this cache painted (not read from disk) so far.
    int paintedCount() const { return painted_; }

    // Drops everything only this cache still holds.
    void trim();
    size_t size() const { return entries_.size(); }

  private:
    std::shared_ptr<Texture> uploadGenerated(const std::string& key, const std::string& name,
                                             const PixelImage& img);
    Renderer& renderer_;
    std::unique_ptr<PictureCache> disk_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> entries_; // null entry = failed file
    struct Definition {
        std::string recipe;
        std::function<PixelImage()> make;
    };
    std::unordered_map<std::string, Definition> definitions_;
    int painted_ = 0;
};

} // namespace wn
