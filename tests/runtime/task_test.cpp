/*
 * Drives the coroutine task runtime from a single test thread and checks when, where and how tasks
 * end. Most tests keep a task pending through a completion source, finish it from a chosen thread,
 * and then look at the tasks built on top of it. Work moves only when a test lets it: WaitIdle
 * drains the pool, Pump runs the main queue, and AdvanceMs moves the clock that fires delays. A
 * completion made on the pool only queues the continuation of main-thread code, so the pool has to
 * be drained before the main queue is pumped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/task.h"
#include "support/unhandled_capture.h"
#include "support/virtual_time.h"

namespace {

using rt::Task;
using rt::TaskCompletionSource;

class TaskTest : public ::testing::Test {
protected:
    // Timers follow this clock rather than real time, so a delay ends only when a test advances
    // it, and a boundary such as 99 ms against 100 ms can be checked exactly.
    testsupport::VirtualTime time_;
};

// The task is taken by value, so the coroutine frame keeps its own handle while suspended. The
// trace is a plain pointer and must outlive the frame. "before" is written during the call itself
// and "after" only once the await has ended, which lets callers see on which side of the
// suspension the code stands.
Task<int> AwaitAndAdd(Task<int> t, int add, std::vector<std::string>* trace) {
    trace->push_back("before");
    int v = co_await t;
    trace->push_back("after");
    co_return v + add;
}

TEST_F(TaskTest, RunsEagerlyUpToTheFirstSuspension) {
    std::vector<std::string> trace;
    TaskCompletionSource<int> tcs;
    Task<int> t = AwaitAndAdd(tcs.GetTask(), 1, &trace);
    EXPECT_EQ(trace, std::vector<std::string>{"before"});
    EXPECT_FALSE(t.IsCompleted());
    // Completed on the awaiter's own executor: the continuation runs inline.
    tcs.SetResult(41);
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(t.Result(), 42);

    // Awaiting a completed task does not suspend at all.
    trace.clear();
    Task<int> done = AwaitAndAdd(rt::FromResult(1), 1, &trace);
    EXPECT_EQ(done.Result(), 2);
}

TEST_F(TaskTest, PoolCompletionResumesOnTheMainQueueOnlyWhenPumped) {
    std::vector<std::string> trace;
    TaskCompletionSource<int> tcs;
    Task<int> t = AwaitAndAdd(tcs.GetTask(), 0, &trace);
    std::thread::id resumedOn;
    // Registered before the source completes, so the callback has to wait for the coroutine to end
    // and records the thread on which that happened.
    t.OnCompleted([&] { resumedOn = std::this_thread::get_id(); });

    // The lambda holds a copy of the source, and completing the copy completes the task handed out
    // by the original: both refer to one shared state.
    rt::Pool().Post([tcs] { tcs.SetResult(7); });
    rt::Pool().WaitIdle();
    EXPECT_TRUE(tcs.GetTask().IsCompleted());
    EXPECT_FALSE(t.IsCompleted()) << "main-thread code resumed on a pool thread";
    // The one entry is the coroutine's continuation. The OnCompleted callback cannot be queued
    // yet, because the task it watches has not ended.
    EXPECT_EQ(rt::MainQueue().PendingCount(), 1u);

    time_.Pump();
    EXPECT_EQ(t.Result(), 7);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(TaskTest, CodeStartedOnThePoolResumesOnThePool) {
    auto mainId = std::this_thread::get_id();
    // The lambda itself returns a task, and Run hands back Task<bool> rather than a task inside a
    // task, so onPool ends only when the inner coroutine does.
    Task<bool> onPool = rt::Run([mainId]() -> Task<bool> {
        bool started = rt::CurrentExecutor() == &rt::Pool();
        co_await rt::Delay(10);  // fired on the test thread, resumed through the pool
        co_return started && rt::CurrentExecutor() == &rt::Pool() && std::this_thread::get_id() != mainId;
    });
    // The coroutine must reach its Delay before the clock moves. If time advanced first, the timer
    // would start after the jump and the 10 ms would still lie ahead. The second WaitIdle then
    // lets the resumed half finish on the pool.
    rt::Pool().WaitIdle();
    time_.AdvanceMs(10);
    rt::Pool().WaitIdle();
    ASSERT_TRUE(onPool.IsCompleted());
    EXPECT_TRUE(onPool.Result());

    Task<int> value = rt::Run([] { return 5; });
    // The exception does not come out of Run or disturb the pool; it is stored in the returned
    // task, which ends as faulted.
    Task<int> thrown = rt::Run([]() -> int { throw std::runtime_error("pool"); });
    rt::Pool().WaitIdle();
    EXPECT_EQ(value.Result(), 5);
    EXPECT_TRUE(thrown.IsFaulted());
}

// Yielding first makes the throw happen after a suspension, so the caller receives a pending task
// and the exception must travel through the resumed coroutine. The main queue has to be pumped
// before the outcome can be read.
Task<int> Throws(bool cancel) {
    co_await rt::Yield();
    if (cancel) throw rt::OperationCanceledException();
    throw std::runtime_error("boom");
}

// How the task itself ends, which is kept apart from what an await of it throws: the
// tcsSetException row ends as Fault and yet is awaited as "canceled".
enum class Outcome { Value, Fault, Cancel };

TEST_F(TaskTest, FaultedAndCanceledAreDistinctOutcomes) {
    struct Case {
        const char* name;
        // A factory rather than a ready task, so each task is created inside the loop, under its
        // own trace and just before the pump.
        std::function<Task<int>()> make;
        Outcome outcome;
        const char* awaitedAs;  // what awaiting it throws, seen by its type
    };
    const Case cases[] = {
        {"value", [] { return rt::FromResult(3); }, Outcome::Value, "value"},
        {"fromException", [] { return rt::FromException<int>(std::make_exception_ptr(std::runtime_error("x"))); },
         Outcome::Fault, "fault"},
        {"fromCanceled", [] { return rt::FromCanceled<int>(); }, Outcome::Cancel, "canceled"},
        {"coroutineThrows", [] { return Throws(false); }, Outcome::Fault, "fault"},
        {"coroutineThrowsCanceled", [] { return Throws(true); }, Outcome::Cancel, "canceled"},
        {"tcsSetException", [] {
             // The way a task is ended decides its state, not the exception's type. The same
             // exception thrown out of a coroutine gives Cancel, as in the coroutineThrowsCanceled
             // row, but passed to SetException it gives Fault.
             TaskCompletionSource<int> tcs;
             tcs.SetException(std::make_exception_ptr(rt::OperationCanceledException()));  // still a fault
             return tcs.GetTask();
         }, Outcome::Fault, "canceled"},
        {"tcsSetCanceled", [] {
             TaskCompletionSource<int> tcs;
             tcs.SetCanceled();
             return tcs.GetTask();
         }, Outcome::Cancel, "canceled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task<int> t = c.make();
        // Needed by the two rows that go through Throws, which are still suspended here; the other
        // rows are complete as soon as they are made.
        time_.Pump();
        ASSERT_TRUE(t.IsCompleted());
        EXPECT_EQ(t.IsCompletedSuccessfully(), c.outcome == Outcome::Value);
        EXPECT_EQ(t.IsFaulted(), c.outcome == Outcome::Fault);
        EXPECT_EQ(t.IsCanceled(), c.outcome == Outcome::Cancel);
        // A cancelled task exposes no exception, so code that reads Exception() must allow for
        // null even when the task did not succeed.
        EXPECT_EQ(t.Exception() != nullptr, c.outcome == Outcome::Fault);
        // Awaiting rethrows the fault as it is, and a cancellation as OperationCanceledException.
        Task<std::string> awaited = [](Task<int> inner) -> Task<std::string> {
            // The cancellation handler comes first so that the general one cannot take its
            // exception. The task is already complete, so this coroutine runs to its end within
            // the call and Result needs no further pump.
            try {
                co_await inner;
                co_return "value";
            } catch (const rt::OperationCanceledException&) {
                co_return "canceled";
            } catch (const std::exception&) {
                co_return "fault";
            }
        }(t);
        EXPECT_EQ(awaited.Result(), c.awaitedAs);
    }
}

TEST_F(TaskTest, SeveralAwaitersShareOneTask) {
    TaskCompletionSource<int> tcs;
    std::vector<std::string> trace;
    std::vector<Task<int>> awaiters;
    // All three coroutines suspend on the same task, and one completion with 10 must resume each
    // of them, giving 10, 11 and 12.
    for (int i = 0; i < 3; ++i) awaiters.push_back(AwaitAndAdd(tcs.GetTask(), i, &trace));
    rt::Pool().Post([tcs] { tcs.SetResult(10); });
    rt::Pool().WaitIdle();
    time_.Pump();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(awaiters[i].Result(), 10 + i);
    // A source can be completed once. After that the Set form throws, while the Try form reports
    // the refusal by returning false.
    EXPECT_THROW(tcs.SetResult(1), rt::InvalidOperationException);
    EXPECT_FALSE(tcs.TrySetCanceled());
}

TEST_F(TaskTest, WhenAnyGivesTheFirstToEndAndPrefersListOrderWhenAlreadyDone) {
    struct Case {
        bool firstDone, secondDone;
        int completeLater;  // index completed after the call, -1 for none
        // Index of the winning task: 0 stands for a, 1 for b.
        int expected;
    };
    const Case cases[] = {{true, true, -1, 0}, {false, true, -1, 1}, {true, false, -1, 0}, {false, false, 1, 1},
                          {false, false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstDone << c.secondDone << c.completeLater);
        TaskCompletionSource<int> a, b;
        if (c.firstDone) a.SetResult(1);
        if (c.secondDone) b.SetException(std::make_exception_ptr(std::runtime_error("b")));
        Task<Task<int>> any = rt::WhenAny(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
        if (c.completeLater == 0) a.SetResult(1);
        if (c.completeLater == 1) b.SetCanceled();
        // The outer task succeeds even when the winner is faulted or cancelled, as b is in some
        // rows. The failure stays in the inner task, and the caller has to look there for it.
        ASSERT_TRUE(any.IsCompletedSuccessfully());
        // Equality tells whether two handles refer to the same task, not whether their results
        // match, so handles from separate GetTask calls compare equal.
        EXPECT_TRUE(any.Result() == (c.expected == 0 ? a.GetTask() : b.GetTask()));
    }
    // Mixed task types: the winner compares equal to the task it came from.
    TaskCompletionSource<int> value;
    // The value source is never completed, so only the delay can win. With differing result types
    // the winner comes back as a Task<void>.
    Task<void> delay = rt::Delay(100);
    Task<Task<void>> mixed = rt::WhenAny(value.GetTask(), delay);
    time_.AdvanceMs(100);
    EXPECT_TRUE(mixed.Result() == delay);
    EXPECT_THROW(rt::WhenAny(std::vector<Task<int>>{}), std::invalid_argument);
}

TEST_F(TaskTest, WhenAllReportsTheFirstFaultInListOrder) {
    auto fault = [](const char* m) { return rt::FromException<int>(std::make_exception_ptr(std::runtime_error(m))); };
    TaskCompletionSource<int> late;
    // Only late is still pending. The faults and the cancellation are there from the start, yet
    // they must not end the combined task early. Once late completes, a fault outranks the
    // cancellation, and "second" outranks "fourth" by its place in the list.
    Task<std::vector<int>> all = rt::WhenAll(std::vector<Task<int>>{rt::FromResult(1), late.GetTask(), fault("second"),
                                                                      rt::FromCanceled<int>(), fault("fourth")});
    EXPECT_FALSE(all.IsCompleted()) << "must wait for every task";
    late.SetResult(2);
    ASSERT_TRUE(all.IsFaulted());
    try {
        std::rethrow_exception(all.Exception());
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "second");
    }

    // Without a fault in the list, a single cancelled task makes the whole result cancelled.
    Task<void> canceled = rt::WhenAll(rt::FromResult(1), rt::FromCanceled<void>());
    EXPECT_TRUE(canceled.IsCanceled());

    Task<std::vector<int>> values = rt::WhenAll(std::vector<Task<int>>{rt::FromResult(1), rt::FromResult(2)});
    EXPECT_EQ(values.Result(), (std::vector<int>{1, 2}));
    // An empty list is complete at once, whereas WhenAny throws for one.
    EXPECT_TRUE(rt::WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());
}

TEST_F(TaskTest, DelayFollowsTheVirtualClockAndCancellation) {
    Task<void> d = rt::Delay(100);
    time_.AdvanceMs(99);
    EXPECT_FALSE(d.IsCompleted());
    time_.AdvanceMs(1);
    EXPECT_TRUE(d.IsCompletedSuccessfully());

    rt::CancellationTokenSource cts;
    Task<void> finite = rt::Delay(1000, cts.Token());
    Task<void> infinite = rt::Delay(-1, cts.Token());
    // Two delays are pending but only one timer exists: a delay of -1 has no end and takes no
    // timer, so nothing but its token can finish it.
    EXPECT_EQ(time_.clock().PendingTimers(), 1u);
    cts.Cancel();
    EXPECT_TRUE(finite.IsCanceled());
    EXPECT_TRUE(infinite.IsCanceled());
    EXPECT_EQ(time_.clock().PendingTimers(), 0u) << "a cancelled delay leaves no timer behind";

    EXPECT_TRUE(rt::Delay(0).IsCompletedSuccessfully());
    // The token was cancelled above, so the delay comes back already cancelled, without waiting
    // for the clock.
    EXPECT_TRUE(rt::Delay(10, cts.Token()).IsCanceled());
    EXPECT_THROW(rt::Delay(-2), rt::ArgumentOutOfRangeException);
}

TEST_F(TaskTest, YieldResumesOnTheNextTurnOfTheMainQueue) {
    bool resumed = false;
    // The flag is passed as a parameter, not captured. Parameters are copied into the coroutine
    // frame, while captures would live in the closure, a temporary that is gone when this
    // statement ends and the coroutine is still suspended.
    Task<void> t = [](bool* flag) -> Task<void> {
        co_await rt::Yield();
        *flag = true;
    }(&resumed);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(rt::MainQueue().RunPending(), 1u);
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(t.IsCompletedSuccessfully());
}

// Placed as a local in a coroutine, it lives in the frame, so its destructor shows when the frame
// is destroyed. The bool it points to must outlive that frame.
struct Flag {
    bool* destroyed;
    ~Flag() { *destroyed = true; }
};

TEST_F(TaskTest, FramesThatCanNeverResumeAreReleased) {
    bool destroyed = false;
    // Declared outside the block so that it outlives the source: holding the coroutine's own task
    // must not keep a frame alive that nothing can resume.
    Task<void> waiting;
    {
        TaskCompletionSource<int> tcs;
        waiting = [](Task<int> t, bool* d) -> Task<void> {
            Flag f{d};
            co_await t;
        }(tcs.GetTask(), &destroyed);
    }
    EXPECT_TRUE(destroyed) << "the only completion source went away";
    // Releasing the frame does not end its task. It stays pending for good, neither cancelled nor
    // faulted, so a continuation on it would not be told.
    EXPECT_FALSE(waiting.IsCompleted());

    destroyed = false;
    Task<void> forever = [](bool* d) -> Task<void> {
        Flag f{d};
        co_await rt::Delay(-1);
    }(&destroyed);
    time_.Pump();
    EXPECT_TRUE(destroyed);
}

TEST_F(TaskTest, BlockingOnTheMainThreadIsRefused) {
    TaskCompletionSource<int> tcs;
    // Reading Result is fine on the main thread once a task has ended, as the other tests do; it
    // is the waiting on a pending task that throws here.
    EXPECT_THROW(tcs.GetTask().Wait(), rt::InvalidOperationException);
    EXPECT_THROW(tcs.GetTask().Result(), rt::InvalidOperationException);

    // Off the main thread Wait blocks until the task ends.
    Task<int> waited = rt::Run([t = tcs.GetTask()] { return t.Result() * 2; });
    // The pool job may be occupying a worker while it waits, so the completion comes from a
    // separate thread. It has to come before WaitIdle, which would otherwise wait for a job that
    // cannot end. The job then returns 21 * 2 = 42.
    std::thread completer([tcs] { tcs.SetResult(21); });
    completer.join();
    rt::Pool().WaitIdle();
    EXPECT_EQ(waited.Result(), 42);
}

TEST_F(TaskTest, FireAndForgetReportsWhatEscapesIt) {
    testsupport::UnhandledCapture reported;
    TaskCompletionSource<int> tcs;
    // The call returns no task that could be awaited, so an exception that leaves the coroutine
    // goes to the unhandled report, captured by the object declared before it.
    [](Task<int> t) -> rt::FireAndForget { co_await t; }(tcs.GetTask());
    EXPECT_TRUE(reported.Messages().empty());
    // Completed on the test thread, where the coroutine was suspended, so it resumes inline and
    // the report is there without a pump.
    tcs.SetException(std::make_exception_ptr(std::runtime_error("escaped")));
    EXPECT_EQ(reported.Messages(), std::vector<std::string>{"escaped"});
}

TEST_F(TaskTest, FaultOnlyContinuationRunsOnThePool) {
    struct Case {
        Task<int> task;
        int expectedCalls;
    };
    std::vector<Case> cases = {{rt::FromResult(1), 0},
                               {rt::FromCanceled<int>(), 0},
                               {rt::FromException<int>(std::make_exception_ptr(std::runtime_error("x"))), 1}};
    for (auto& c : cases) {
        std::atomic<int> calls{0};
        std::atomic<bool> onPool{false};
        rt::ContinueOnFaulted(c.task, [&](Task<int>) {
            ++calls;
            onPool = rt::CurrentExecutor() == &rt::Pool();
        });
        // The callback refers to locals of this loop pass, so the pool must be idle before they
        // are read and before they go out of scope.
        rt::Pool().WaitIdle();
        EXPECT_EQ(calls.load(), c.expectedCalls);
        if (c.expectedCalls) {
            EXPECT_TRUE(onPool.load());
        }
    }
}

TEST_F(TaskTest, CancellationRegistrationsAndDisposal) {
    std::vector<int> order;
    rt::CancellationTokenSource cts;
    rt::CancellationToken token = cts.Token();
    // The returned registration is dropped, yet the callback stays registered; only an explicit
    // Dispose, as for the second one, takes it out.
    token.Register([&] { order.push_back(1); });
    auto removed = token.Register([&] { order.push_back(2); });
    token.Register([&] { order.push_back(3); });
    removed.Dispose();
    EXPECT_TRUE(token.CanBeCanceled());
    EXPECT_FALSE(rt::CancellationToken::None().CanBeCanceled());
    cts.Cancel();
    cts.Cancel();  // once only
    // Callbacks run in reverse order of registration: 3, then 1, with the disposed 2 left out.
    EXPECT_EQ(order, (std::vector<int>{3, 1}));
    token.Register([&] { order.push_back(4); });  // already cancelled: runs at once
    EXPECT_EQ(order.back(), 4);
    EXPECT_THROW(token.ThrowIfCancellationRequested(), rt::OperationCanceledException);

    rt::CancellationTokenSource disposed;
    disposed.Dispose();
    disposed.Dispose();  // harmless
    EXPECT_THROW(disposed.Cancel(), rt::ObjectDisposedException);
    EXPECT_THROW(disposed.Token(), rt::ObjectDisposedException);
    // A disposed source refuses Cancel and Token, but this query still answers.
    EXPECT_FALSE(disposed.IsCancellationRequested());

    rt::CancellationTokenSource timed;
    timed.CancelAfter(50);
    // An endless delay, so only the token's cancellation at 50 ms can end it.
    Task<void> d = rt::Delay(-1, timed.Token());
    time_.AdvanceMs(49);
    EXPECT_FALSE(timed.IsCancellationRequested());
    time_.AdvanceMs(1);
    EXPECT_TRUE(d.IsCanceled());
}

}  // namespace
