#include "engine/render/Renderer.h"

#include "engine/platform/Log.h"
#include "engine/render/FrameRecording.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace wn {

namespace {

// Clamps first, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5, which is 128.
Uint8 channel(float v) {
    return Uint8(clamp01(v) * 255.0f + 0.5f);
}

SDL_Color toSdl(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Converts a source rectangle in pixels to texture coordinates. An empty rectangle means the whole
// texture; x 32 and width 64 in a texture 128 wide give 0.25 and 0.5.
Rect uvRectFor(const Texture& t, Rect src) {
    if (src.w <= 0 || src.h <= 0 || t.width() <= 0 || t.height() <= 0) return {0, 0, 1, 1};
    float w = float(t.width()), h = float(t.height());
    return {src.x / w, src.y / h, src.w / w, src.h / h};
}

} // namespace

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (renderer_) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        // The software rasteriser truncates vertex positions to whole pixels; half a
        // pixel of bias turns that into rounding, so edges land where they are meant to.
        // Positions are then rounded here, once, for every vertex: SDL draws a pair
        // of flat-coloured triangles that form an upright rectangle as a filled
        // rectangle, truncating its corner and its size separately, so a fractional
        // rectangle would end a pixel short of the triangles beside it.
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
            pixelBias_ = 0.5f;
            snapToPixels_ = true;
            // Blending is done per pixel format there: the kept layer takes the
            // window's, so it blends exactly as the window would.
            if (SDL_Window* w = SDL_RenderGetWindow(renderer_)) outputFormat_ = SDL_GetWindowPixelFormat(w);
        }
        if (!SDL_RenderTargetSupported(renderer_)) layerCaching_ = false;
    }
    refreshSize();
}

Renderer::~Renderer() {
    releaseLayerTexture();
    if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
    if (ownedSurface_) SDL_FreeSurface(ownedSurface_);
}

std::unique_ptr<Renderer> Renderer::createSoftware(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log::error(std::string("Renderer: cannot make a ") + std::to_string(width) + "x" +
                   std::to_string(height) + " surface: " + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        log::error(std::string("Renderer: cannot make a software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto r = std::make_unique<Renderer>(sdl);
    r->outputFormat_ = surface->format->format;
    r->ownedSurface_ = surface;
    r->ownsRenderer_ = true;
    return r;
}

// When SDL cannot tell the size, both sides become 0, which makes the read-back methods return
// early.
void Renderer::refreshSize() {
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &width_, &height_) != 0) width_ = height_ = 0;
}

// Red sits in the highest byte and alpha in the lowest, so opaque red is 0xff0000ff.
uint32_t Renderer::packRgba(Color c) {
    return uint32_t(channel(c.r)) << 24 | uint32_t(channel(c.g)) << 16 | uint32_t(channel(c.b)) << 8 |
           channel(c.a);
}

void Renderer::beginFrame(Color clear) {
    if (!renderer_) return;
    if (recording_) drawRecordingDirectly(); // a frame that was never shown
    if (!clips_.empty()) {
        log::warning("Renderer: " + std::to_string(clips_.size()) +
                     " clip(s) still pushed at the start of a frame; every pushClip needs a popClip");
        clips_.clear();
    }
    refreshSize();
    if (deferred_) {
        // A frame left open (drawn, never shown nor dropped) is dropped now.
        if (frameOpen_ && !kept_->empty()) ++framesDiscarded_;
        kept_->clear();
    }
    frameOpen_ = true;
    deviceClipRect(nullptr);
    if (layerArmed_ && layerCaching_) {
        recording_ = true;
        Recorded c{Recorded::Kind::Clear};
        c.rect[0] = channel(clear.r);
        c.rect[1] = channel(clear.g);
        c.rect[2] = channel(clear.b);
        c.rect[3] = channel(clear.a);
        recorded_.push_back(c);
    } else {
        layerArmed_ = false;
        deviceClear(Uint8(channel(clear.r)), Uint8(channel(clear.g)), Uint8(channel(clear.b)),
                    Uint8(channel(clear.a)));
    }
    stats_ = {};
    signature_ = 0x9e3779b97f4a7c15ull;
    sign(packRgba(clear) ^ (uint64_t(width_) << 32) ^ (uint64_t(height_) << 48));
}

void Renderer::present() {
    if (!renderer_) return;
    if (recording_) drawRecordingDirectly();
    submitPending();
    SDL_RenderPresent(renderer_);
}

void Renderer::setDeferred(bool on) {
    if (on == deferred_) return;
    submitPending();
    deferred_ = on;
    if (on && !kept_) kept_ = std::make_unique<FrameRecording>();
}

void Renderer::submitPending() {
    if (frameOpen_) ++framesSubmitted_;
    frameOpen_ = false;
    replayRecorded();
}

void Renderer::replayRecorded() {
    // A read-back mid-frame shows what was drawn so far: it goes to the device now.
    if (!deferred_ || !renderer_ || kept_->empty()) return;
    kept_->replay(renderer_);
    kept_->clear();
}

void Renderer::discardFrame() {
    if (frameOpen_) ++framesDiscarded_;
    frameOpen_ = false;
    if (kept_) kept_->clear();
    if (recording_) {
        // A kept layer's recording that never reached its end goes too.
        recording_ = false;
        middleLayer_ = false;
        layerArmed_ = false;
        recorded_.clear();
        recordedVertices_.clear();
        recordedIndices_.clear();
        lastVertexBlock_ = -1;
    }
}

bool Renderer::keptBack() const {
    return deferred_ && !drawingLayer_;
}

void Renderer::deviceClear(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    if (keptBack()) {
        kept_->addClear(SDL_Color{r, g, b, a});
        return;
    }
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_RenderClear(renderer_);
}

void Renderer::deviceClipRect(const SDL_Rect* clip) {
    if (keptBack())
        kept_->addClip(clip);
    else
        SDL_RenderSetClipRect(renderer_, clip);
}

void Renderer::setLayerCaching(bool on) {
    if (recording_) drawRecordingDirectly();
    layerCaching_ = on && renderer_ && SDL_RenderTargetSupported(renderer_);
    if (!layerCaching_) {
        layerArmed_ = false;
        releaseLayerTexture();
    }
}

void Renderer::forgetCachedLayer() {
    layerValid_ = false;
    lastKey_ = 0;
}

void Renderer::releaseLayerTexture() {
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = nullptr;
    layerWidth_ = layerHeight_ = 0;
    layerValid_ = false;
}

bool Renderer::ensureLayerTexture() {
    if (layer_ && layerWidth_ == width_ && layerHeight_ == height_) return true;
    releaseLayerTexture();
    if (width_ <= 0 || height_ <= 0) return false;
    const Uint32 format = outputFormat_ ? outputFormat_ : SDL_PIXELFORMAT_ARGB8888;
    layer_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!layer_) {
        log::warning(std::string("Renderer: no texture for the kept layer (") + SDL_GetError() +
                     "); frames are drawn whole");
        layerCaching_ = false;
        return false;
    }
    // Copied one texel to one pixel.
    SDL_SetTextureScaleMode(layer_, SDL_ScaleModeNearest);
    layerWidth_ = width_;
    layerHeight_ = height_;
    return true;
}

void Renderer::beginCachedLayer() {
    if (!renderer_) return;
    if (recording_) drawRecordingDirectly(); // one kept layer a frame
    layerArmed_ = false;
    if (!layerCaching_) return;
    recording_ = true;
    middleLayer_ = true;
    // The layer's own signature, apart from what the frame drew before it.
    signatureBeforeLayer_ = signature_;
    signature_ = 0x6c61796572ull ^ (uint64_t(width_) << 32) ^ (uint64_t(height_) << 48);
    recorded_.push_back(Recorded{Recorded::Kind::Clear}); // transparent
    setDeviceClip(clips_.empty() || clips_.back().w <= 0 ? std::nullopt : deviceClip());
}

void Renderer::endCachedLayer() {
    if (!renderer_) return;
    if (!recording_) {
        // Drawn directly this time; the next frame records its layer.
        if (!middleLayer_) layerArmed_ = layerCaching_;
        return;
    }
    const bool middle = middleLayer_;
    uint64_t key = signature_;
    if (middle) {
        signature_ = signatureBeforeLayer_;
        sign(key);
        key = ~key; // never taken for a first part's picture
    }
    recording_ = false;
    middleLayer_ = false;
    if (!ensureLayerTexture()) {
        replay(!middle);
        layerArmed_ = false;
        return;
    }
    const bool changed = !layerValid_ || key != layerSignature_;
    if (changed) layerChanges_++;
    if (changed && key != lastKey_) {
        // Not the picture of the frame before either: it is moving (a camera
        // turning, a word's reveal), so it is drawn directly, as without a kept
        // layer, and kept once it shows the same picture twice.
        lastKey_ = key;
        layerValid_ = false;
        replay(!middle);
        stats_.layerPassed = true;
        if (!clips_.empty() && clips_.back().w > 0) setDeviceClip(deviceClip());
        return;
    }
    lastKey_ = key;
    if (changed) {
        // What the layer covers: a layer in the middle is laid over the frame only there.
        float x0 = float(width_), y0 = float(height_), x1 = 0, y1 = 0;
        for (const SDL_Vertex& v : recordedVertices_) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
        const int bx = std::max(0, int(std::floor(x0)) - 1), by = std::max(0, int(std::floor(y0)) - 1);
        const int bw = std::min(width_, int(std::ceil(x1)) + 2) - bx,
                  bh = std::min(height_, int(std::ceil(y1)) + 2) - by;
        layerBounds_[0] = bx;
        layerBounds_[1] = by;
        layerBounds_[2] = middle ? std::max(0, bw) : width_;
        layerBounds_[3] = middle ? std::max(0, bh) : height_;
        if (!middle) layerBounds_[0] = layerBounds_[1] = 0;
        // The layer's own texture is drawn at once (what is kept back for the
        // screen stays kept back meanwhile).
        drawingLayer_ = true;
        SDL_SetRenderTarget(renderer_, layer_);
        replay(true);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        drawingLayer_ = false;
        layerSignature_ = key;
        layerValid_ = true;
        layerRedraws_++;
        stats_.layerRedrawn = true;
    } else {
        recorded_.clear();
        recordedVertices_.clear();
        recordedIndices_.clear();
        lastVertexBlock_ = -1;
        layerReuses_++;
        stats_.layerReused = true;
    }
    // The copy goes to SDL itself, so what the frame kept back goes first.
    submitPending(); // the frame counts as drawn; what follows is kept back again until it ends
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A frame's first part replaces the output; a layer in the middle lies over
    // what was drawn before it, showing it where nothing of the layer is.
    SDL_SetTextureBlendMode(layer_, middle ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const SDL_Rect bounds{layerBounds_[0], layerBounds_[1], layerBounds_[2], layerBounds_[3]};
    if (!discard_ && bounds.w > 0 && bounds.h > 0) SDL_RenderCopy(renderer_, layer_, &bounds, &bounds);
    stats_.drawCalls++;
    stats_.triangles += 2;
    // What follows is drawn under the clips pushed now.
    if (!clips_.empty() && clips_.back().w > 0) setDeviceClip(deviceClip());
}

void Renderer::drawRecordingDirectly() {
    recording_ = false;
    layerArmed_ = false;
    replay(!middleLayer_);
    middleLayer_ = false;
}

void Renderer::replay(bool withClear) {
    for (const Recorded& c : recorded_) {
        switch (c.kind) {
        case Recorded::Kind::Clear:
            if (!withClear) break;
            deviceClear(Uint8(c.rect[0]), Uint8(c.rect[1]), Uint8(c.rect[2]), Uint8(c.rect[3]));
            break;
        case Recorded::Kind::Clip: {
            SDL_Rect r{c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
            deviceClipRect(&r);
            break;
        }
        case Recorded::Kind::NoClip:
            deviceClipRect(nullptr);
            break;
        case Recorded::Kind::Geometry:
            renderGeometry(c.texture, recordedVertices_.data() + c.firstVertex, c.vertexCount,
                           c.indexCount ? recordedIndices_.data() + c.firstIndex : nullptr, c.indexCount,
                           c.blend);
            break;
        }
    }
    recorded_.clear();
    recordedVertices_.clear();
    recordedIndices_.clear();
    lastVertexBlock_ = -1;
}

int Renderer::renderGeometry(SDL_Texture* t, const SDL_Vertex* vertices, int count, const int* indices,
                             int indexCount, bool blend, bool sameVertices) {
    if (recording_) {
        Recorded c{Recorded::Kind::Geometry};
        c.texture = t;
        c.blend = blend;
        c.vertexCount = count;
        if (sameVertices && lastVertexBlock_ >= 0) {
            c.firstVertex = lastVertexBlock_;
        } else {
            c.firstVertex = lastVertexBlock_ = int(recordedVertices_.size());
            recordedVertices_.insert(recordedVertices_.end(), vertices, vertices + count);
        }
        if (indices) {
            c.firstIndex = int(recordedIndices_.size());
            c.indexCount = indexCount;
            recordedIndices_.insert(recordedIndices_.end(), indices, indices + indexCount);
        }
        recorded_.push_back(c);
        return 0;
    }
    stats_.drawCalls++;
    stats_.triangles += (indices ? indexCount : count) / 3;
    if (discard_) return 0;
    if (keptBack()) {
        kept_->addGeometry(t, blend, vertices, count, indices, indices ? indexCount : count);
        return 0;
    }
    if (!blend) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    int rc = SDL_RenderGeometry(renderer_, t, vertices, count, indices, indices ? indexCount : 0);
    if (!blend) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return rc;
}

void Renderer::setDeviceClip(std::optional<PixelClip> clip) {
    if (recording_) {
        Recorded c{clip ? Recorded::Kind::Clip : Recorded::Kind::NoClip};
        if (clip) {
            c.rect[0] = clip->x;
            c.rect[1] = clip->y;
            c.rect[2] = clip->w;
            c.rect[3] = clip->h;
        }
        recorded_.push_back(c);
        return;
    }
    if (!clip) {
        deviceClipRect(nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
    deviceClipRect(&r);
}

void Renderer::sign(uint64_t v) {
    // A 64-bit multiply-xorshift mix: fast, and a changed vertex changes the result.
    signature_ ^= v + 0x9e3779b97f4a7c15ull + (signature_ << 6) + (signature_ >> 2);
    signature_ *= 0xff51afd7ed558ccdull;
    signature_ ^= signature_ >> 33;
}

void Renderer::sign(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        sign(w);
    }
    // The tail starts from the byte count, so blocks that differ only in trailing zero bytes still
    // feed in different values. For 12 bytes, one whole word is signed, then 12 with the last four
    // bytes shifted in.
    uint64_t tail = bytes;
    for (; i < bytes; ++i)
        tail = (tail << 8) | p[i];
    sign(tail);
}

// Overwrites converted_, which submitRuns and submit read afterwards, so it must come before them.
void Renderer::convert(std::span<const Vertex> vs) {
    converted_.resize(vs.size());
    for (size_t i = 0; i < vs.size(); ++i) {
        // With the bias on, 10.3 becomes 10.8 and floors to 10, while 10.6 becomes 11.1 and floors
        // to 11. Other renderers get the fractional position unchanged.
        float x = vs[i].position.x + pixelBias_, y = vs[i].position.y + pixelBias_;
        if (snapToPixels_) {
            x = std::floor(x);
            y = std::floor(y);
        }
        converted_[i].position = {x, y};
        converted_[i].color = toSdl(vs[i].color);
        converted_[i].tex_coord = {vs[i].uv.x, vs[i].uv.y};
    }
}

void Renderer::flush(const ShapeBuilder& shapes, const Texture* texture) {
    // Returning before convert means clipped-away shapes cost no conversion and leave the
    // signature and counters as they were.
    if (shapes.empty() || !renderer_ || clippedAway()) return;
    convert(shapes.vertices());
    const auto& idx = shapes.indices();
    submitRuns(idx.data(), int(idx.size()), texture);
}

void Renderer::submitRuns(const int* idx, int count, const Texture* texture) {
    // Without indices the vertices themselves run in threes; SDL's software path is
    // quicker that way, so they are not given an index list.
    // Elsewhere (a GPU, or GL on llvmpipe) blending an opaque triangle costs next to
    // nothing and gives the same pixels, while every extra call costs a state change.
    if (texture || !snapToPixels_) {
        submit(idx, count, 0, texture, true);
        return;
    }
    auto alphaAt = [&](int k) { return converted_[size_t(idx ? idx[k] : k)].color.a; };
    // Runs of fully opaque triangles go without blending, which the software
    // rasteriser fills more than twice as fast; the order of runs is kept.
    auto opaque = [&](int t) { return alphaAt(t) == 255 && alphaAt(t + 1) == 255 && alphaAt(t + 2) == 255; };
    int start = 0;
    while (start < count) {
        bool runOpaque = opaque(start);
        int end = start + 3;
        while (end < count && opaque(end) == runOpaque)
            end += 3;
        if (!submit(idx ? idx + start : nullptr, end - start, idx ? 0 : start, nullptr, !runOpaque,
                    start > 0))
            return;
        start = end;
    }
}

bool Renderer::submit(const int* indices, int count, int firstVertex, const Texture* texture, bool blend,
                      bool sameVertices) {
    SDL_Texture* t = texture ? texture->sdl() : nullptr;
    sign((texture ? texture->serial() : 0) ^ (blend ? 1u : 0u) ^ (uint64_t(count) << 40));
    if (indices) {
        // The runs of one flush index the same vertices: signed (and recorded) once.
        if (!sameVertices) sign(converted_.data(), converted_.size() * sizeof(SDL_Vertex));
        sign(indices, size_t(count) * sizeof(int));
    } else {
        sign(converted_.data() + firstVertex, size_t(count) * sizeof(SDL_Vertex));
    }
    int rc = indices ? renderGeometry(t, converted_.data(), int(converted_.size()), indices, count, blend,
                                      sameVertices)
                     : renderGeometry(t, converted_.data() + firstVertex, count, nullptr, 0, blend);
    if (rc != 0) {
        log::error(std::string("Renderer: geometry refused: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Renderer::drawRaw(const SDL_Vertex* vertices, int count, const Texture* texture) {
    if (count < 3 || !renderer_ || clippedAway()) return;
    bool opaque = !texture;
    for (int i = 0; opaque && i < count; ++i)
        opaque = vertices[i].color.a == 255;
    sign((texture ? texture->serial() : 0) ^ (uint64_t(count) << 40));
    sign(vertices, size_t(count) * sizeof(SDL_Vertex));
    int rc = renderGeometry(texture ? texture->sdl() : nullptr, vertices, count, nullptr, 0, !opaque);
    if (rc != 0) log::error(std::string("Renderer: geometry refused: ") + SDL_GetError());
}

void Renderer::fillRect(Rect r, Color c) {
    // An empty or inside-out rectangle draws nothing.
    if (r.w <= 0 || r.h <= 0) return;
    shapes_.clear();
    shapes_.quad(Quad::fromRect(r), {0, 0, 1, 1}, c);
    flush(shapes_, nullptr);
}

void Renderer::drawRoundedRect(const PanelStyle& style) {
    shapes_.clear();
    shapes_.panel(style);
    flush(shapes_, nullptr);
}

// A circle is a square panel whose corner radius is half its side, so its border is drawn inside
// the given radius.
void Renderer::drawCircle(Vec2 centre, float radius, Color fill, std::optional<PanelBorder> border) {
    PanelStyle s;
    s.rect = {centre.x - radius, centre.y - radius, radius * 2, radius * 2};
    s.cornerRadius = radius;
    s.fill = fill;
    s.border = border;
    drawRoundedRect(s);
}

void Renderer::drawTexture(const Texture& t, Rect src, const Quad& dst, Color tint) {
    if (!t.valid()) return;
    shapes_.clear();
    shapes_.quad(dst, uvRectFor(t, src), tint);
    flush(shapes_, &t);
}

void Renderer::drawTexture(const Texture& t, Rect src, Rect dst, float rotationDeg, Vec2 pivot, Color tint) {
    drawTexture(t, src, Quad::fromRect(dst, rotationDeg, pivot), tint);
}

void Renderer::drawTextureFilled(const Texture& t, Rect src, const Quad& dst, const ImageFill& fill,
                                 Color tint) {
    if (!t.valid()) return;
    shapes_.clear();
    shapes_.filledQuad(dst, uvRectFor(t, src), fill, tint);
    flush(shapes_, &t);
}

void Renderer::drawPolyline(std::span<const Vec2> points, float width, Color c) {
    // A single colour is passed as a span of one, pointing at the parameter, which lives until the
    // call returns.
    drawPolyline(points, width, std::span<const Color>(&c, 1));
}

void Renderer::drawPolyline(std::span<const Vec2> points, float width, std::span<const Color> perPoint) {
    shapes_.clear();
    shapes_.polyline(points, width, perPoint);
    flush(shapes_, nullptr);
}

void Renderer::drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                             const Texture* texture) {
    if (vertices.empty() || !renderer_ || clippedAway()) return;
    // All indices are checked before anything is converted, because submitRuns uses them directly
    // to look up vertices.
    for (int i : indices) {
        if (i < 0 || size_t(i) >= vertices.size()) {
            log::error("Renderer: triangle index " + std::to_string(i) + " is outside the " +
                       std::to_string(vertices.size()) + " vertices given; nothing drawn");
            return;
        }
    }
    convert(vertices);
    // An invalid texture is treated as none, so the triangles are still drawn in their vertex
    // colours.
    const Texture* usable = texture && texture->valid() ? texture : nullptr;
    // Leftovers that do not make a full triangle are dropped: 8 vertices draw as 6.
    int count = indices.empty() ? int(vertices.size() / 3 * 3) : int(indices.size() / 3 * 3);
    if (count == 0) return;
    submitRuns(indices.empty() ? nullptr : indices.data(), count, usable);
}

// Each entry is stored already cut to the one below, so the top alone is the effective clip.
// Pushing {80, 80, 50, 50} onto {0, 0, 100, 100} stores {80, 80, 20, 20}.
void Renderer::pushClip(Rect r) {
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        float x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // Both sides become zero if either is, which lets applyClip recognise an empty clip by its
    // width alone. It is still pushed so that its popClip has something to match.
    if (r.w <= 0 || r.h <= 0) r = {r.x, r.y, 0, 0};
    clips_.push_back(r);
    applyClip();
}

void Renderer::popClip() {
    if (clips_.empty()) {
        log::warning("Renderer: popClip without a matching pushClip");
        return;
    }
    clips_.pop_back();
    // Applying the new top gives SDL back the outer clip, or none when the stack is empty.
    applyClip();
}

std::optional<Rect> Renderer::clip() const {
    if (clips_.empty()) return std::nullopt;
    return clips_.back();
}

std::optional<Renderer::PixelClip> Renderer::deviceClip() const {
    if (clips_.empty()) return std::nullopt;
    const Rect& r = clips_.back();
    int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
    int x1 = int(std::lround(r.x + r.w)), y1 = int(std::lround(r.y + r.h));
    return PixelClip{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

void Renderer::applyClip() {
    if (!renderer_) return;
    if (clips_.empty()) {
        sign(0xc11bull);
        setDeviceClip(std::nullopt);
        return;
    }
    // SDL treats an empty clip rectangle as "no clipping", so an empty
    // intersection is kept here and drawing is skipped while it is on top.
    if (clips_.back().w <= 0) return;
    std::optional<PixelClip> c = deviceClip();
    SDL_Rect sr{c->x, c->y, c->w, c->h};
    sign(&sr, sizeof sr);
    setDeviceClip(c);
}

std::vector<uint8_t> Renderer::readPixels() {
    std::vector<uint8_t> pixels;
    if (!renderer_ || width_ <= 0 || height_ <= 0) return pixels;
    if (recording_) drawRecordingDirectly();
    replayRecorded();
    pixels.resize(size_t(width_) * size_t(height_) * 4);
    // Read-back must see the whole output, whatever clip is active.
    SDL_Rect clipSaved;
    SDL_bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &clipSaved);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width_ * 4) != 0) {
        log::error(std::string("Renderer: cannot read pixels back: ") + SDL_GetError());
        pixels.clear();
    }
    if (clipped) SDL_RenderSetClipRect(renderer_, &clipSaved);
    return pixels;
}

Color Renderer::readPixel(int x, int y) {
    if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    if (recording_) drawRecordingDirectly();
    replayRecorded();
    uint8_t p[4] = {0, 0, 0, 0};
    SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, p, 4) != 0) return Color::clear();
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Renderer::savePng(const std::string& path) {
    std::vector<uint8_t> pixels = readPixels();
    if (pixels.empty()) return false;
    // The surface borrows the vector's memory without copying it, so pixels must stay alive and
    // unchanged until the surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width_, height_, 32, width_ * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log::error(std::string("Renderer: cannot wrap the screenshot: ") + SDL_GetError());
        return false;
    }
    // A reader never sees half a file: write beside it, then rename into place.
    std::string tmp = path + ".tmp";
    bool ok = IMG_SavePNG(s, tmp.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) {
        // The message is taken before the cleanup below, and a failed removal is ignored because
        // the save has already failed.
        log::error("Renderer: cannot write " + tmp + ": " + IMG_GetError());
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        log::error("Renderer: cannot move the screenshot to " + path + ": " + ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace wn
