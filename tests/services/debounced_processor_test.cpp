/*
 * Runs DebouncedProcessor on a virtual clock and compares the milliseconds at which its action
 * starts with the expected ones. A trigger waits for a quiet window and later triggers restart
 * that wait, up to a longest delay after which a trigger runs the action at once. The tests also
 * cover forced runs, cancelling, disposal, and whether a failure reaches the caller's task or the
 * log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/runtime/task.h"
#include "services/debounced/debounced_processor.h"
#include "services/logging/drav_logger_settings.h"
#include "support/virtual_time.h"

namespace {

using Quorim::Debounced::DebouncedProcessor;

// The throw comes after the delay, so a failure arrives through the returned task while the run is
// already under way.
rt::Task<void> Work(int ms, bool fail) {
    co_await rt::Delay(ms);
    if (fail) throw std::runtime_error("upload failed");
}

class DebounceTest : public testing::Test {
protected:
    void SetUp() override {
        // With no settings installed the logger reports a missing config as an error line, which
        // would upset the error counts checked here.
        Quorim::Logging::DravLoggerSettings::SetInstance(std::make_shared<Quorim::Logging::DravLoggerSettings>());
    }
    void TearDown() override { Quorim::Logging::DravLoggerSettings::SetInstance(nullptr); }

    // Rounds, because seconds times 1000 can fall just below the whole millisecond and truncating
    // would then give one too few.
    int NowMs() { return static_cast<int>(std::lround(time.clock().RealtimeSinceStartup() * 1000)); }
    // Advances in steps of 1 ms so that start times are recorded to the millisecond. Zero does
    // nothing.
    void RunFor(int ms) {
        for (int i = 0; i < ms; ++i) time.AdvanceMs(1);
    }
    // The action records when each run starts; runs take `runMs` and fail while `failing`.
    DebouncedProcessor::Action Recording() {
        // runMs and failing are read when a run starts, so a test can change them between runs of
        // the same processor.
        return [this] {
            runsAtMs.push_back(NowMs());
            return Work(runMs, failing);
        };
    }

    testsupport::VirtualTime time;
    engine::LogCapture capture;
    std::vector<int> runsAtMs;
    int runMs = 0;
    bool failing = false;
};

TEST_F(DebounceTest, QuietWindowAndLongestDelay) {
    struct Case {
        const char* name;
        int window, maxDelay;
        std::vector<int> triggersAtMs;
        std::vector<int> runsAtMs;
    };
    std::vector<int> every100For3s;
    for (int t = 0; t < 3000; t += 100) every100For3s.push_back(t);
    // In the long burst the trigger at 2000 reaches the longest delay and runs at once. The one at
    // 2100 opens a new burst whose last trigger, at 2900, runs at 2900 + 500 = 3400. In the 700 ms
    // case nothing happens at 700, because no trigger arrives then; the one at 800 notices the
    // delay has passed.
    const std::vector<Case> cases = {
        {"one trigger", 500, 2000, {0}, {500}},
        {"a burst runs once after its last trigger", 500, 2000, {0, 100, 450, 900}, {1400}},
        {"a long burst runs at the longest delay, then a new burst starts", 500, 2000, every100For3s, {2000, 3400}},
        {"the longest delay is only checked by triggers", 500, 700, {0, 400, 800}, {800}},
        {"separate bursts", 100, 1000, {0, 500}, {100, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runsAtMs.clear();
        DebouncedProcessor processor(Recording(), c.window, c.maxDelay);
        const int start = NowMs();
        std::vector<rt::Task<void>> triggers;
        for (int at : c.triggersAtMs) {
            // Trigger times are relative to the start of the case. With start 5000, at 450 and the
            // clock at 5100, this advances 350 ms.
            RunFor(start + at - NowMs());
            triggers.push_back(processor.Trigger());
        }
        RunFor(5000);
        for (auto& at : runsAtMs) at -= start;
        EXPECT_EQ(runsAtMs, c.runsAtMs);
        // Triggers overtaken by a later one also end successfully, not as cancelled or failed.
        for (const auto& t : triggers) EXPECT_TRUE(t.IsCompletedSuccessfully());
    }
}

// The forced run lasts from 200 to 300 ms, so the second call at 250 joins it. The start list
// holds 200 alone, which shows that the trigger's own window, due at 500, was dropped.
TEST_F(DebounceTest, ProcessNowCancelsThePendingWaitAndSharesTheRun) {
    runMs = 100;
    DebouncedProcessor processor(Recording(), 500, 2000);
    auto trigger = processor.Trigger();
    RunFor(200);
    auto first = processor.ProcessNow();
    RunFor(50);
    auto second = processor.ProcessNow();
    auto waiter = processor.WaitForActionEnd();
    EXPECT_FALSE(first.IsCompleted());
    RunFor(2000);
    EXPECT_EQ(runsAtMs, std::vector<int>{200});
    for (const auto* t : {&trigger, &first, &second, &waiter}) EXPECT_TRUE(t->IsCompletedSuccessfully());
    EXPECT_TRUE(processor.WaitForActionEnd().IsCompletedSuccessfully());  // nothing running
}

// A caller whose task is tied to the run gets the exception, so nothing is logged as well. The
// failure does not block the processor: the third run succeeds.
TEST_F(DebounceTest, FailuresReachTheAwaitingCallers) {
    runMs = 100;
    failing = true;
    DebouncedProcessor processor(Recording(), 500, 2000);
    auto forced = processor.ProcessNow();
    auto waiter = processor.WaitForActionEnd();
    RunFor(200);
    EXPECT_TRUE(forced.IsFaulted());
    EXPECT_TRUE(waiter.IsFaulted());

    auto trigger = processor.Trigger();  // a run started by the window fails the trigger
    RunFor(1000);
    EXPECT_TRUE(trigger.IsFaulted());
    EXPECT_EQ(capture.Count(engine::LogType::Error), 0u);

    failing = false;
    auto again = processor.ProcessNow();  // a new run after a failed one
    RunFor(200);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(runsAtMs.size(), 3u);
}

// Here the longest delay ends before the window does. The late trigger starts the run but its task
// does not carry the outcome, so the failure at about 310 ms goes to the log instead of being
// lost.
TEST_F(DebounceTest, FailureOfARunForcedByTheLongestDelayIsLogged) {
    failing = true;
    runMs = 10;
    DebouncedProcessor processor(Recording(), 500, 300);
    auto first = processor.Trigger();
    RunFor(300);
    auto late = processor.Trigger();  // 300 ms into the burst: runs at once
    RunFor(100);
    EXPECT_EQ(runsAtMs, std::vector<int>{300});
    EXPECT_TRUE(first.IsCompletedSuccessfully());  // its wait was cancelled
    EXPECT_TRUE(late.IsCompletedSuccessfully());
    EXPECT_EQ(capture.Messages(engine::LogType::Error), std::vector<std::string>{"upload failed"});
}

// Cancel drops the wait but not the time the burst began. If it reset that time, the second
// trigger would wait for its window and run at 3000.
TEST_F(DebounceTest, CancelKeepsTheBurstStart) {
    DebouncedProcessor processor(Recording(), 500, 2000);
    processor.Trigger();
    RunFor(100);
    processor.Cancel();
    RunFor(2400);
    EXPECT_TRUE(runsAtMs.empty());
    processor.Trigger();  // 2500 ms after the burst began: at once
    RunFor(10);
    EXPECT_EQ(runsAtMs, std::vector<int>{2500});
}

TEST_F(DebounceTest, ActionMayTriggerAgain) {
    // The action refers to the processor it is passed to, so the variable must exist before the
    // processor is constructed in it.
    std::optional<DebouncedProcessor> processor;
    int runs = 0;
    processor.emplace(
        [&] {
            runsAtMs.push_back(NowMs());
            // Triggers on the first run alone, since doing so on each run would go on without end.
            // The request made during the run at 100 is kept and runs one window later, at 200.
            if (++runs == 1) processor->Trigger();
            return Work(0, false);
        },
        100, 1000);
    processor->Trigger();
    RunFor(1000);
    EXPECT_EQ(runsAtMs, (std::vector<int>{100, 200}));
}

TEST_F(DebounceTest, DisposedOrDestroyedProcessorsEndQuietly) {
    runMs = 100;
    rt::Task<void> waiting, running;
    {
        DebouncedProcessor processor(Recording(), 500, 2000);
        running = processor.ProcessNow();
        waiting = processor.Trigger();
        RunFor(10);
        processor.Dispose();
        RunFor(10);
        EXPECT_TRUE(waiting.IsCompletedSuccessfully());
        // Triggers after Dispose and then destroys the processor at once. The task must still
        // complete, and no run may start for it.
        waiting = processor.Trigger();
    }
    RunFor(1000);
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    // Asks just for completion: the run had begun before Dispose, and the test leaves open how it
    // ends.
    EXPECT_TRUE(running.IsCompleted());
    EXPECT_EQ(runsAtMs, std::vector<int>{0});
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 0u);
}

}  // namespace
