#pragma once
// Repeats an attempt until it succeeds, fails for good or runs out of repetitions, waiting longer
// after each retryable failure: the first wait is the initial delay, each later one the previous
// times the multiplier, capped at the maximum. Start or Reset begins a new loop id; a loop that
// wakes up under an old id gives up and reports false (it did not succeed).
//
// Main thread only (no lock); waits resume on the executor that started the loop. Destroying the
// object ends its waiting loops cancelled.
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/task.h"

namespace Quorim::ExpBackOff {

struct Exponential_backoffVersion {
    static constexpr const char* Version = "4.0.0";
};

enum class AsyncResult : int { SUCCEEDED = 0, FAILED_RETRYABLE = 1, FAILED_DEFINITE = 2 };

class ExponentialBackOff {
public:
    using Attempt = std::function<AsyncResult(const std::string& loopId, int repetitionIndex)>;

    // maximumRepetition -1: unlimited.
    ExponentialBackOff(Attempt actionToRepeat, int initialTimeToWaitMs, int maximumTimeToWaitMs, float multiplier,
                       std::string logEmitterId, int maximumRepetition = -1);
    virtual ~ExponentialBackOff();
    ExponentialBackOff(const ExponentialBackOff&) = delete;
    ExponentialBackOff& operator=(const ExponentialBackOff&) = delete;

    // True once an attempt succeeds; false on a definite failure, when the repetitions are used
    // up, or when the loop was abandoned by a later Start or Reset. An exception from the first
    // attempt of the plain form leaves Start itself; later ones fault its task.
    rt::Task<bool> Start();
    // Back to idle under a new loop id (not pending: HasSucceeded true, HasFailed false).
    void Reset();

    int RepetitionIndex() const { return repetitionIndex_; }
    bool HasFailed() const { return hasFailed_; }
    bool HasSucceeded() const { return hasSucceeded_; }
    int CurrentDelay() const { return currentDelay_; }
    bool IsPending() const { return !hasSucceeded_ && !hasFailed_; }
    const std::string& LoopId() const { return loopId_; }
    const std::string& LogEmitterId() const { return _logEmitterId; }

    // The wait after `delayMs`: multiplier x delay in single precision, rounded half to even,
    // capped at `maximumMs`.
    static int NextDelay(int delayMs, float multiplier, int maximumMs);

protected:
    // Runs the first attempt and goes on by its answer.
    virtual rt::Task<bool> RunAction();
    // One later attempt: its answer, or none when the loop was abandoned meanwhile.
    virtual rt::Task<std::optional<AsyncResult>> NextAttempt();
    // Goes on by an attempt's answer: done, or the retries (one loop, however many there are).
    rt::Task<bool> Continue(AsyncResult result);
    rt::Task<bool> RetryLoop();
    // Ended when the object goes away, so no loop resumes into a destroyed object.
    rt::CancellationToken LifetimeToken() const { return lifetime_.Token(); }

private:
    Attempt _actionToRepeat;
    int _initialTimeToWaitMs;
    int _maximumTimeToWaitMs;
    float _multiplier;
    int _maximumRepetition;
    std::string _logEmitterId;
    std::string loopId_;
    int repetitionIndex_ = 0;
    bool hasFailed_ = false;
    bool hasSucceeded_ = true;
    int currentDelay_ = 0;
    rt::CancellationTokenSource lifetime_;
};

class ExponentialBackOffAsync : public ExponentialBackOff {
public:
    using AsyncAttempt = std::function<rt::Task<AsyncResult>(const std::string& loopId, int repetitionIndex)>;

    // An attempt running longer than asyncTimeoutMs counts as a retryable failure; its late answer
    // is ignored.
    ExponentialBackOffAsync(AsyncAttempt actionToRepeat, int initialTimeToWaitMs, int maximumTimeToWaitMs,
                            float multiplier, int asyncTimeoutMs, std::string logEmitterId, int maximumRepetition = -1);

protected:
    rt::Task<bool> RunAction() override;
    rt::Task<std::optional<AsyncResult>> NextAttempt() override;

private:
    AsyncAttempt _actionToRepeat;
    int _asyncTimeoutMs;
};

}  // namespace Quorim::ExpBackOff
