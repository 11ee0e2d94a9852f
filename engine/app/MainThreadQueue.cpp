/*
 * Holds posted tasks in a vector under a mutex, and runs neither tasks nor the wake callback while
 * that mutex is held.
 */
#include "engine/app/MainThreadQueue.h"

#include <cassert>

namespace wn {

void MainThreadQueue::post(Task task) {
    if (!task) return;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    if (wake) wake();
}

std::size_t MainThreadQueue::drain() {
    assert(onOwnerThread() && "MainThreadQueue::drain runs on the thread that owns the queue");
    std::vector<Task> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping leaves the queue empty, so a task can post again without deadlocking or
        // lengthening this loop.
        batch.swap(tasks_);
    }
    for (Task& t : batch)
        t();
    return batch.size();
}

std::size_t MainThreadQueue::size() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

} // namespace wn
