#include "engine/platform/TaskThread.h"

#include <emscripten/emscripten.h>

#include <deque>

namespace wn {

// The browser build has one thread. The queue is run from a browser timer
// (setTimeout), which fires between frames: tasks still run after post()
// returns and outside any frame, as a thread's would, only never at the same time.
struct TaskThread::Core {
    std::function<bool()> pump;
    std::deque<Task> tasks;
    bool stopping = false;
    bool scheduled = false; // a timer is set and will run the queue
    bool running = false;

    // Each timer holds the core alive until it fires, even if the TaskThread is gone.
    static void fire(void* arg) {
        auto* holder = static_cast<std::shared_ptr<Core>*>(arg);
        std::shared_ptr<Core> core = std::move(*holder);
        delete holder;
        core->scheduled = false;
        if (!core->stopping) core->runOnce(core);
    }

    static void schedule(const std::shared_ptr<Core>& core, int ms) {
        if (core->scheduled || core->stopping) return;
        core->scheduled = true;
        emscripten_async_call(&Core::fire, new std::shared_ptr<Core>(core), ms);
    }

    void runOnce(const std::shared_ptr<Core>& self) {
        running = true;
        std::deque<Task> batch;
        batch.swap(tasks);
        for (auto& t : batch) {
            if (stopping) break;
            t();
        }
        const bool busy = !stopping && pump && pump();
        running = false;
        if (stopping) return;
        if (!tasks.empty())
            schedule(self, 0);
        else if (busy)
            schedule(self, 2);
    }
};

TaskThread::TaskThread(std::function<bool()> pump) : core_(std::make_shared<Core>()) {
    core_->pump = std::move(pump);
}

TaskThread::~TaskThread() {
    stop();
}

void TaskThread::post(Task task) {
    if (core_->stopping) return;
    core_->tasks.push_back(std::move(task));
    if (!core_->running) Core::schedule(core_, 0);
}

void TaskThread::stop() {
    // Nothing can be running here unless a task stops its own worker; then the
    // batch loop sees `stopping` and ends after that task.
    core_->stopping = true;
    core_->tasks.clear();
}

bool TaskThread::onThread() const {
    return core_->running;
}

} // namespace wn
