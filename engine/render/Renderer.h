#pragma once
// The one drawing surface of the game: wraps an SDL_Renderer and its output size.
// Coordinates are pixels with y pointing down; callers convert from their own
// spaces (canvas, world) before drawing.
#include "engine/math/Math.h"
#include "engine/render/ImageFill.h"
#include "engine/render/PanelStyle.h"
#include "engine/render/Quad.h"
#include "engine/render/ShapeBuilder.h"
#include "engine/render/Vertex.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_Texture;

namespace wn {

class Texture;
class FrameRecording;

class Renderer {
  public:
    // Draws through renderer, which stays owned by the caller (the window).
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A software renderer over its own RGBA surface: for tests, benchmarks and
    // headless screenshots. Null (with a log line) if SDL cannot make one.
    static std::unique_ptr<Renderer> createSoftware(int width, int height);

    SDL_Renderer* sdl() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {float(width_), float(height_)}; }
    // Re-reads the output size (after a window resize).
    void refreshSize();

    // Clears to clear, forgets any clip left over from the last frame.
    void beginFrame(Color clear);
    // Shows the frame (handing kept-back drawing to the device first).
    void present();
    // A hash of everything drawn since beginFrame (geometry, textures, clips, the
    // clear colour): two frames with the same signature look the same, so the
    // windowed loop presents a frame only when its signature is new.
    uint64_t frameSignature() const { return signature_; }

    // Kept-back frames: while on, drawing goes into a recording instead of SDL
    // until the frame is presented, handed over or discarded, so a frame whose
    // signature is the one on screen can be dropped before anything rasterises
    // it. What is drawn must stay alive (its textures) until then. Code that
    // changes SDL's render target mid-frame calls submitPending() first.
    void setDeferred(bool on);
    bool deferred() const { return deferred_; }
    // Hands what was drawn so far to the device without showing it.
    void submitPending();
    // Forgets what was drawn since beginFrame: none of it reaches the device
    // (with deferred drawing off there is nothing to take back).
    void discardFrame();
    // Frames whose drawing reached the device, and frames discarded before it did.
    uint64_t framesSubmitted() const { return framesSubmitted_; }
    uint64_t framesDiscarded() const { return framesDiscarded_; }

    void fillRect(Rect r, Color c);
    void drawRoundedRect(const PanelStyle& style);
    void drawCircle(Vec2 centre, float radius, Color fill, std::optional<PanelBorder> border = {});
    // src is in texture pixels; an empty src means the whole texture.
    void drawTexture(const Texture& t, Rect src, const Quad& dst, Color tint = Color::white());
    void drawTexture(const Texture& t, Rect src, Rect dst, float rotationDeg = 0, Vec2 pivot = {0.5f, 0.5f},
                     Color tint = Color::white());
    void drawTextureFilled(const Texture& t, Rect src, const Quad& dst, const ImageFill& fill,
                           Color tint = Color::white());
    void drawPolyline(std::span<const Vec2> points, float width, Color c);
    void drawPolyline(std::span<const Vec2> points, float width, std::span<const Color> perPoint);
    // indices may be empty (every three vertices make a triangle).
    void drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices = {},
                       const Texture* texture = nullptr);
    // Already converted vertices, for callers that build many at once (the mesh drawer);
    // their positions must include pixelBias().
    void drawRaw(const SDL_Vertex* vertices, int count, const Texture* texture = nullptr);

    // Clips are nested: each one intersects the one around it.
    void pushClip(Rect r);
    void popClip();
    std::optional<Rect> clip() const;

    // Read-back in RGBA bytes, row by row from the top.
    std::vector<uint8_t> readPixels();
    Color readPixel(int x, int y);
    // Written to a temporary name beside path, then renamed over it.
    bool savePng(const std::string& path);

    // Counters since the last beginFrame, for benchmarks and the debug overlay.
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
    };
    const Stats& stats() const { return stats_; }

    // Added to every vertex position before it reaches SDL (see the constructor);
    // on the software back-end the biased positions are then rounded down to whole pixels.
    float pixelBias() const { return pixelBias_; }

    // Colour to 8-bit SDL channels, clamped.
    static uint32_t packRgba(Color c);

  private:
    // Into converted_: bias added and, on the software back-end, rounded to whole pixels.
    void convert(std::span<const Vertex> vertices);
    void flush(const ShapeBuilder& shapes, const Texture* texture);
    // indices null: the vertices in order.
    void submitRuns(const int* indices, int count, const Texture* texture);
    // indices null: count vertices from firstVertex, in threes.
    bool submit(const int* indices, int count, int firstVertex, const Texture* texture, bool blend);
    void applyClip();
    bool clippedAway() const { return !clips_.empty() && clips_.back().w <= 0; }
    void sign(const void* data, size_t bytes);
    void sign(uint64_t value);
    void setClipRect(const SDL_Rect* clip);
    // Hands the recording to SDL and empties it (frame still open).
    void replayRecorded();
    // Geometry to SDL, or into the recording while drawing is kept back.
    int geometry(SDL_Texture* texture, bool blend, const SDL_Vertex* vertices, int vertexCount,
                 const int* indices, int count);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* ownedSurface_ = nullptr; // only for createSoftware
    bool ownsRenderer_ = false;
    int width_ = 0, height_ = 0;
    float pixelBias_ = 0;
    bool snapToPixels_ = false;
    std::vector<Rect> clips_;
    ShapeBuilder shapes_;
    std::vector<SDL_Vertex> converted_;
    Stats stats_;
    uint64_t signature_ = 0;
    bool deferred_ = false;
    bool frameOpen_ = false; // drawn since beginFrame and neither submitted nor discarded
    std::unique_ptr<FrameRecording> recording_;
    uint64_t framesSubmitted_ = 0;
    uint64_t framesDiscarded_ = 0;
};

} // namespace wn
