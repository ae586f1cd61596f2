/*
 * Runs the back-off loops, one with plain attempts and one with attempts that return tasks,
 * against a virtual clock that the tests move by hand. An attempt is a lambda that gives a
 * scripted AsyncResult and usually notes its time, loop id or index. Start makes the first attempt
 * at once and returns a task: true for success, false for giving up, faulted when a later attempt
 * throws, cancelled when the back-off object is destroyed during a wait. The tests compare the
 * gaps between attempts and the final state with worked-out values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/task.h"
#include "services/backoff/exponential_back_off.h"
#include "support/virtual_time.h"

namespace {

using namespace Quorim::ExpBackOff;

// Parameters are taken by value because the coroutine goes on after the call that made it has
// returned.
rt::Task<AsyncResult> AnswerAfter(int ms, AsyncResult answer) {
    co_await rt::Delay(ms);
    co_return answer;
}

// The error ends up in the returned task, not in the call that creates it.
rt::Task<AsyncResult> FailAfter(int ms) {
    co_await rt::Delay(ms);
    throw std::runtime_error("attempt failed");
}

class BackOffTest : public testing::Test {
protected:
    // Steps one millisecond at a time, so an attempt's noted time cannot lie more than a step
    // after the end of its wait.
    void RunFor(int ms) {
        for (int i = 0; i < ms; ++i) time.AdvanceMs(1);
    }
    // The clock counts in floating-point seconds. Rounding, not truncating, keeps a product just
    // under 300 from reading as 299.
    int NowMs() { return static_cast<int>(std::lround(time.clock().RealtimeSinceStartup() * 1000)); }
    std::vector<int> Waits() const {
        std::vector<int> waits;
        // Six attempts give five waits. Starting at 1 also keeps an empty list from underflowing
        // the unsigned size.
        for (size_t i = 1; i < attemptsAtMs.size(); ++i) waits.push_back(attemptsAtMs[i] - attemptsAtMs[i - 1]);
        return waits;
    }
    // Attempts answer retryable until `successAt` (an index), then succeed.
    ExponentialBackOff::Attempt RetryUntil(int successAt) {
        // Captures the fixture, whose vectors receive the records. An index beyond the run time of
        // a test, such as 99, stands for an attempt that does not succeed.
        return [this, successAt](const std::string& loop, int index) {
            attemptsAtMs.push_back(NowMs());
            loops.push_back(loop);
            indices.push_back(index);
            return index == successAt ? AsyncResult::SUCCEEDED : AsyncResult::FAILED_RETRYABLE;
        };
    }

    testsupport::VirtualTime time;
    std::vector<int> attemptsAtMs;
    std::vector<int> indices;
    std::vector<std::string> loops;
};

TEST_F(BackOffTest, NextDelayRoundsHalfToEvenAndCaps) {
    struct Case {
        int delay;
        float multiplier;
        int maximum;
        int next;
    };
    // 1001 x 1.5 is 1501.5 and goes to the even 1502, while 1003 x 1.5 is 1504.5 and goes down to
    // the even 1504. Doubling 2000000000 does not fit an int, so the cap has to apply before the
    // value is narrowed.
    const Case cases[] = {
        {1001, 1.5f, 100000, 1502}, {1003, 1.5f, 100000, 1504}, {1000, 2.0f, 5000, 2000},
        {4000, 2.0f, 5000, 5000},   {5000, 2.0f, 5000, 5000},   {2000000000, 2.0f, INT_MAX, INT_MAX},
        {7, 1.0f, 100, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExponentialBackOff::NextDelay(c.delay, c.multiplier, c.maximum), c.next) << c.delay << " x " << c.multiplier;
    }
}

TEST_F(BackOffTest, WaitsGrowUpToTheCap) {
    struct Case {
        int initial, maximum;
        float multiplier;
        std::vector<int> waits;
    };
    // Each wait is computed from the rounded one before it: 1001, then 1501.5 to 1502, then 2253,
    // then 3379.5 to 3380, then 5070. In the first row 4000 doubles to 8000 and is held at 5000.
    const std::vector<Case> cases = {
        {1000, 5000, 2.0f, {1000, 2000, 4000, 5000, 5000}},
        {1001, 100000, 1.5f, {1001, 1502, 2253, 3380, 5070}},
        {100, 100, 3.0f, {100, 100, 100, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initial);
        // The clock runs on from case to case, which does no harm because only the gaps are
        // compared, but old times would add false gaps.
        attemptsAtMs.clear();
        ExponentialBackOff backOff(RetryUntil(5), c.initial, c.maximum, c.multiplier, "Test", -1);
        auto task = backOff.Start();
        EXPECT_TRUE(backOff.IsPending());
        // The longest case needs 1000 + 2000 + 4000 + 5000 + 5000 = 17000 ms, so 30000 covers them
        // all.
        RunFor(30000);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_TRUE(task.Result());
        EXPECT_TRUE(backOff.HasSucceeded());
        EXPECT_FALSE(backOff.IsPending());
        EXPECT_EQ(Waits(), c.waits);
    }
}

TEST_F(BackOffTest, RepetitionLimitsAndDefiniteFailures) {
    struct Case {
        const char* name;
        // Counts attempts, not retries: 3 gives indices 0, 1 and 2. Zero still makes the first
        // attempt, and -1 sets no limit.
        int maximumRepetition;
        AsyncResult answer;
        std::vector<int> indices;
        bool result;
    };
    const std::vector<Case> cases = {
        {"three repetitions", 3, AsyncResult::FAILED_RETRYABLE, {0, 1, 2}, false},
        {"one repetition", 1, AsyncResult::FAILED_RETRYABLE, {0}, false},
        {"no repetition", 0, AsyncResult::FAILED_RETRYABLE, {0}, false},
        {"definite failure", -1, AsyncResult::FAILED_DEFINITE, {0}, false},
        {"success", 3, AsyncResult::SUCCEEDED, {0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        indices.clear();
        const AsyncResult answer = c.answer;
        ExponentialBackOff backOff(
            [&](const std::string&, int index) {
                indices.push_back(index);
                return answer;
            },
            10, 100, 2.0f, "Test", c.maximumRepetition);
        auto task = backOff.Start();
        RunFor(1000);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(task.Result(), c.result);
        EXPECT_EQ(indices, c.indices);
        EXPECT_EQ(backOff.HasFailed(), !c.result);
        EXPECT_EQ(backOff.HasSucceeded(), c.result);
    }
}

TEST_F(BackOffTest, UnlimitedRetriesGoOnUntilSuccess) {
    // A multiplier of 1 keeps the wait at 1 ms, so index 60 comes after 60 ms, well within the 100
    // run below.
    ExponentialBackOff backOff(RetryUntil(60), 1, 1, 1.0f, "Test", -1);
    auto task = backOff.Start();
    RunFor(100);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());
    EXPECT_EQ(indices.size(), 61u);
    EXPECT_EQ(backOff.RepetitionIndex(), 60);
}

// A long outage: a success after a hundred thousand retries ends the loop without a call per
// retry on the stack (each retry awaiting the next used to overflow it as that success came back).
TEST_F(BackOffTest, ASuccessAfterVeryManyRetriesEndsTheLoop) {
    // With waits fixed at 1 ms the success is due after 100000 ms, and the clock is moved 10 ms
    // further. The attempts return finished tasks, so no attempt itself adds a wait.
    constexpr int kRetries = 100000;
    ExponentialBackOffAsync backOff(
        [](const std::string&, int index) {
            return rt::Task<AsyncResult>::FromResult(index == kRetries ? AsyncResult::SUCCEEDED
                                                                        : AsyncResult::FAILED_RETRYABLE);
        },
        1, 1, 1.0f, 200, "Test");
    auto task = backOff.Start();
    time.AdvanceMs(kRetries + 10);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(task.Result());
    EXPECT_EQ(backOff.RepetitionIndex(), kRetries);
}

TEST_F(BackOffTest, IdleStateAndLoopIds) {
    ExponentialBackOff backOff(RetryUntil(0), 10, 100, 2.0f, "Test", -1);
    EXPECT_FALSE(backOff.IsPending());
    // HasSucceeded is already true before Start, so it is no proof that an attempt was made.
    EXPECT_TRUE(backOff.HasSucceeded());
    EXPECT_EQ(backOff.CurrentDelay(), 10);
    const std::string first = backOff.LoopId();
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    backOff.Reset();
    EXPECT_NE(backOff.LoopId(), first);
}

TEST_F(BackOffTest, ResetWhileWaitingGivesUpWithoutSuccess) {
    ExponentialBackOff backOff(RetryUntil(99), 1000, 1000, 1.0f, "Test", -1);
    auto task = backOff.Start();
    RunFor(500);
    // The first wait ends at 1000 ms. Reset at 500 does not wake the loop, which notices at that
    // point, returns false and makes no second attempt.
    backOff.Reset();
    EXPECT_FALSE(task.IsCompleted());  // gives up at its next wake-up
    RunFor(2000);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FALSE(task.Result());
    EXPECT_EQ(indices, std::vector<int>{0});
    EXPECT_FALSE(backOff.IsPending());
}

TEST_F(BackOffTest, StartSupersedesAWaitingLoop) {
    ExponentialBackOff backOff(RetryUntil(1), 1000, 1000, 1.0f, "Test", -1);
    auto old = backOff.Start();
    RunFor(500);
    // The old loop is 500 ms into its wait. When it wakes it ends with false and without another
    // attempt, while the new loop starts at index 0 under its own id.
    auto fresh = backOff.Start();
    RunFor(3000);
    EXPECT_FALSE(old.Result());
    EXPECT_TRUE(fresh.Result());
    ASSERT_EQ(loops.size(), 3u);  // old 0, fresh 0, fresh 1
    EXPECT_NE(loops[0], loops[1]);
    EXPECT_EQ(loops[1], loops[2]);
    EXPECT_EQ(indices, (std::vector<int>{0, 0, 1}));
}

TEST_F(BackOffTest, AttemptErrors) {
    // The first attempt runs inside Start, so its exception leaves Start and no task comes back.
    // The return type is spelled out because a body that only throws would deduce void.
    ExponentialBackOff firstThrows([](const std::string&, int) -> AsyncResult { throw std::runtime_error("now"); }, 10,
                                   10, 1.0f, "Test", -1);
    EXPECT_THROW(firstThrows.Start(), std::runtime_error);

    ExponentialBackOff laterThrows(
        [](const std::string&, int index) {
            if (index == 1) throw std::runtime_error("later");
            return AsyncResult::FAILED_RETRYABLE;
        },
        10, 10, 1.0f, "Test", -1);
    // Index 1 runs after the 10 ms wait, when Start has already returned, so this error can only
    // show in the task.
    auto task = laterThrows.Start();
    RunFor(50);
    EXPECT_TRUE(task.IsFaulted());

    // An answer outside the known results is an error, not a failed attempt to retry.
    ExponentialBackOff outOfRange([](const std::string&, int) { return static_cast<AsyncResult>(7); }, 10, 10, 1.0f,
                                  "Test", -1);
    EXPECT_THROW(outOfRange.Start(), rt::ArgumentOutOfRangeException);
}

TEST_F(BackOffTest, DestroyedWhileWaitingEndsCancelled) {
    // Declared outside the block so it outlives the back-off object. Destruction during a wait
    // cancels the task, whereas Reset lets it finish with false.
    rt::Task<bool> task;
    {
        ExponentialBackOff backOff(RetryUntil(99), 1000, 1000, 1.0f, "Test", -1);
        task = backOff.Start();
        RunFor(10);
    }
    RunFor(2000);
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(BackOffTest, AsyncAttemptsTimeOutAsRetryable) {
    struct Case {
        const char* name;
        std::vector<int> answerAfterMs;  // per attempt
        std::vector<AsyncResult> answers;
        int maximumRepetition;
        // Measured from the start of the case, and separate from the fixture's vector of the same
        // name.
        std::vector<int> attemptsAtMs;
        bool result;
    };
    using R = AsyncResult;
    // The time-out is 200 ms and the first wait 100. An answer due at 500 is too late, so its
    // SUCCEEDED counts for nothing. The wait begins when the attempt ends: a retryable answer at
    // 10 puts the next attempt at 10 + 100 = 110.
    const std::vector<Case> cases = {
        {"answers in time", {50}, {R::SUCCEEDED}, -1, {0}, true},
        {"late success is ignored", {500, 500, 50}, {R::SUCCEEDED, R::SUCCEEDED, R::SUCCEEDED}, -1,
         {0, 300, 700}, true},  // timeout 200 + wait 100, then timeout 200 + wait 200
        {"time-outs use up the repetitions", {500, 500}, {R::SUCCEEDED, R::SUCCEEDED}, 2, {0, 300}, false},
        {"retryable answer", {10, 10}, {R::FAILED_RETRYABLE, R::SUCCEEDED}, -1, {0, 110}, true},
        {"definite answer", {10}, {R::FAILED_DEFINITE}, -1, {0}, false},
        // Answers given at once (no wait inside the attempt) follow the same waits.
        {"answers at once", {0, 0, 0}, {R::FAILED_RETRYABLE, R::FAILED_RETRYABLE, R::SUCCEEDED}, -1, {0, 100, 300}, true},
        {"at once, then a time-out", {0, 500, 0}, {R::FAILED_RETRYABLE, R::SUCCEEDED, R::FAILED_DEFINITE}, -1,
         {0, 100, 500}, false},  // wait 100, timeout 200 + wait 200
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        attemptsAtMs.clear();
        const int start = NowMs();
        ExponentialBackOffAsync backOff(
            [&](const std::string&, int index) {
                attemptsAtMs.push_back(NowMs() - start);
                // The checked at() turns an attempt beyond the script into an error instead of a
                // read past the vector.
                return AnswerAfter(c.answerAfterMs.at(index), c.answers.at(index));
            },
            100, 1000, 2.0f, 200, "Test", c.maximumRepetition);
        auto task = backOff.Start();
        RunFor(3000);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(task.Result(), c.result);
        EXPECT_EQ(attemptsAtMs, c.attemptsAtMs);
    }
}

TEST_F(BackOffTest, AsyncAttemptFailuresAndAbandonment) {
    // A retry could not come before 10 + 100 = 110 ms, so a task already faulted at 50 shows that
    // exceptions are not retried.
    ExponentialBackOffAsync failing([](const std::string&, int) { return FailAfter(10); }, 100, 100, 1.0f, 200, "Test");
    auto faulted = failing.Start();
    RunFor(50);
    EXPECT_TRUE(faulted.IsFaulted());

    ExponentialBackOffAsync slow([](const std::string&, int) { return AnswerAfter(100, AsyncResult::SUCCEEDED); }, 100,
                                 100, 1.0f, 200, "Test");
    auto abandoned = slow.Start();
    RunFor(50);
    // The attempt would succeed at 100 ms. Reset comes first, so that success is ignored and the
    // task gives false.
    slow.Reset();
    RunFor(100);
    ASSERT_TRUE(abandoned.IsCompletedSuccessfully());
    EXPECT_FALSE(abandoned.Result());
}

}  // namespace
