/*
 * Runs posted tasks on one worker thread fed by a mutex-guarded queue. post() and stop() change
 * the shared state and signal the condition variable; run() wakes, swaps the whole queue out and
 * works through it unlocked, so a task may post more. The pump follows each batch, and its answer
 * sets how the next wait goes.
 */
#include "engine/platform/TaskThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace wn {

struct TaskThread::Core {
    std::function<bool()> pump;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> tasks;
    bool stopping = false;
    std::thread thread;

    bool stopped() {
        std::lock_guard lock(mutex);
        return stopping;
    }

    void run() {
        bool busy = false;
        for (;;) {
            std::deque<Task> batch;
            {
                std::unique_lock lock(mutex);
                // While the pump reports work, the wait gives up after 2 ms, so even an empty
                // batch leads to another pump call; otherwise it sleeps until a task or stop().
                if (busy)
                    wake.wait_for(lock, std::chrono::milliseconds(2),
                                  [this] { return stopping || !tasks.empty(); });
                else
                    wake.wait(lock, [this] { return stopping || !tasks.empty(); });
                if (stopping) break;
                batch.swap(tasks);
            }
            for (auto& t : batch) {
                if (stopped()) return; // stop() drops the rest of a batch too
                t();
            }
            if (stopped()) return;
            busy = pump && pump();
        }
    }
};

TaskThread::TaskThread(std::function<bool()> pump) : core_(std::make_shared<Core>()) {
    core_->pump = std::move(pump);
    core_->thread = std::thread([core = core_.get()] { core->run(); });
}

TaskThread::~TaskThread() {
    stop();
}

void TaskThread::post(Task task) {
    {
        std::lock_guard lock(core_->mutex);
        if (core_->stopping) return;
        core_->tasks.push_back(std::move(task));
    }
    core_->wake.notify_one();
}

void TaskThread::stop() {
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
        core_->tasks.clear();
    }
    core_->wake.notify_all();
    // Once joined, the thread is no longer joinable, so the destructor's stop() after an explicit
    // one doesn't join again.
    if (core_->thread.joinable()) core_->thread.join();
}

bool TaskThread::onThread() const {
    return std::this_thread::get_id() == core_->thread.get_id();
}

} // namespace wn
