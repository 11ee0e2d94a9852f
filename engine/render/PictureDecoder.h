#pragma once
// Pictures that arrive as bytes (downloads), decoded away from the frame. A
// large JPEG or PNG takes a good fraction of a second to decode and its full
// size pixels take tens of megabytes, so the decode runs on a worker and the
// picture is reduced there to the size it is shown at; the main loop then only
// uploads the small result (TextureCache::fromPixels). The worker is a
// TaskThread: a real thread on the desktop, the browser's timers between frames
// in the browser build (which has no threads), where one decode is still one
// long task but no frame waits inside it.
//
// Dropping a request's handle abandons it: the worker skips it when it has not
// begun and throws the result away when it has. The decoder's destructor waits
// for a decode already running (nothing of it outlives the decoder).
#include "engine/render/PixelImage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace wn {

class TaskThread;

class PictureDecoder {
  public:
    struct Limits {
        // The largest picture wanted, in pixels; 0 leaves that side free. The
        // picture is reduced, proportions kept, to fit; it is never enlarged.
        int maxWidth = 0;
        int maxHeight = 0;
        // The most pixels the full-size decode may hold; 0: no budget.
        std::size_t maxPixels = 0;
    };
    struct Result {
        std::optional<PixelImage> image; // empty when the bytes were refused or do not decode
        std::string error;
        std::thread::id decodedOn; // the thread that decoded (diagnostics)
    };

    // Decodes with the named decoder only ("PNG", "JPG", "GIF" or "BMP"), so a
    // caller that checked that format's header knows what will be allocated.
    // Any thread.
    static Result decode(std::span<const std::uint8_t> bytes, std::string_view format, const Limits& limits);
    // The size a width x height picture is reduced to under the limits (at least 1 x 1).
    static std::pair<int, int> fittedSize(int width, int height, const Limits& limits);
    // Reduces a picture by averaging the source pixels under each target pixel
    // (weighted by alpha, so transparent pixels lend no colour). Never enlarges.
    static PixelImage shrink(const PixelImage& source, int width, int height);

    // One request in flight. Move-only; destroying it abandons the request.
    class Pending {
      public:
        Pending() = default;
        Pending(Pending&&) noexcept = default;
        Pending& operator=(Pending&& other) noexcept;
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
        ~Pending();

        bool valid() const { return state_ != nullptr; }
        bool ready() const;
        // The result, once ready(); the handle is empty afterwards.
        Result take();

        struct State;

      private:
        friend class PictureDecoder;
        explicit Pending(std::shared_ptr<State> state) : state_(std::move(state)) {}
        void abandon();
        std::shared_ptr<State> state_;
    };

    PictureDecoder();
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Queues a decode. `wake`, when set, is called on the worker once the
    // result is in (the sleeping main loop's cross-thread wake-up).
    Pending submit(std::vector<std::uint8_t> bytes, std::string format, Limits limits,
                   std::function<void()> wake = {});

  private:
    std::unique_ptr<TaskThread> worker_;
};

} // namespace wn
