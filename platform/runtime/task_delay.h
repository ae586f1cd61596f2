#pragma once
// Delay: a task that completes after a time on the current clock.
#include "platform/runtime/cancellation.h"
#include "platform/runtime/task_core.h"

namespace rt {

// Completes `ms` milliseconds from now on Clock::Current() (a virtual clock completes it inside
// Advance). 0 gives a completed task; -1 waits forever (until cancelled). A token cancelled before
// or during the wait ends the task cancelled. Throws ArgumentOutOfRangeException for any other
// negative value (inside a coroutine, that faults the coroutine's task).
Task<void> Delay(int ms, CancellationToken token = {});

}  // namespace rt
