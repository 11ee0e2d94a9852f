#pragma once
// A worker of its own that runs posted tasks one after another, in order: what
// an ad SDK's thread is to the game. On the desktop it is a real thread. In the
// browser build there are no threads, so the tasks run from the browser's
// timers between frames instead; either way a task never runs inside the
// post() that queued it, and the code that posts cannot tell the difference.
#include <functional>
#include <memory>

namespace wn {

class TaskThread {
  public:
    using Task = std::function<void()>;
    // After each batch of tasks the worker calls `pump`, when set; while it
    // returns true (work in flight, such as transfers) the worker comes back
    // every few milliseconds to call it again, even with no task queued.
    explicit TaskThread(std::function<bool()> pump = {});
    // Same as stop().
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    // Any thread: queues `task`. Ignored once stopped.
    void post(Task task);
    // Drops what is still queued and waits for a running task to end; no task
    // or pump runs afterwards. Called by the destructor too.
    void stop();
    // True on the worker, while it runs a task or the pump.
    bool onThread() const;

    struct Core; // the platform's part, defined beside its implementation

  private:
    std::shared_ptr<Core> core_;
};

} // namespace wn
