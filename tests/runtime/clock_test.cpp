/*
 * Tests timers and time on a hand-driven clock, then the main-thread queue and the thread pool.
 * Virtual time moves only when a test calls Advance or Resume, so firing times can be compared
 * exactly and nothing sleeps. Callbacks append to local vectors or counters, which the test reads
 * once the clock, queue or pool has finished running them. The queue test must bind the queue to
 * its own thread before draining it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/clock.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/thread_pool.h"
#include "support/unhandled_capture.h"

namespace {

TEST(ClockTest, VirtualClockFiresDueTimersInOrderAtTheirDueTime) {
    rt::VirtualClock clock;
    std::vector<std::pair<int, double>> fired;
    // Makes a callback that records its id and the clock's time when it fires. The id is captured
    // by value because the parameter is gone by the time the timer runs.
    auto at = [&](int id) { return [&fired, &clock, id] { fired.emplace_back(id, clock.RealtimeSinceStartup()); }; };
    clock.StartTimer(0.3, at(3));
    clock.StartTimer(0.1, at(1));
    rt::TimerId cancelled = clock.StartTimer(0.2, at(99));
    // Due at the same moment as id 1 but started later, so it must fire second.
    clock.StartTimer(0.1, [&] {
        at(2)();
        clock.StartTimer(0.05, at(4));  // falls inside the same window
    });
    EXPECT_TRUE(clock.CancelTimer(cancelled));
    // The timer is already gone, so a second cancel reports false.
    EXPECT_FALSE(clock.CancelTimer(cancelled));

    clock.Advance(0.5);
    ASSERT_EQ(fired.size(), 4u);
    // Id 4 is started at 0.1 for 0.05 more, so it is due at 0.15 and overtakes id 3. The cancelled
    // 99 never appears.
    const std::pair<int, double> expected[] = {{1, 0.1}, {2, 0.1}, {4, 0.15}, {3, 0.3}};
    for (size_t i = 0; i < fired.size(); ++i) {
        EXPECT_EQ(fired[i].first, expected[i].first);
        EXPECT_DOUBLE_EQ(fired[i].second, expected[i].second);
    }
    EXPECT_DOUBLE_EQ(clock.RealtimeSinceStartup(), 0.5);
    EXPECT_EQ(clock.PendingTimers(), 0u);
}

// A wake from sleep: what fell due fires once, in due order, at the wake; a loop that waits 3 s
// between tries makes one try across an hour asleep, and its next wait counts from the wake.
TEST(ClockTest, ResumeFiresWhatFellDueOnceAtTheWake) {
    rt::VirtualClock clock;
    std::vector<std::pair<int, double>> fired;
    // A std::function, so that the body can name itself to start the next wait.
    std::function<void()> retry = [&] {
        fired.emplace_back(0, clock.RealtimeSinceStartup());
        clock.StartTimer(3, retry);
    };
    clock.StartTimer(3, retry);
    clock.StartTimer(1000, [&] { fired.emplace_back(1, clock.RealtimeSinceStartup()); });
    clock.StartTimer(7200, [&] { fired.emplace_back(2, clock.RealtimeSinceStartup()); });  // after the wake

    // Going from one due time to the next, as Advance does, would give the loop 3600 / 3 = 1200
    // tries here.
    clock.Resume(3600);
    const std::vector<std::pair<int, double>> atWake = {{0, 3600}, {1, 3600}};
    EXPECT_EQ(fired, atWake);
    EXPECT_DOUBLE_EQ(clock.RealtimeSinceStartup(), 3600);
    clock.Advance(3);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired.back(), std::make_pair(0, 3603.0));
    // The loop's next wait, due at 3606, and the timer due at 7200.
    EXPECT_EQ(clock.PendingTimers(), 2u);
}

TEST(ClockTest, VirtualWallClockMovesWithAdvance) {
    rt::VirtualClock clock;
    clock.SetUtcNowTicks(1000 * rt::kTicksPerSecond);
    clock.SetLocalOffsetTicks(3600 * rt::kTicksPerSecond);
    clock.Advance(2.5);
    // 1000 s + 2.5 s, written as 1002 whole seconds and a half so that the sum stays in integers.
    EXPECT_EQ(clock.UtcNowTicks(), 1002 * rt::kTicksPerSecond + rt::kTicksPerSecond / 2);
    EXPECT_EQ(clock.LocalOffsetTicks(clock.UtcNowTicks()), 3600 * rt::kTicksPerSecond);

    {
        // Installs the virtual clock as the current one until the block ends, after which the
        // system clock is current again.
        rt::ScopedClock scoped(clock);
        EXPECT_EQ(&rt::Clock::Current(), &clock);
    }
    EXPECT_EQ(&rt::Clock::Current(), &rt::SystemClock::Instance());
    // The system clock reads a date after 2020-01-01 and never runs backwards.
    EXPECT_GT(rt::SystemClock::Instance().UtcNowTicks(), 637134336000000000LL);
    double a = rt::SystemClock::Instance().RealtimeSinceStartup();
    EXPECT_LE(a, rt::SystemClock::Instance().RealtimeSinceStartup());
}

TEST(MainThreadQueueTest, RunPendingRunsWhatWasQueuedBeforeAndReportsThrows) {
    auto& q = rt::MainQueue();
    q.BindToCurrentThread();
    EXPECT_TRUE(q.IsMainThread());
    EXPECT_EQ(rt::CurrentExecutor(), &q);

    // Collects the message of a task that throws, so the pass can go on to the tasks behind it.
    testsupport::UnhandledCapture errors;
    std::vector<int> ran;
    q.Post([&] { ran.push_back(1); });
    q.Post([&] { throw std::runtime_error("bad"); });
    q.Post([&] {
        ran.push_back(2);
        q.Post([&] { ran.push_back(3); });  // waits for the next pass
    });
    // The task that threw counts as run, hence three.
    EXPECT_EQ(q.RunPending(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"bad"});
    EXPECT_EQ(q.RunPending(), 1u);
    EXPECT_EQ(q.RunPending(), 0u);

    // A plain bool is enough, because join orders the other thread's write before the read below.
    bool threw = false;
    std::thread other([&] {
        EXPECT_FALSE(q.IsMainThread());
        EXPECT_EQ(rt::CurrentExecutor(), nullptr);
        try {
            q.RunPending();
        } catch (const std::logic_error&) {
            threw = true;
        }
    });
    other.join();
    EXPECT_TRUE(threw);
}

TEST(ThreadPoolTest, WaitIdleCoversWorkPostedByWork) {
    rt::ThreadPool pool(3);
    // Atomic because tasks run on several workers. The counters are destroyed before the pool, so
    // WaitIdle must not return while a task can still touch them.
    std::atomic<int> count{0};
    std::atomic<int> onPool{0};
    for (int i = 0; i < 20; ++i) {
        pool.Post([&] {
            if (rt::CurrentExecutor() == &pool) ++onPool;
            pool.Post([&] { ++count; });
            ++count;
        });
    }
    pool.WaitIdle();
    // 20 outer tasks and the 20 they post; onPool counts the outer ones only.
    EXPECT_EQ(count.load(), 40);
    EXPECT_EQ(onPool.load(), 20);
}

}  // namespace
