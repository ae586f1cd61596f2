/*
 * Checks helpers that run beside the main flow: logging of faults in background tasks, links in
 * stack texts, polling waits, quiet cancel and dispose, and awaiting engine operations. Tests put
 * a task in a known state, drive it by hand, then read its result together with the captured log.
 * Polling moves only when virtual time is advanced or the main queue is run, so check counts are
 * exact. Work handed to the pool is different: the pool must be idle before the log or a flag is
 * read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/cancellation_token_extensions.h"
#include "foundation/engine_operation_extensions.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/debug_log.h"
#include "support/virtual_time.h"

namespace {

using engine::LogType;
using Quorim::CancellationTokenExtensions;
using Quorim::EngineOperationExtensions;
using Quorim::RESPONSE_TYPE;
using Quorim::TasksExtensions;

class TasksExtensionsTest : public ::testing::Test {
protected:
    testsupport::VirtualTime time_;
    engine::LogCapture log_;
};

rt::Task<int> FaultLater(rt::Task<void> gate) {
    co_await gate;
    throw std::runtime_error("background boom");
}

// The two overloads are attached to the same task, so a fault is expected twice in the log: 2 * 1
// entries for the faulting row, 2 * 0 for completion and cancellation.
TEST_F(TasksExtensionsTest, BackgroundExceptionLogsOnceForFaultsOnly) {
    struct Case {
        const char* name;
        // Builds a task that stays unfinished until the gate is set. The coroutine lambdas capture
        // nothing and take the gate's task as a parameter, because captures would die with the
        // temporary lambda while the coroutine is still suspended.
        std::function<rt::Task<int>(rt::TaskCompletionSource<void>&)> make;
        size_t exceptions;
    };
    const Case cases[] = {
        {"completes", [](auto& gate) { return [](rt::Task<void> g) -> rt::Task<int> { co_await g; co_return 1; }(gate.GetTask()); }, 0},
        {"canceled", [](auto& gate) {
             return [](rt::Task<void> g) -> rt::Task<int> {
                 co_await g;
                 throw rt::OperationCanceledException();
             }(gate.GetTask());
         }, 0},
        {"faults", [](auto& gate) { return FaultLater(gate.GetTask()); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        rt::TaskCompletionSource<void> gate;
        rt::Task<int> task = c.make(gate);
        TasksExtensions::HandleBackgroundException(task);  // typed form
        TasksExtensions::HandleBackgroundException(rt::Task<void>(task));
        EXPECT_EQ(log_.Entries().size(), 0u) << "returns before the task ends";
        gate.SetResult();
        // Handlers may still be running on pool threads after the gate opens; reading the log
        // earlier would race with them.
        rt::Pool().WaitIdle();
        EXPECT_EQ(log_.Count(LogType::Exception), 2 * c.exceptions);
        EXPECT_EQ(log_.Entries().size(), 2 * c.exceptions);
        if (c.exceptions) {
            const std::string text = log_.Messages(LogType::Exception)[0];
            EXPECT_NE(text.find("AggregateException"), std::string::npos) << text;
            EXPECT_NE(text.find("background boom"), std::string::npos) << text;
        }
    }
}

// The task has already faulted when the action is attached, so the action must run for an ended
// task too and not just on a later change of state.
TEST_F(TasksExtensionsTest, BackgroundErrorActionRunsOnThePoolWithTheTask) {
    rt::Task<int> task = rt::FromException<int>(std::make_exception_ptr(std::runtime_error("x")));
    // Atomics, since the pool thread writes them and the test thread reads them. The action
    // captures these locals by reference, so the pool has to be idle before the test returns.
    std::atomic<int> calls{0};
    std::atomic<bool> sameTask{false}, onPool{false};
    TasksExtensions::HandleBackgroundException(task, [&](const rt::Task<int>& t) {
        ++calls;
        sameTask = t == task;
        onPool = rt::CurrentExecutor() == &rt::Pool();
    });
    rt::Pool().WaitIdle();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_TRUE(sameTask.load());
    EXPECT_TRUE(onPool.load());
    EXPECT_EQ(log_.Entries().size(), 0u);
}

TEST_F(TasksExtensionsTest, MissingTaskIsLoggedAsUnknown) {
    TasksExtensions::LogTaskException(rt::Task<void>());
    TasksExtensions::LogTaskExceptionAsError(rt::Task<void>());
    ASSERT_EQ(log_.Count(LogType::Exception), 1u);
    EXPECT_NE(log_.Messages(LogType::Exception)[0].find("Unknown background exception"), std::string::npos);
    EXPECT_EQ(log_.Messages(LogType::Error), std::vector<std::string>{"Unknown background exception"});

    TasksExtensions::LogTaskExceptionAsError(rt::FromException<void>(std::make_exception_ptr(std::runtime_error("e"))));
    EXPECT_NE(log_.Messages(LogType::Error)[1].find("One or more errors occurred. (e)"), std::string::npos);
}

TEST(GetParsedExceptionWithLinksTest, TurnsLocationsIntoLinks) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"  at Foo.Bar () in /src/Foo.cs:42 ",
         "  at Foo.Bar () in => <a href=\"/src/Foo.cs\" line=\"42\">/src/Foo.cs:42</a> <="},
        {"Error: bad\n  at A () in a.cs:1\n  at B ()",
         "Error: bad\n  at A () in => <a href=\"a.cs\" line=\"1\">a.cs:1</a> <=\n  at B ()"},
        {"two in here in there:3", "two in here in there:3"},                  // not exactly two pieces
        {"at X () in NoLineNumber.cs", "at X () in NoLineNumber.cs"},          // nothing to link to
        {"at Y () in  b.cs : 7 :9", "at Y () in => <a href=\"b.cs\" line=\"7\">b.cs : 7 :9</a> <="},
        {"at Z () in c.cs:5\r", "at Z () in => <a href=\"c.cs\" line=\"5\">c.cs:5</a> <="},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TasksExtensions::GetParsedExceptionWithLinks(std::string(c.text)), c.expected) << c.text;
    }
}

// The polling waits, as seen by a caller on the main thread.
class PollTest : public TasksExtensionsTest {
protected:
    int checks_ = 0;
    bool ready_ = false;
    // The returned function refers to the fixture, so flipping ready_ steers a poll already under
    // way, and checks_ counts its calls. A poll that outlives its wait still uses the fixture.
    std::function<bool()> Condition() {
        return [this] {
            ++checks_;
            return ready_;
        };
    }
};

// No time is advanced here, so each outcome has to be settled within the call itself. A token
// cancelled beforehand gives the ordinary result CANCELLED; one cancelled during a wait leaves a
// cancelled task instead.
TEST_F(PollTest, ImmediateOutcomes) {
    struct Case {
        const char* name;
        bool ready;
        int timeout;
        bool cancelFirst;
        RESPONSE_TYPE expected;
    };
    const Case cases[] = {
        {"holds, no timeout", true, -1, false, RESPONSE_TYPE::SUCCEED},
        {"holds, timeout 0", true, 0, false, RESPONSE_TYPE::SUCCEED},
        {"false, timeout 0", false, 0, false, RESPONSE_TYPE::TIMED_OUT},
        {"cancelled before", false, -1, true, RESPONSE_TYPE::CANCELLED},
        {"cancelled before, timeout", false, 1000, true, RESPONSE_TYPE::CANCELLED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        ready_ = c.ready;
        rt::CancellationTokenSource cts;
        if (c.cancelFirst) cts.Cancel();
        auto t = TasksExtensions::WaitUntil(Condition(), 100, c.timeout, "timed out!", cts.Token());
        ASSERT_TRUE(t.IsCompletedSuccessfully());
        EXPECT_EQ(t.Result(), c.expected);
        EXPECT_EQ(log_.Messages(LogType::Log),
                  c.expected == RESPONSE_TYPE::TIMED_OUT ? std::vector<std::string>{"timed out!"} : std::vector<std::string>{});
        cts.Cancel();  // ends a poll that goes on
    }
}

// The wait ends at once, but its poll lives on: checks fall at 0, 100, 200, 300, 400 and 500 ms.
// The last finds ready_ true, so the further 500 ms add none and the count stays 6.
TEST_F(PollTest, TimedOutPollGoesOnAtItsFrequency) {
    auto t = TasksExtensions::WaitUntil(Condition(), 100, 0, "", {});
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), RESPONSE_TYPE::TIMED_OUT);
    EXPECT_EQ(log_.Entries().size(), 0u) << "an empty message is not logged";
    EXPECT_EQ(checks_, 1);
    time_.AdvanceMs(99);
    EXPECT_EQ(checks_, 1);
    time_.AdvanceMs(1);
    EXPECT_EQ(checks_, 2);
    time_.AdvanceMs(300);
    EXPECT_EQ(checks_, 5);
    ready_ = true;
    time_.AdvanceMs(100);
    time_.AdvanceMs(500);
    EXPECT_EQ(checks_, 6) << "the poll stops once its condition holds";
}

// With no delay between checks, each recheck is queued and waits for the next run of the queue,
// which keeps the main thread free between them.
TEST_F(PollTest, ZeroFrequencyChecksOncePerTurnOfTheMainQueue) {
    auto t = TasksExtensions::WaitUntilConditionIsTrue(Condition(), 0);
    EXPECT_EQ(checks_, 1);
    for (int turn = 2; turn <= 4; ++turn) {
        rt::MainQueue().RunPending();
        EXPECT_EQ(checks_, turn);
    }
    ready_ = true;
    rt::MainQueue().RunPending();
    EXPECT_EQ(t.Result(), RESPONSE_TYPE::SUCCEED);
}

TEST_F(PollTest, WaitsUntilTheConditionOrTheTimeout) {
    // Polls fall at 0, 100 and 200 ms. The condition turns true at 150, so it is noticed at 200
    // and not before.
    auto success = TasksExtensions::WaitUntil(Condition(), 100, -1, "", {});
    time_.AdvanceMs(150);
    EXPECT_FALSE(success.IsCompleted());
    ready_ = true;
    time_.AdvanceMs(50);
    EXPECT_EQ(success.Result(), RESPONSE_TYPE::SUCCEED);

    // ready_ is still true, so this wait holds. Its timeout fires at 250 ms, between the polls at
    // 200 and 300, so the limit is not rounded to the polling step.
    auto whileTrue = TasksExtensions::WaitWhile(Condition(), 100, 250, "still true", {});
    time_.AdvanceMs(200);
    EXPECT_FALSE(whileTrue.IsCompleted());
    time_.AdvanceMs(50);
    EXPECT_EQ(whileTrue.Result(), RESPONSE_TYPE::TIMED_OUT);
    EXPECT_EQ(log_.Messages(LogType::Log), std::vector<std::string>{"still true"});
    ready_ = false;
    time_.AdvanceMs(100);  // the abandoned poll sees the change and ends quietly
}

TEST_F(PollTest, CancellationDuringTheWaitCancelsTheTask) {
    for (int timeout : {-1, 1000}) {
        rt::CancellationTokenSource cts;
        auto t = TasksExtensions::WaitUntil(Condition(), 100, timeout, "", cts.Token());
        time_.AdvanceMs(150);
        cts.Cancel();
        EXPECT_TRUE(t.IsCanceled()) << timeout;
        time_.AdvanceMs(2000);
    }
}

TEST_F(PollTest, ErrorsFaultTheTask) {
    auto throwing = TasksExtensions::WaitUntilConditionIsTrue([]() -> bool { throw std::runtime_error("cond"); }, 10);
    EXPECT_TRUE(throwing.IsFaulted());
    // -1 is the value for no limit; this other negative timeout is refused, though the poll has
    // started by then.
    auto badTimeout = TasksExtensions::WaitUntil(Condition(), 10, -5, "", {});
    EXPECT_TRUE(badTimeout.IsFaulted());
    ready_ = true;  // lets the poll behind it end
    time_.AdvanceMs(10);
    // ready_ is true, so the condition cannot end this wait before the negative delay is used.
    auto badFrequency = TasksExtensions::WaitWhileConditionIsTrue(Condition(), -3);
    EXPECT_TRUE(badFrequency.IsFaulted());
}

TEST_F(TasksExtensionsTest, SafeCancelAndSafeDispose) {
    const std::string cancelWarning = "Attempt to request cancellation when the token is already disposed.";
    const std::string disposeWarning = "Attempt to cancel and dispose cancellation token when the it's already disposed.";
    CancellationTokenExtensions::SafeCancel(static_cast<rt::CancellationTokenSource*>(nullptr));
    CancellationTokenExtensions::SafeDispose(std::shared_ptr<rt::CancellationTokenSource>());

    rt::CancellationTokenSource plain;
    CancellationTokenExtensions::SafeCancel(&plain);
    CancellationTokenExtensions::SafeCancel(&plain);
    EXPECT_TRUE(plain.IsCancellationRequested());

    auto twice = std::make_unique<rt::CancellationTokenSource>();
    CancellationTokenExtensions::SafeDispose(twice);
    CancellationTokenExtensions::SafeDispose(twice);
    EXPECT_TRUE(twice->IsDisposed());
    EXPECT_EQ(log_.Entries().size(), 0u);

    rt::CancellationTokenSource disposed;
    disposed.Dispose();
    CancellationTokenExtensions::SafeCancel(&disposed);
    CancellationTokenExtensions::SafeDispose(&disposed);
    EXPECT_EQ(log_.Messages(LogType::Warning), (std::vector<std::string>{cancelWarning, disposeWarning}));
}

// A web-request operation as the web layer shapes it.
struct FakeRequest {
    int status = 0;
};
struct FakeWebOperation {
    bool done = false;
    std::shared_ptr<FakeRequest> request = std::make_shared<FakeRequest>();
    std::vector<std::function<void()>> handlers;
    bool isDone() const { return done; }
    std::shared_ptr<FakeRequest> webRequest() const { return request; }
    void OnCompleted(std::function<void()> h) { handlers.push_back(std::move(h)); }
    void Finish() {
        // Set before the handlers run, so a coroutine resumed by one already sees the operation as
        // done.
        done = true;
        for (auto& h : handlers) h();
    }
};

TEST_F(TasksExtensionsTest, EngineOperationsCanBeAwaited) {
    auto op = std::make_shared<engine::AsyncOperation>();
    std::vector<std::string> trace;
    // The coroutine starts at once and stops at the await, so start is in the trace before
    // anything completes. The operation comes in as a parameter and so is owned by the frame.
    auto waiter = [](std::shared_ptr<engine::AsyncOperation> o, std::vector<std::string>* tr) -> rt::Task<void> {
        tr->push_back("start");
        co_await EngineOperationExtensions::GetAwaiter(o);
        tr->push_back("resumed");
    }(op, &trace);
    EXPECT_EQ(trace, std::vector<std::string>{"start"});
    op->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(op->progress(), 0.5f);

    // Completion from another thread is raised on the main thread.
    std::thread([op] { op->Complete(); }).join();
    // The thread has been joined, so Complete has returned; the flag still waits for the main
    // thread to pump.
    EXPECT_FALSE(op->isDone());
    time_.Pump();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(waiter.IsCompletedSuccessfully());
    EXPECT_EQ(trace.back(), "resumed");

    // Done already: OnCompleted runs the continuation at once.
    int ran = 0;
    auto awaiter = EngineOperationExtensions::GetAwaiter(*op);
    EXPECT_TRUE(awaiter.IsCompleted());
    awaiter.OnCompleted([&] { ++ran; });
    op->AddCompletedHandler([&](engine::AsyncOperation&) { ++ran; });
    EXPECT_EQ(ran, 2);

    FakeWebOperation web;
    auto request = [](FakeWebOperation* w) -> rt::Task<int> {
        auto r = co_await EngineOperationExtensions::GetAwaiter(*w);
        co_return r->status;
    }(&web);
    web.request->status = 404;  // no error check: the caller reads the request's own result
    // Resumes the waiting coroutine inside the call, so the status has to be set first and the
    // result can be read right after.
    web.Finish();
    EXPECT_EQ(request.Result(), 404);
}

}  // namespace
