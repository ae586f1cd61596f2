/*
 * Each trigger cancels the wait before it and starts its own, so of a burst only the last wait
 * reaches the action. ProcessNow is the one place that starts the action: it ends the pending wait
 * and the burst, and keeps the task in _actionTask for other callers to join. The coroutines hold
 * what they need after an await in locals, because the object may be gone when they resume.
 */
#include "services/debounced/debounced_processor.h"

#include <utility>

#include "foundation/cancellation_token_extensions.h"
#include "platform/runtime/clock.h"
#include "services/logging/drav_log.h"

namespace Quorim::Debounced {
namespace {

double Now() { return rt::Clock::Current().RealtimeSinceStartup(); }

}  // namespace

DebouncedProcessor::DebouncedProcessor(Action debouncedAction, int debounceWindowMs, int debounceMaxDelayMs)
    : _debouncedAction(std::move(debouncedAction)),
      _debounceWindowMs(debounceWindowMs),
      _debounceMaxDelayMs(debounceMaxDelayMs) {}

DebouncedProcessor::~DebouncedProcessor() {
    lifetime_.Cancel();
    Dispose();
}

rt::Task<void> DebouncedProcessor::Trigger() {
    CancellationTokenExtensions::SafeCancel(_cancellationToken);
    if (_startTime < 0) _startTime = Now();

    // With a longest delay of 2000 and a burst begun at 10.0 s, a trigger at 12.0 s gives 2000 and
    // runs at once; one at 11.5 s gives 1500 and waits again.
    if ((Now() - _startTime) * 1000.0 >= _debounceMaxDelayMs) {
        try {
            co_await ProcessNow();
        } catch (const rt::OperationCanceledException&) {
        } catch (const std::exception& e) {
            Logging::DravLog::Exception(e);
        }
        co_return;
    }

    auto source = std::make_shared<rt::CancellationTokenSource>();
    _cancellationToken = source;
    const rt::CancellationToken alive = lifetime_.Token();
    try {
        co_await rt::Delay(_debounceWindowMs, source->Token());
    } catch (const rt::OperationCanceledException&) {
        co_return;  // a newer trigger, Cancel, ProcessNow or Dispose
    } catch (const rt::ObjectDisposedException&) {
        co_return;
    }
    // The local token is tested first: once the destructor has cancelled it, no member may be
    // read.
    if (alive.IsCancellationRequested() || source->IsCancellationRequested()) co_return;
    co_await ProcessNow();
}

rt::Task<void> DebouncedProcessor::ProcessNow() {
    CancellationTokenExtensions::SafeCancel(_cancellationToken);
    _startTime = -1;
    if (!_actionTask.Valid()) _actionTask = _debouncedAction();
    const rt::Task<void> run = _actionTask;
    const rt::CancellationToken alive = lifetime_.Token();
    std::exception_ptr failure;
    try {
        co_await run;
    } catch (...) {
        // The failure is held back so that the finished task is cleared first; otherwise later
        // calls would join the failed run instead of starting a new one.
        failure = std::current_exception();
    }
    // Only the run this call awaited is cleared: a run started meanwhile stays shared.
    if (!alive.IsCancellationRequested() && _actionTask == run) _actionTask = {};
    if (failure) std::rethrow_exception(failure);
}

rt::Task<void> DebouncedProcessor::WaitForActionEnd() {
    if (!_actionTask.Valid()) co_return;
    const rt::Task<void> run = _actionTask;
    co_await run;
}

void DebouncedProcessor::Cancel() { CancellationTokenExtensions::SafeCancel(_cancellationToken); }

void DebouncedProcessor::Dispose() {
    CancellationTokenExtensions::SafeDispose(_cancellationToken);
    _actionTask = {};
}

}  // namespace Quorim::Debounced
