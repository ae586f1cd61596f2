#pragma once
// Turns a stream of change signals into few runs of one asynchronous action: a burst of triggers
// runs it once, a quiet window after the last trigger, or at once at the first trigger that comes
// when the burst has lasted the longest delay. Callers may force a run; every caller that arrives
// while the action runs shares that run.
//
// Main thread only (no lock); the action's own work may run elsewhere. Destroying the processor
// disposes it; awaits still pending then end without touching it.
#include <functional>
#include <memory>

#include "platform/runtime/task.h"

namespace Quorim::Debounced {

struct Debounced_processorVersion {
    static constexpr const char* Version = "1.1.9-preview-safe-cancel-to-extensions.1";
};

class DebouncedProcessor {
public:
    using Action = std::function<rt::Task<void>()>;

    DebouncedProcessor(Action debouncedAction, int debounceWindowMs, int debounceMaxDelayMs);
    ~DebouncedProcessor();
    DebouncedProcessor(const DebouncedProcessor&) = delete;
    DebouncedProcessor& operator=(const DebouncedProcessor&) = delete;

    // Ends when this trigger's wait and any run it started have ended. Cancelled waits end
    // silently; a failed run fails the task, except a run forced by the longest delay, which is
    // logged instead.
    rt::Task<void> Trigger();
    // Runs the action now, or joins the run under way; ends with it (a failure is passed on).
    rt::Task<void> ProcessNow();
    // Ends when the running action, if any, ends.
    rt::Task<void> WaitForActionEnd();
    // Drops the pending wait; the burst's start stays, so the longest delay still counts.
    void Cancel();
    void Dispose();

private:
    Action _debouncedAction;
    int _debounceWindowMs;
    int _debounceMaxDelayMs;
    double _startTime = -1;  // real seconds since start-up at the burst's first trigger; -1: none
    std::shared_ptr<rt::CancellationTokenSource> _cancellationToken;
    rt::Task<void> _actionTask;
    rt::CancellationTokenSource lifetime_;  // cancelled by the destructor
};

}  // namespace Quorim::Debounced
