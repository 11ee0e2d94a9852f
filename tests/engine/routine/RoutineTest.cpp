/*
 * Drives coroutine routines and named delayed calls with a hand-advanced clock, so every wait ends
 * on a predictable frame. Starting a routine runs it at once to its first wait; after that, each
 * step of the list resumes those whose wait is over. Most tests record what ran in a vector or
 * counter and compare it after a number of frames. Lifetime is watched through weak pointers to a
 * value held in a coroutine's parameters.
 */
#include "engine/routine/Routine.h"
#include "engine/routine/DelayedCalls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace wn;

namespace {

// The list keeps the clock's address, so the clock is declared first and outlives it.
struct Clocked : ::testing::Test {
    RoutineClock clock;
    RoutineList list{&clock};
    // One frame: game time follows the scale, real time does not.
    void frame(double dt = 0.1, double scale = 1.0) {
        // The clock moves before the list is stepped, so a routine resumed in this frame already
        // sees the new time and measures its next wait from there.
        clock.frame++;
        clock.gameTime += dt * scale;
        clock.realTime += dt;
        list.step();
        list.stepEndOfFrame();
    }
};

// The reference parameter is not copied into the coroutine frame, so the vector must outlive the
// routine.
Routine record(std::vector<std::string>& log) {
    log.push_back("a");
    co_await nextFrame();
    log.push_back("b");
    co_await waitSeconds(0.25);
    log.push_back("c");
    co_await endOfFrame();
    log.push_back("d");
}

TEST_F(Clocked, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    std::vector<std::string> log;
    list.start(record(log));
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    frame(); // b, then waits 0.25 s from t=0.1
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    frame(); // t=0.2
    frame(); // t=0.3
    EXPECT_EQ(log.size(), 2u);
    frame(); // t=0.4 >= 0.35: c, then d at the end of that same frame
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(list.empty());
}

TEST_F(Clocked, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    bool game = false, real = false;
    // A coroutine lambda's captures stay in the lambda object, not in the coroutine frame. Holding
    // it in a named variable keeps them alive across the waits.
    auto g = [&]() -> Routine {
        co_await waitSeconds(1.0);
        game = true;
    };
    auto r = [&]() -> Routine {
        co_await waitRealSeconds(1.0);
        real = true;
    };
    list.start(g());
    list.start(r());
    // Eleven frames, not ten: adding 0.1 ten times in doubles gives slightly less than 1.0, so the
    // tenth frame could miss the deadline.
    for (int i = 0; i < 11; ++i)
        frame(0.1, 0.0); // paused game
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    for (int i = 0; i < 11; ++i)
        frame(0.1, 1.0);
    EXPECT_TRUE(game);
}

TEST_F(Clocked, ConditionIsTestedFromTheNextFrame) {
    int tests = 0;
    bool flag = true, after = false;
    auto w = [&]() -> Routine {
        co_await waitUntil([&] {
            ++tests;
            return flag;
        });
        after = true;
    };
    list.start(w());
    // The flag is already true, yet starting the routine must not evaluate the condition; the
    // first test belongs to the next frame.
    EXPECT_EQ(tests, 0);
    frame();
    EXPECT_EQ(tests, 1);
    EXPECT_TRUE(after);
}

Routine child(std::vector<std::string>& log) {
    log.push_back("child-start");
    co_await nextFrame();
    log.push_back("child-end");
}

Routine parent(std::vector<std::string>& log) {
    log.push_back("parent-start");
    co_await child(log);
    log.push_back("parent-end");
}

TEST_F(Clocked, AwaitingARoutineRunsItAsAChild) {
    std::vector<std::string> log;
    list.start(parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
    frame();
    // The parent resumes in the same frame in which its child finishes, with no extra frame in
    // between.
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

struct Tracker {
    std::shared_ptr<int> alive;
};

TEST_F(Clocked, StoppingDestroysTheFrameAndItsLocals) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    auto holdsToken = [](std::shared_ptr<int> t) -> Routine {
        for (;;)
            co_await nextFrame();
    };
    // Moving the token in leaves the coroutine's parameter as its sole owner, so the weak pointer
    // expires exactly when the frame is destroyed.
    RoutineId id = list.start(holdsToken(std::move(token)));
    frame();
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(list.stop(id));
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(list.isRunning(id));
}

TEST_F(Clocked, ARoutineMayStopItsWholeListWhileRunning) {
    int after = 0;
    auto self = [&]() -> Routine {
        co_await nextFrame();
        // The first routine to resume clears the list while that list is being stepped, removing
        // itself and its sibling. Neither may get past its next wait.
        list.stopAll(); // e.g. its object was switched off from inside
        co_await nextFrame();
        ++after;
    };
    list.start(self());
    list.start(self());
    frame();
    frame();
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(Clocked, OwnerGoingAwayDestroysPendingRoutines) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    {
        RoutineList owned(&clock);
        // The temporary lambda captures nothing; the token travels as a by-value parameter, which
        // lives in the coroutine frame after the lambda is gone.
        owned.start([](std::shared_ptr<int> t) -> Routine { co_await waitSeconds(100); }(token));
        token.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

TEST_F(Clocked, ErrorsInsideARoutineEndItWithoutEscaping) {
    auto bad = []() -> Routine {
        co_await nextFrame();
        throw std::runtime_error("boom");
    };
    list.start(bad());
    // The exception must stop at the routine: if it left step(), this call would throw and the
    // test would fail here.
    frame();
    EXPECT_TRUE(list.empty());
}

TEST_F(Clocked, DelayedCallsRunOnceInTimeOrderAndCanBeCancelledByName) {
    DelayedCalls calls(&clock);
    std::vector<std::string> log;
    // Registered latest first, so the expected order shows that due time decides, not the order of
    // the invoke() calls.
    calls.invoke("late", 0.3, [&] { log.push_back("late"); });
    calls.invoke("soon", 0.0, [&] { log.push_back("soon"); });
    calls.invoke("never", 0.1, [&] { log.push_back("never"); });
    EXPECT_TRUE(calls.isInvoking("never"));
    calls.cancel("never");
    EXPECT_FALSE(calls.isInvoking("never"));
    calls.step(); // same frame: nothing yet, even for 0 s
    EXPECT_TRUE(log.empty());
    for (int i = 0; i < 4; ++i) {
        clock.frame++;
        clock.gameTime += 0.1;
        calls.step();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"soon", "late"}));
    EXPECT_FALSE(calls.isInvoking());
}

TEST_F(Clocked, ADelayedCallMayScheduleAnother) {
    DelayedCalls calls(&clock);
    int n = 0;
    // The function captures itself by reference and so must outlive the pending calls. Runs one
    // and two schedule a successor, the third does not, so n stops at 3 although ten frames pass.
    std::function<void()> again = [&] {
        if (++n < 3) calls.invoke("again", 0.1, again);
    };
    calls.invoke("again", 0.1, again);
    for (int i = 0; i < 10; ++i) {
        clock.frame++;
        clock.gameTime += 0.1;
        calls.step();
    }
    EXPECT_EQ(n, 3);
}

} // namespace
