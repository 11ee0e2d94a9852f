/*
 * Turns picture files, encoded bytes, raw pixels and painted images into textures and shares them
 * through one map, entries_. Keys carry a prefix, file:, mem: or gen:, so equal names from
 * different sources do not collide. A generated picture is looked for in memory, then in the disk
 * cache if one is set, and is painted only when both miss. A failed load leaves a null entry
 * behind; the other paths store nothing on failure, so a later call tries again.
 */
#include "engine/render/TextureCache.h"

#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureGenerator.h"

#include <SDL.h>
#include <SDL_image.h>

namespace wn {

namespace {

// Turns an empty Texture into a null pointer, so callers have one failure test. The surface still
// belongs to the caller.
std::shared_ptr<Texture> upload(Renderer& r, SDL_Surface* s, const std::string& what) {
    auto t = std::make_shared<Texture>(Texture::fromSurface(r.sdl(), s, what));
    if (!t->valid()) return nullptr;
    t->setLinearFilter(true);
    return t;
}

} // namespace

TextureCache::TextureCache(Renderer& renderer) : renderer_(renderer) {}

std::shared_ptr<Texture> TextureCache::load(const std::string& path) {
    std::string key = "file:" + path;
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    SDL_Surface* s = IMG_Load(path.c_str());
    std::shared_ptr<Texture> t;
    if (!s) {
        log::error("TextureCache: cannot load picture " + path + ": " + IMG_GetError());
    } else {
        t = upload(renderer_, s, path);
        // The texture holds its own copy of the pixels, so the surface goes whether or not the
        // upload worked.
        SDL_FreeSurface(s);
    }
    // A failure is remembered too, so a missing picture is reported once, not every frame.
    entries_[key] = t;
    return t;
}

// Format names match exactly and in capitals: "PNG" picks a decoder, "png" gives null.
SDL_Surface* TextureCache::decodeAs(std::span<const uint8_t> bytes, std::string_view format) {
    SDL_Surface* (*decoder)(SDL_RWops*) = nullptr;
    if (format == "PNG")
        decoder = IMG_LoadPNG_RW;
    else if (format == "JPG")
        decoder = IMG_LoadJPG_RW;
    else if (format == "GIF")
        decoder = IMG_LoadGIF_RW;
    else if (format == "BMP")
        decoder = IMG_LoadBMP_RW;
    if (!decoder) {
        // Sets the SDL error because loadFromMemory logs IMG_GetError() on null, which would
        // otherwise show an older message. The precision argument is needed since a string_view
        // need not end in a zero byte.
        SDL_SetError("no decoder for format \"%.*s\"", int(format.size()), format.data());
        return nullptr;
    }
    // Reads the caller's bytes in place, so they must stay alive until the decoder returns.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = decoder(rw);
    // The format-specific decoders leave the stream open, so it is closed here on success and
    // failure alike.
    SDL_RWclose(rw);
    return s;
}

// Skips the lookup that load does: each call decodes again. The entry is overwritten only after a
// successful upload, so bad bytes leave an earlier picture under this key in place.
std::shared_ptr<Texture> TextureCache::loadFromMemory(const std::string& key, std::span<const uint8_t> bytes,
                                                      std::string_view format) {
    std::string k = "mem:" + key;
    if (bytes.empty()) {
        log::error("TextureCache: no bytes for picture " + key);
        return nullptr;
    }
    SDL_Surface* s = nullptr;
    if (!format.empty()) {
        s = decodeAs(bytes, format);
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        // The 1 makes IMG_Load_RW close the stream itself, even when decoding fails.
        s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    }
    if (!s) {
        log::error("TextureCache: picture " + key + " is not a readable image: " + IMG_GetError());
        return nullptr;
    }
    auto t = upload(renderer_, s, key);
    SDL_FreeSurface(s);
    if (t) entries_[k] = t;
    return t;
}

std::shared_ptr<Texture> TextureCache::fromPixels(const std::string& key, const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0) {
        log::error("TextureCache: no pixels for picture " + key);
        return nullptr;
    }
    auto t = std::make_shared<Texture>(
        Texture::fromRgba(renderer_.sdl(), image.rgba.data(), image.width, image.height, key));
    if (!t->valid()) return nullptr;
    t->setLinearFilter(true);
    // Shares the mem: prefix with loadFromMemory, so either call can replace the other's picture.
    entries_["mem:" + key] = t;
    return t;
}

// Tries memory, then the built-in names, then the definitions. A definition under a built-in name
// is therefore not reached.
std::shared_ptr<Texture> TextureCache::generated(const std::string& name) {
    if (auto it = entries_.find("gen:" + name); it != entries_.end()) return it->second;
    // The recipe text is what the disk cache is asked for, so a change to the size or the painting
    // needs a new text, such as r2 for r1; otherwise the picture kept from an earlier run comes
    // back.
    if (name == kSoftGlow)
        return generate(name, "soft_glow 64 r1", [] { return TextureGenerator::softGlow(64); });
    if (name == kRadialGradient)
        return generate(name, "radial_gradient 128 white r1", [] {
            return TextureGenerator::radialGradient(128, Color::white(), Color::white().withAlpha(0));
        });
    if (name == kRoundedTile)
        return generate(name, "rounded_tile 128x128 24 r1", [] {
            return TextureGenerator::roundedTile(128, 128, 24, Color{0.86f, 0.86f, 0.86f, 1}, Color::white());
        });
    // Kept after use: a picture trimmed away is made again from it when shown again.
    if (auto it = definitions_.find(name); it != definitions_.end())
        return generate(name, it->second.recipe, it->second.make);
    log::error("TextureCache: no generated texture named " + name);
    return nullptr;
}

std::shared_ptr<Texture> TextureCache::generate(const std::string& name, const std::string& recipe,
                                                const std::function<PixelImage()>& make) {
    std::string key = "gen:" + name;
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    // Without a disk folder or a recipe there is nothing to look up or store under, so the picture
    // is just painted.
    if (!disk_ || recipe.empty()) return generate(name, make);
    if (std::optional<PixelImage> kept = disk_->load(recipe)) return uploadGenerated(key, name, *kept);
    PixelImage img = make();
    // Counted only past the disk lookup, which keeps paintedCount() to pictures really painted.
    ++painted_;
    disk_->store(recipe, img);
    return uploadGenerated(key, name, img);
}

void TextureCache::setDiskCache(std::filesystem::path folder) {
    // An empty path turns the disk cache off. Textures already in entries_ stay as they are.
    disk_ = folder.empty() ? nullptr : std::make_unique<PictureCache>(std::move(folder));
}

std::shared_ptr<Texture> TextureCache::generate(const std::string& name,
                                                const std::function<PixelImage()>& make) {
    std::string key = "gen:" + name;
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    ++painted_;
    return uploadGenerated(key, name, make());
}

// Leaves entries_ alone: a picture already made under this name is still returned until trim drops
// it, and only then does the new recipe take effect.
void TextureCache::define(const std::string& name, const std::string& recipe,
                          std::function<PixelImage()> make) {
    definitions_[name] = Definition{recipe, std::move(make)};
}

std::shared_ptr<Texture> TextureCache::uploadGenerated(const std::string& key, const std::string& name,
                                                       const PixelImage& img) {
    auto t = std::make_shared<Texture>(
        Texture::fromRgba(renderer_.sdl(), img.rgba.data(), img.width, img.height, name));
    if (!t->valid()) return nullptr;
    t->setLinearFilter(true);
    entries_[key] = t;
    return t;
}

void TextureCache::trim() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A count of 1 means the map is the sole holder. Null entries stay, so a file that failed
        // to load is not tried again after a trim.
        if (it->second && it->second.use_count() == 1)
            it = entries_.erase(it);
        else
            ++it;
    }
}

} // namespace wn
