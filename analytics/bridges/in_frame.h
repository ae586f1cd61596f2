#pragma once
// Queues one SDK call for the main thread's next frame: through the registry's main-thread
// executor, or straight onto the main queue when there is none (a bare test bench).
// Any thread.
#include <functional>
#include <utility>

#include "platform/runtime/main_thread_queue.h"
#include "services/main_thread/main_thread_executor.h"

namespace Quorim::Analytics {

inline void QueueInFrame(MainThreadExecutor* executor, std::function<void()> step) {
    if (executor)
        executor->ExecuteInFrame(std::move(step));
    else
        rt::MainQueue().Post(std::move(step));
}

}  // namespace Quorim::Analytics
