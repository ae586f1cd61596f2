#include "services/backoff/exponential_back_off.h"

#include <cmath>
#include <utility>

#include "platform/runtime/guid.h"

namespace Quorim::ExpBackOff {

ExponentialBackOff::ExponentialBackOff(Attempt actionToRepeat, int initialTimeToWaitMs, int maximumTimeToWaitMs,
                                       float multiplier, std::string logEmitterId, int maximumRepetition)
    : _actionToRepeat(std::move(actionToRepeat)),
      _initialTimeToWaitMs(initialTimeToWaitMs),
      _maximumTimeToWaitMs(maximumTimeToWaitMs),
      _multiplier(multiplier),
      _maximumRepetition(maximumRepetition),
      _logEmitterId(std::move(logEmitterId)) {
    Reset();
}

ExponentialBackOff::~ExponentialBackOff() { lifetime_.Cancel(); }

void ExponentialBackOff::Reset() {
    hasFailed_ = false;
    hasSucceeded_ = true;
    currentDelay_ = _initialTimeToWaitMs;
    repetitionIndex_ = 0;
    loopId_ = rt::Guid::NewGuid().ToString("N");
}

rt::Task<bool> ExponentialBackOff::Start() {
    Reset();
    hasSucceeded_ = false;
    return RunAction();
}

int ExponentialBackOff::NextDelay(int delayMs, float multiplier, int maximumMs) {
    const float product = std::nearbyint(multiplier * static_cast<float>(delayMs));  // ties to even
    return product >= static_cast<float>(maximumMs) ? maximumMs : static_cast<int>(product);
}

rt::Task<bool> ExponentialBackOff::RunAction() {
    // Not a coroutine: an exception of the first attempt leaves Start itself.
    return Continue(_actionToRepeat(loopId_, repetitionIndex_));
}

namespace {

void CheckResult(AsyncResult result) {
    if (result != AsyncResult::SUCCEEDED && result != AsyncResult::FAILED_RETRYABLE &&
        result != AsyncResult::FAILED_DEFINITE)
        throw rt::ArgumentOutOfRangeException("result: not an AsyncResult value (" +
                                              std::to_string(static_cast<int>(result)) + ")");
}

}  // namespace

rt::Task<std::optional<AsyncResult>> ExponentialBackOff::NextAttempt() {
    co_return _actionToRepeat(loopId_, repetitionIndex_);
}

rt::Task<bool> ExponentialBackOff::Continue(AsyncResult result) {
    CheckResult(result);
    switch (result) {
        case AsyncResult::SUCCEEDED:
            hasFailed_ = false;
            hasSucceeded_ = true;
            return rt::Task<bool>::FromResult(true);
        case AsyncResult::FAILED_DEFINITE:
            hasFailed_ = true;
            hasSucceeded_ = false;
            return rt::Task<bool>::FromResult(false);
        case AsyncResult::FAILED_RETRYABLE:
            break;
    }
    return RetryLoop();
}

// The retries run in one loop rather than each awaiting the next: a long outage makes thousands of
// them, and a chain of that many awaiting frames would complete through as many nested calls.
rt::Task<bool> ExponentialBackOff::RetryLoop() {
    for (;;) {
        hasSucceeded_ = false;
        ++repetitionIndex_;
        if (_maximumRepetition != -1 && repetitionIndex_ >= _maximumRepetition) {
            hasFailed_ = true;
            co_return false;
        }
        const std::string loop = loopId_;
        // Cancelled only by destruction: the task then ends cancelled without touching this object.
        co_await rt::Delay(currentDelay_, LifetimeToken());
        if (loopId_ != loop) co_return false;  // abandoned by Start or Reset: never a success
        currentDelay_ = NextDelay(currentDelay_, _multiplier, _maximumTimeToWaitMs);
        const std::optional<AsyncResult> result = co_await NextAttempt();
        if (!result) co_return false;
        CheckResult(*result);
        if (*result == AsyncResult::SUCCEEDED) {
            hasFailed_ = false;
            hasSucceeded_ = true;
            co_return true;
        }
        if (*result == AsyncResult::FAILED_DEFINITE) {
            hasFailed_ = true;
            co_return false;
        }
    }
}

ExponentialBackOffAsync::ExponentialBackOffAsync(AsyncAttempt actionToRepeat, int initialTimeToWaitMs,
                                                 int maximumTimeToWaitMs, float multiplier, int asyncTimeoutMs,
                                                 std::string logEmitterId, int maximumRepetition)
    : ExponentialBackOff(nullptr, initialTimeToWaitMs, maximumTimeToWaitMs, multiplier, std::move(logEmitterId),
                         maximumRepetition),
      _actionToRepeat(std::move(actionToRepeat)),
      _asyncTimeoutMs(asyncTimeoutMs) {}

rt::Task<bool> ExponentialBackOffAsync::RunAction() {
    const std::optional<AsyncResult> result = co_await NextAttempt();
    if (!result) co_return false;
    co_return co_await Continue(*result);
}

rt::Task<std::optional<AsyncResult>> ExponentialBackOffAsync::NextAttempt() {
    const rt::CancellationToken alive = LifetimeToken();
    const std::string loop = LoopId();
    rt::Task<AsyncResult> attempt = _actionToRepeat(loop, RepetitionIndex());
    // An attempt that answered at once (an offline check, a refused start) needs no time-out: the
    // timer, its cancellation and the race between them would be made and undone for nothing.
    if (attempt.IsCompleted()) {
        alive.ThrowIfCancellationRequested();
        if (LoopId() != loop) co_return std::nullopt;
        co_return co_await attempt;
    }
    rt::CancellationTokenSource timeoutCancel;
    rt::Task<void> timeout = rt::Delay(_asyncTimeoutMs, timeoutCancel.Token());
    rt::Task<void> first = co_await rt::WhenAny(rt::Task<void>(attempt), timeout);
    alive.ThrowIfCancellationRequested();  // the object is gone
    timeoutCancel.Cancel();
    if (LoopId() != loop) co_return std::nullopt;
    if (first == rt::Task<void>(attempt)) co_return co_await attempt;
    co_return AsyncResult::FAILED_RETRYABLE;  // timed out: its late answer is ignored
}

}  // namespace Quorim::ExpBackOff
