#include "engine/render/Renderer.h"

#include "engine/platform/Log.h"
#include "engine/render/FrameRecording.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace wn {

namespace {

Uint8 channel(float v) {
    return Uint8(clamp01(v) * 255.0f + 0.5f);
}

SDL_Color toSdl(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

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
        }
    }
    refreshSize();
}

Renderer::~Renderer() {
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
    r->ownedSurface_ = surface;
    r->ownsRenderer_ = true;
    return r;
}

void Renderer::refreshSize() {
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &width_, &height_) != 0) width_ = height_ = 0;
}

uint32_t Renderer::packRgba(Color c) {
    return uint32_t(channel(c.r)) << 24 | uint32_t(channel(c.g)) << 16 | uint32_t(channel(c.b)) << 8 |
           channel(c.a);
}

void Renderer::beginFrame(Color clear) {
    if (!renderer_) return;
    if (!clips_.empty()) {
        log::warning("Renderer: " + std::to_string(clips_.size()) +
                     " clip(s) still pushed at the start of a frame; every pushClip needs a popClip");
        clips_.clear();
    }
    refreshSize();
    if (deferred_) {
        // A frame left open (drawn, never shown nor dropped) is dropped now.
        if (frameOpen_ && !recording_->empty()) ++framesDiscarded_;
        recording_->clear();
        recording_->addClear(toSdl(clear));
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, channel(clear.r), channel(clear.g), channel(clear.b),
                               channel(clear.a));
        SDL_RenderClear(renderer_);
    }
    frameOpen_ = true;
    stats_ = {};
    signature_ = 0x9e3779b97f4a7c15ull;
    sign(packRgba(clear) ^ (uint64_t(width_) << 32) ^ (uint64_t(height_) << 48));
}

void Renderer::present() {
    if (!renderer_) return;
    submitPending();
    SDL_RenderPresent(renderer_);
}

void Renderer::setDeferred(bool on) {
    if (on == deferred_) return;
    submitPending();
    deferred_ = on;
    if (on && !recording_) recording_ = std::make_unique<FrameRecording>();
}

void Renderer::submitPending() {
    if (frameOpen_) ++framesSubmitted_;
    frameOpen_ = false;
    replayRecorded();
}

void Renderer::replayRecorded() {
    // A read-back mid-frame shows what was drawn so far: it goes to the device now.
    if (!deferred_ || !renderer_ || recording_->empty()) return;
    recording_->replay(renderer_);
    recording_->clear();
}

void Renderer::discardFrame() {
    if (frameOpen_) ++framesDiscarded_;
    frameOpen_ = false;
    if (recording_) recording_->clear();
}

void Renderer::setClipRect(const SDL_Rect* clip) {
    if (deferred_)
        recording_->addClip(clip);
    else
        SDL_RenderSetClipRect(renderer_, clip);
}

int Renderer::geometry(SDL_Texture* texture, bool blend, const SDL_Vertex* vertices, int vertexCount,
                       const int* indices, int count) {
    if (deferred_) {
        recording_->addGeometry(texture, blend, vertices, vertexCount, indices, count);
        return 0;
    }
    if (!blend) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    int rc = indices ? SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, count)
                     : SDL_RenderGeometry(renderer_, texture, vertices, count, nullptr, 0);
    if (!blend) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return rc;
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
    uint64_t tail = bytes;
    for (; i < bytes; ++i)
        tail = (tail << 8) | p[i];
    sign(tail);
}

void Renderer::convert(std::span<const Vertex> vs) {
    converted_.resize(vs.size());
    for (size_t i = 0; i < vs.size(); ++i) {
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
    if (shapes.empty() || !renderer_ || clippedAway()) return;
    convert(shapes.vertices());
    const auto& idx = shapes.indices();
    submitRuns(idx.data(), int(idx.size()), texture);
}

void Renderer::submitRuns(const int* idx, int count, const Texture* texture) {
    // Without indices the vertices themselves run in threes; SDL's software path is
    // quicker that way, so they are not given an index list.
    if (texture) {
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
        if (!submit(idx ? idx + start : nullptr, end - start, idx ? 0 : start, nullptr, !runOpaque)) return;
        start = end;
    }
}

bool Renderer::submit(const int* indices, int count, int firstVertex, const Texture* texture, bool blend) {
    SDL_Texture* t = texture ? texture->sdl() : nullptr;
    sign(uint64_t(reinterpret_cast<uintptr_t>(t)) ^ (blend ? 1u : 0u) ^ (uint64_t(count) << 40));
    if (indices) {
        sign(converted_.data(), converted_.size() * sizeof(SDL_Vertex));
        sign(indices, size_t(count) * sizeof(int));
    } else {
        sign(converted_.data() + firstVertex, size_t(count) * sizeof(SDL_Vertex));
    }
    int rc = indices ? geometry(t, blend, converted_.data(), int(converted_.size()), indices, count)
                     : geometry(t, blend, converted_.data() + firstVertex, count, nullptr, count);
    if (rc != 0) {
        log::error(std::string("Renderer: geometry refused: ") + SDL_GetError());
        return false;
    }
    stats_.drawCalls++;
    stats_.triangles += count / 3;
    return true;
}

void Renderer::drawRaw(const SDL_Vertex* vertices, int count, const Texture* texture) {
    if (count < 3 || !renderer_ || clippedAway()) return;
    bool opaque = !texture;
    for (int i = 0; opaque && i < count; ++i)
        opaque = vertices[i].color.a == 255;
    sign(uint64_t(reinterpret_cast<uintptr_t>(texture ? texture->sdl() : nullptr)) ^ (uint64_t(count) << 40));
    sign(vertices, size_t(count) * sizeof(SDL_Vertex));
    int rc = geometry(texture ? texture->sdl() : nullptr, !opaque, vertices, count, nullptr, count);
    if (rc != 0) {
        log::error(std::string("Renderer: geometry refused: ") + SDL_GetError());
        return;
    }
    stats_.drawCalls++;
    stats_.triangles += count / 3;
}

void Renderer::fillRect(Rect r, Color c) {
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
    for (int i : indices) {
        if (i < 0 || size_t(i) >= vertices.size()) {
            log::error("Renderer: triangle index " + std::to_string(i) + " is outside the " +
                       std::to_string(vertices.size()) + " vertices given; nothing drawn");
            return;
        }
    }
    convert(vertices);
    const Texture* usable = texture && texture->valid() ? texture : nullptr;
    int count = indices.empty() ? int(vertices.size() / 3 * 3) : int(indices.size() / 3 * 3);
    if (count == 0) return;
    submitRuns(indices.empty() ? nullptr : indices.data(), count, usable);
}

void Renderer::pushClip(Rect r) {
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        float x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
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
    applyClip();
}

std::optional<Rect> Renderer::clip() const {
    if (clips_.empty()) return std::nullopt;
    return clips_.back();
}

void Renderer::applyClip() {
    if (!renderer_) return;
    if (clips_.empty()) {
        sign(0xc11bull);
        setClipRect(nullptr);
        return;
    }
    // SDL treats an empty clip rectangle as "no clipping", so an empty
    // intersection is kept here and drawing is skipped while it is on top.
    const Rect& r = clips_.back();
    if (r.w <= 0) return;
    int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
    int x1 = int(std::lround(r.x + r.w)), y1 = int(std::lround(r.y + r.h));
    SDL_Rect sr{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    sign(&sr, sizeof sr);
    setClipRect(&sr);
}

std::vector<uint8_t> Renderer::readPixels() {
    std::vector<uint8_t> pixels;
    if (!renderer_ || width_ <= 0 || height_ <= 0) return pixels;
    pixels.resize(size_t(width_) * size_t(height_) * 4);
    replayRecorded();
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
    uint8_t p[4] = {0, 0, 0, 0};
    replayRecorded();
    SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, p, 4) != 0) return Color::clear();
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Renderer::savePng(const std::string& path) {
    std::vector<uint8_t> pixels = readPixels();
    if (pixels.empty()) return false;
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
