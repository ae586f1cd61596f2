#pragma once
// Tasks and everything around them: Task<T>, TaskCompletionSource<T>, cancellation, Delay,
// WhenAll / WhenAny, Run, Yield and the fault-only continuation.
#include "platform/runtime/cancellation.h"
#include "platform/runtime/task_combinators.h"
#include "platform/runtime/task_core.h"
#include "platform/runtime/task_delay.h"
#include "platform/runtime/task_errors.h"
#include "platform/runtime/task_run.h"
