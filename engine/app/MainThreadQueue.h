#pragma once
// Work handed to the main loop by other threads (an ad network's events, for
// one). post() may be called from any thread; drain() runs everything posted
// so far, in order, and only ever on the thread that created the queue, so the
// tasks may touch the store, the scene and the UI like any other frame code.
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace wn {

class MainThreadQueue {
  public:
    using Task = std::function<void()>;

    MainThreadQueue() : owner_(std::this_thread::get_id()) {}
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Any thread. `wake`, when set, is told after each post so a loop that
    // sleeps while nothing changes can come round to drain.
    void post(Task task);
    // The owning thread only (asserted). Tasks posted while draining wait for the next drain.
    std::size_t drain();

    bool onOwnerThread() const {
#if defined(__EMSCRIPTEN__)
        return true; // the browser build runs everything on its one thread
#else
        return std::this_thread::get_id() == owner_;
#endif
    }
    std::size_t size() const;

    std::function<void()> wake;

  private:
    std::thread::id owner_;
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

} // namespace wn
