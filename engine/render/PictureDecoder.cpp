#include "engine/render/PictureDecoder.h"

#include "engine/platform/TaskThread.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace wn {

namespace {

// Averages source rows, one at a time, into the rows of a smaller picture:
// each source pixel falls into exactly one target pixel, so a full-size copy
// of the picture is never needed. Colours are summed weighted by alpha.
class RowShrinker {
  public:
    RowShrinker(int srcW, int srcH, int dstW, int dstH)
        : srcW_(srcW), srcH_(srcH), out_(dstW, dstH), column_(size_t(srcW)), sums_(size_t(dstW) * 5) {
        for (int x = 0; x < srcW; ++x)
            column_[size_t(x)] = int(std::int64_t(x) * dstW / srcW);
    }

    // Rows in order from the top, srcW tightly packed RGBA pixels each.
    void addRow(const std::uint8_t* rgba) {
        const int dy = int(std::int64_t(y_) * out_.height / srcH_);
        for (int x = 0; x < srcW_; ++x) {
            const std::uint8_t* p = rgba + size_t(x) * 4;
            std::uint64_t* s = &sums_[size_t(column_[size_t(x)]) * 5];
            s[0] += std::uint64_t(p[0]) * p[3];
            s[1] += std::uint64_t(p[1]) * p[3];
            s[2] += std::uint64_t(p[2]) * p[3];
            s[3] += p[3];
            s[4] += 1;
        }
        ++y_;
        const bool lastOfRow = y_ == srcH_ || int(std::int64_t(y_) * out_.height / srcH_) != dy;
        if (lastOfRow) emit(dy);
    }

    PixelImage take() { return std::move(out_); }

  private:
    void emit(int dy) {
        for (int dx = 0; dx < out_.width; ++dx) {
            std::uint64_t* s = &sums_[size_t(dx) * 5];
            std::uint8_t* d = out_.at(dx, dy);
            if (s[4] == 0) continue;
            if (s[3] > 0) {
                for (int c = 0; c < 3; ++c)
                    d[c] = std::uint8_t((s[c] + s[3] / 2) / s[3]);
            }
            d[3] = std::uint8_t((s[3] + s[4] / 2) / s[4]);
            std::fill(s, s + 5, 0);
        }
    }

    int srcW_, srcH_;
    int y_ = 0;
    PixelImage out_;
    std::vector<int> column_;
    std::vector<std::uint64_t> sums_; // per target column: r*a, g*a, b*a, a, count
};

// Feeds every row of the surface, as RGBA, to `row`. Paletted and colour-keyed
// pictures are converted whole by SDL (it turns the colour key into
// transparency); everything else one row at a time.
template <class F> bool forEachRgbaRow(SDL_Surface* s, F&& row, std::string* error) {
    const bool whole = SDL_ISPIXELFORMAT_INDEXED(s->format->format) || SDL_HasColorKey(s);
    if (whole) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        if (!c) {
            *error = SDL_GetError();
            return false;
        }
        if (SDL_MUSTLOCK(c)) SDL_LockSurface(c);
        for (int y = 0; y < c->h; ++y)
            row(static_cast<const std::uint8_t*>(c->pixels) + size_t(y) * size_t(c->pitch));
        if (SDL_MUSTLOCK(c)) SDL_UnlockSurface(c);
        SDL_FreeSurface(c);
        return true;
    }
    std::vector<std::uint8_t> buffer(size_t(s->w) * 4);
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    bool ok = true;
    for (int y = 0; y < s->h && ok; ++y) {
        const void* src = static_cast<const std::uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        if (SDL_ConvertPixels(s->w, 1, s->format->format, src, s->pitch, SDL_PIXELFORMAT_RGBA32,
                              buffer.data(), s->w * 4) != 0) {
            *error = SDL_GetError();
            ok = false;
            break;
        }
        row(buffer.data());
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return ok;
}

} // namespace

std::pair<int, int> PictureDecoder::fittedSize(int width, int height, const Limits& limits) {
    if (width <= 0 || height <= 0) return {0, 0};
    double k = 1;
    if (limits.maxWidth > 0) k = std::min(k, double(limits.maxWidth) / width);
    if (limits.maxHeight > 0) k = std::min(k, double(limits.maxHeight) / height);
    if (k >= 1) return {width, height};
    int w = std::max(1, int(std::lround(width * k)));
    int h = std::max(1, int(std::lround(height * k)));
    if (limits.maxWidth > 0) w = std::min(w, limits.maxWidth);
    if (limits.maxHeight > 0) h = std::min(h, limits.maxHeight);
    return {w, h};
}

PixelImage PictureDecoder::shrink(const PixelImage& source, int width, int height) {
    width = std::clamp(width, 1, std::max(1, source.width));
    height = std::clamp(height, 1, std::max(1, source.height));
    if (width == source.width && height == source.height) return source;
    RowShrinker s(source.width, source.height, width, height);
    for (int y = 0; y < source.height; ++y)
        s.addRow(source.at(0, y));
    return s.take();
}

PictureDecoder::Result PictureDecoder::decode(std::span<const std::uint8_t> bytes, std::string_view format,
                                              const Limits& limits) {
    Result r;
    r.decodedOn = std::this_thread::get_id();
    if (bytes.empty()) {
        r.error = "no bytes";
        return r;
    }
    SDL_Surface* s = TextureCache::decodeAs(bytes, format);
    if (!s) {
        r.error = IMG_GetError();
        return r;
    }
    if (limits.maxPixels > 0 && std::uint64_t(s->w) * std::uint64_t(s->h) > limits.maxPixels) {
        r.error = std::to_string(s->w) + " x " + std::to_string(s->h) + " is over the budget of " +
                  std::to_string(limits.maxPixels) + " pixels";
        SDL_FreeSurface(s);
        return r;
    }
    // Plain names, not a structured binding: the lambdas below capture them.
    const std::pair<int, int> fit = fittedSize(s->w, s->h, limits);
    const int w = fit.first, h = fit.second;
    PixelImage out;
    bool ok;
    if (w == s->w && h == s->h) {
        out = PixelImage(w, h);
        int y = 0;
        ok = forEachRgbaRow(
            s,
            [&](const std::uint8_t* row) {
                std::copy(row, row + size_t(w) * 4, out.at(0, y));
                ++y;
            },
            &r.error);
    } else {
        RowShrinker shrinker(s->w, s->h, w, h);
        ok = forEachRgbaRow(
            s, [&](const std::uint8_t* row) { shrinker.addRow(row); }, &r.error);
        if (ok) out = shrinker.take();
    }
    SDL_FreeSurface(s);
    if (ok) r.image = std::move(out);
    return r;
}

struct PictureDecoder::Pending::State {
    std::atomic<bool> abandoned{false};
    std::atomic<bool> done{false};
    Result result; // written by the worker before `done`, read by the owner after
};

PictureDecoder::Pending& PictureDecoder::Pending::operator=(Pending&& other) noexcept {
    if (this != &other) {
        abandon();
        state_ = std::move(other.state_);
    }
    return *this;
}

PictureDecoder::Pending::~Pending() {
    abandon();
}

void PictureDecoder::Pending::abandon() {
    if (state_) state_->abandoned.store(true);
    state_.reset();
}

bool PictureDecoder::Pending::ready() const {
    return state_ && state_->done.load(std::memory_order_acquire);
}

PictureDecoder::Result PictureDecoder::Pending::take() {
    Result r;
    if (ready()) r = std::move(state_->result);
    state_.reset();
    return r;
}

PictureDecoder::PictureDecoder() {
    // The JPEG and PNG decoders note their start-up in SDL_image's flags on first
    // use; doing it here, on the owner's thread, keeps the worker from writing them.
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    worker_ = std::make_unique<TaskThread>();
}

PictureDecoder::~PictureDecoder() {
    worker_->stop();
}

PictureDecoder::Pending PictureDecoder::submit(std::vector<std::uint8_t> bytes, std::string format,
                                               Limits limits, std::function<void()> wake) {
    auto state = std::make_shared<Pending::State>();
    worker_->post(
        [state, bytes = std::move(bytes), format = std::move(format), limits, wake = std::move(wake)] {
            if (state->abandoned.load()) return;
            Result r = decode(bytes, format, limits);
#if defined(__GLIBC__)
            // The decoders' working memory sits in this thread's own heap, which
            // glibc would otherwise keep around for the next picture.
            malloc_trim(0);
#endif
            if (state->abandoned.load()) return; // nobody waits for it any more: dropped here
            state->result = std::move(r);
            state->done.store(true, std::memory_order_release);
            if (wake) wake();
        });
    return Pending(state);
}

} // namespace wn
