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
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;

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
    // it. What is drawn must stay alive (its textures) until then. A kept layer
    // (endCachedLayer) is drawn into its own texture at once; laying it on the
    // screen hands what was kept back so far to the device.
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

    // The kept layer: what a frame draws from beginFrame (the clear included) up to
    // endCachedLayer is the same on most frames (a board, its panels and shadows),
    // while only what comes after it moves. Such a frame records that part instead
    // of drawing it; at endCachedLayer the recording's signature is compared with
    // the layer kept in a texture of the output's size: the same, the texture is
    // copied to the output and nothing of it is rasterised; new, the recording is
    // drawn into the texture first. The kept pixels are the ones direct drawing
    // makes: the layer starts from the opaque clear, so it is opaque and copied
    // without blending, and a recording is drawn by the same rasteriser.
    //
    // A picture that differs from the frame before too is moving: it is drawn
    // directly (no texture work) and kept once it shows the same twice in a row.
    //
    // Recording starts on the frame after one that called endCachedLayer; a frame
    // that never reaches endCachedLayer (another screen) draws its recording
    // directly at present, flushWithoutPresent or a read-back, and the next frame
    // draws directly again. Without render targets (SDL_RenderTargetSupported) or
    // with caching off, frames draw directly, as before.
    void endCachedLayer();
    // A kept layer in the middle of a frame (a still room over a sky whose clouds
    // drift): what is drawn from here to endCachedLayer is recorded and kept in the
    // same way, in a transparent texture laid over what the frame drew before it.
    // Its pixels are the directly drawn ones where the layer is opaque (or not
    // drawn at all); where a translucent face of it lies over nothing of the layer,
    // it shows fainter over the backdrop than drawn directly. A frame has
    // one kept layer: beginning one draws a recording in progress directly.
    void beginCachedLayer();
    void setLayerCaching(bool on);
    bool layerCaching() const { return layerCaching_; }
    // Drops the kept layer's picture, so the next frame draws it anew.
    void forgetCachedLayer();

    // Counters since the last beginFrame, for benchmarks and the debug overlay;
    // drawCalls and triangles are what reached the rasteriser.
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        bool layerRedrawn = false; // the kept layer was drawn into its texture
        bool layerReused = false;  // the kept layer was copied as it was
        bool layerPassed = false;  // it changed again since the last frame: drawn directly
    };
    const Stats& stats() const { return stats_; }
    // Since the renderer was made: how often the kept layer was drawn and reused.
    int layerRedraws() const { return layerRedraws_; }
    int layerReuses() const { return layerReuses_; }
    // Frames whose kept layer showed something new (drawn into the texture or passed).
    int layerChanges() const { return layerChanges_; }
    // Discard (benchmarks): everything is converted, signed and recorded as for
    // drawing, but nothing reaches the rasteriser.
    void setDiscardGeometry(bool on) { discard_ = on; }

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
    // sameVertices: a further run of the flush whose vertices the last call gave.
    bool submit(const int* indices, int count, int firstVertex, const Texture* texture, bool blend,
                bool sameVertices = false);
    void applyClip();
    bool clippedAway() const { return !clips_.empty() && clips_.back().w <= 0; }
    void sign(const void* data, size_t bytes);
    void sign(uint64_t value);
    // The device calls, or their recording while a frame records its kept layer.
    int renderGeometry(SDL_Texture* t, const SDL_Vertex* vertices, int count, const int* indices,
                       int indexCount, bool blend, bool sameVertices = false);
    struct PixelClip {
        int x, y, w, h;
    };
    void setDeviceClip(std::optional<PixelClip> clip);
    // The top clip in whole pixels, as SDL takes it.
    std::optional<PixelClip> deviceClip() const;
    // Sends what was recorded to the current target, and forgets it.
    void replay(bool withClear);
    // Ends the recording of a frame that has no kept layer: drawn directly.
    void drawRecordingDirectly();
    bool ensureLayerTexture();
    // Hands the kept-back recording to SDL and empties it (frame still open).
    void replayRecorded();
    // Whether device calls go into the kept-back recording now (not while a kept
    // layer is drawn into its texture).
    bool keptBack() const;
    void deviceClear(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void deviceClipRect(const SDL_Rect* clip);
    void releaseLayerTexture();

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
    bool discard_ = false;

    struct Recorded {
        enum class Kind { Clear, Geometry, Clip, NoClip } kind;
        SDL_Texture* texture = nullptr;
        bool blend = true;
        int firstVertex = 0, vertexCount = 0;
        int firstIndex = 0, indexCount = 0; // indexCount 0: the vertices in threes
        int rect[4] = {0, 0, 0, 0};         // clip x, y, w, h; clear r, g, b, a
    };
    bool layerCaching_ = true;
    bool layerArmed_ = false; // the last frame had a kept layer: this one records
    bool recording_ = false;
    bool middleLayer_ = false; // the recording is one begun by beginCachedLayer
    uint64_t signatureBeforeLayer_ = 0;
    std::vector<Recorded> recorded_;
    std::vector<SDL_Vertex> recordedVertices_;
    std::vector<int> recordedIndices_;
    int lastVertexBlock_ = -1; // where the last recorded vertices start
    SDL_Texture* layer_ = nullptr;
    int layerWidth_ = 0, layerHeight_ = 0;
    uint64_t layerSignature_ = 0;
    bool layerValid_ = false;
    uint32_t outputFormat_ = 0; // the software back-end's pixel format, kept by the layer too
    int layerRedraws_ = 0, layerReuses_ = 0, layerChanges_ = 0;
    uint64_t lastKey_ = 0;              // the last recorded frame's picture
    int layerBounds_[4] = {0, 0, 0, 0}; // what the kept picture covers, in pixels
    bool deferred_ = false;
    bool frameOpen_ = false;    // drawn since beginFrame and neither submitted nor discarded
    bool drawingLayer_ = false; // replaying a kept layer into its texture
    std::unique_ptr<FrameRecording> kept_;
    uint64_t framesSubmitted_ = 0;
    uint64_t framesDiscarded_ = 0;
};

} // namespace wn
