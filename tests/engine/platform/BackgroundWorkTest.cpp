// The two ways work leaves the frame: TaskThread (a worker running posted
// tasks in order) and runOffMainThread (one job, its result in a future).
#include "engine/platform/Background.h"
#include "engine/platform/TaskThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Waits (bounded) until `done` holds; the worker runs on its own clock.
template <class F> bool eventually(F done) {
    for (int i = 0; i < 2000 && !done(); ++i)
        std::this_thread::sleep_for(1ms);
    return done();
}

TEST(TaskThread, RunsTasksInOrderOnItsOwnThreadNeverInsidePost) {
    wn::TaskThread worker;
    std::mutex m;
    std::vector<int> seen;
    std::atomic<int> onWorker{0};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 50; ++i)
        worker.post([&, i] {
            if (worker.onThread() && std::this_thread::get_id() != caller) ++onWorker;
            std::lock_guard lock(m);
            seen.push_back(i);
        });
    EXPECT_FALSE(worker.onThread());
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(m);
        return seen.size() == 50;
    }));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(seen[size_t(i)], i);
    EXPECT_EQ(onWorker.load(), 50);
}

TEST(TaskThread, StopDropsWhatIsQueuedAndRunsNothingAfterwards) {
    auto worker = std::make_unique<wn::TaskThread>();
    std::mutex m;
    std::condition_variable cv;
    bool release = false, started = false;
    std::atomic<int> ran{0};
    worker->post([&] {
        std::unique_lock lock(m);
        started = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    });
    for (int i = 0; i < 10; ++i)
        worker->post([&] { ++ran; });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return started; });
    }
    std::thread releaser([&] {
        std::this_thread::sleep_for(20ms);
        std::lock_guard lock(m);
        release = true;
        cv.notify_all();
    });
    worker->stop(); // waits for the blocked task, drops the ten behind it
    releaser.join();
    worker->post([&] { ++ran; }); // ignored once stopped
    worker.reset();
    EXPECT_EQ(ran.load(), 0);
}

TEST(TaskThread, ThePumpKeepsComingBackWhileItHasWorkInFlight) {
    std::atomic<int> inFlight{0}, pumps{0};
    wn::TaskThread worker([&] {
        ++pumps;
        if (inFlight > 0) --inFlight;
        return inFlight > 0;
    });
    worker.post([&] { inFlight = 5; });
    // One pump after the task, then one per visit while something is in flight,
    // with no further task posted.
    ASSERT_TRUE(eventually([&] { return inFlight == 0; }));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(pumps.load(), 5);
}

TEST(RunOffMainThread, DeliversTheResultOrTheErrorThroughTheFuture) {
    const auto caller = std::this_thread::get_id();
    auto value = wn::runOffMainThread([caller] {
        return std::this_thread::get_id() != caller ? std::string("elsewhere") : std::string("inline");
    });
    EXPECT_EQ(value.get(), "elsewhere");

    auto failing = wn::runOffMainThread([]() -> int { throw std::runtime_error("broken answer"); });
    try {
        failing.get();
        FAIL() << "the job's error was lost";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "broken answer");
    }
}

} // namespace
