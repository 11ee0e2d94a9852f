/*
 * Owns one SDL texture and uploads pixels into it. Raw RGBA is wrapped in a surface and takes the
 * same upload path as a ready surface; failures are logged and return an empty Texture, on which
 * the setters make no SDL call.
 */
#include "engine/render/Texture.h"

#include "engine/platform/Log.h"

#include <SDL.h>
#include <atomic>
#include <utility>

namespace wn {

uint64_t Texture::nextSerial() {
    // Counting starts at 1, and the atomic keeps numbers distinct across threads.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

Texture::~Texture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

// The source is left with a null handle, so its destructor frees nothing; the serial travels with
// the picture.
Texture::Texture(Texture&& o) noexcept
    : texture_(std::exchange(o.texture_, nullptr)), width_(o.width_), height_(o.height_), blend_(o.blend_),
      serial_(o.serial_) {}

Texture& Texture::operator=(Texture&& o) noexcept {
    // Without this check a self-move would destroy the very texture it keeps.
    if (this != &o) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = std::exchange(o.texture_, nullptr);
        width_ = o.width_;
        height_ = o.height_;
        blend_ = o.blend_;
        serial_ = o.serial_;
    }
    return *this;
}

Texture Texture::fromSurface(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& what) {
    if (!renderer || !surface) {
        log::error("Texture: nothing to upload for " + what);
        return {};
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t) {
        log::error("Texture: cannot upload " + what + ": " + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return Texture(t, surface->w, surface->h);
}

Texture Texture::fromRgba(SDL_Renderer* renderer, const unsigned char* rgba, int width, int height,
                          const std::string& what) {
    if (width <= 0 || height <= 0 || !rgba) {
        log::error("Texture: empty picture for " + what);
        return {};
    }
    // The surface borrows the caller's tightly packed rows, four bytes a pixel, so rgba must stay
    // alive until the upload is done.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log::error("Texture: cannot wrap pixels of " + what + ": " + SDL_GetError());
        return {};
    }
    Texture t = fromSurface(renderer, s, what);
    // Frees only the wrapper; the pixels remain the caller's.
    SDL_FreeSurface(s);
    return t;
}

void Texture::setBlendMode(BlendMode mode) {
    // Recorded even when there is no texture, unlike the filter choice below.
    blend_ = mode;
    if (texture_)
        SDL_SetTextureBlendMode(texture_,
                                mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
}

void Texture::setLinearFilter(bool linear) {
    if (texture_) SDL_SetTextureScaleMode(texture_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

} // namespace wn
