#pragma once
// A picture uploaded to the renderer. Owns its SDL_Texture; move-only.
#include <cstdint>
#include <string>

struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Surface;

namespace wn {

enum class BlendMode { Alpha, Additive };

class Texture {
  public:
    Texture() = default;
    Texture(SDL_Texture* texture, int width, int height)
        : texture_(texture), width_(width), height_(height), serial_(nextSerial()) {}
    ~Texture();
    Texture(Texture&& o) noexcept;
    Texture& operator=(Texture&& o) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Uploads a copy of the surface; an empty texture (and a log line) on failure.
    static Texture fromSurface(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& what);
    // Uploads tightly packed RGBA bytes (straight alpha), width * height * 4 of them.
    static Texture fromRgba(SDL_Renderer* renderer, const unsigned char* rgba, int width, int height,
                            const std::string& what);

    bool valid() const { return texture_ != nullptr; }
    explicit operator bool() const { return valid(); }
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Texture* sdl() const { return texture_; }
    // Tells this picture from any other made in this run, also one that SDL later
    // puts at the same address: what a frame's signature knows a texture by.
    uint64_t serial() const { return serial_; }

    // Additive suits glows and sparkles: overlapping particles brighten rather than cover.
    void setBlendMode(BlendMode mode);
    BlendMode blendMode() const { return blend_; }
    // Linear filtering for scaled pictures; nearest keeps pixel-exact atlases crisp.
    void setLinearFilter(bool linear);

  private:
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    BlendMode blend_ = BlendMode::Alpha;
    uint64_t serial_ = 0;

    static uint64_t nextSerial();
};

} // namespace wn
