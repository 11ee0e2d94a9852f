#pragma once
// Work that must not hold up a frame (parsing a large answer, say), with its
// result collected later through the future. On the desktop it runs on a
// thread of its own. The browser build has no threads: there the work runs
// from a browser timer between frames, so the frame that started it still
// goes on at once and the future turns ready a moment later, as it would.
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace wn {

namespace detail {
// Browser build only: runs `job` from a timer after the current frame.
void runBetweenFrames(std::function<void()> job);
} // namespace detail

template <class F> auto runOffMainThread(F fn) -> std::future<std::invoke_result_t<F&>> {
#if defined(__EMSCRIPTEN__)
    using R = std::invoke_result_t<F&>;
    auto promise = std::make_shared<std::promise<R>>();
    std::future<R> result = promise->get_future();
    detail::runBetweenFrames([promise, fn = std::move(fn)]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                fn();
                promise->set_value();
            } else {
                promise->set_value(fn());
            }
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
    return result;
#else
    return std::async(std::launch::async, std::move(fn));
#endif
}

} // namespace wn
