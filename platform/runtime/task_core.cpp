/*
 * Parks a non-main thread on a condition variable until a completion callback on the task state
 * wakes it.
 */
#include "platform/runtime/task_core.h"

#include <condition_variable>
#include <mutex>

#include "platform/runtime/main_thread_queue.h"

namespace rt::detail {

void BlockUntilDone(const std::shared_ptr<StateBase>& state) {
    if (state->IsDone()) return;
    if (MainQueue().IsMainThread()) {
        throw InvalidOperationException("Blocking wait for a task on the main thread.");
    }
    struct Signal {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    // Shared with the callback, which may still be inside notify_all when the waiter wakes and
    // returns.
    auto signal = std::make_shared<Signal>();
    state->OnCompleted([signal] {
        std::lock_guard lock(signal->mutex);
        signal->done = true;
        signal->cv.notify_all();
    });
    std::unique_lock lock(signal->mutex);
    // The flag covers a callback that ran before this wait.
    signal->cv.wait(lock, [&] { return signal->done; });
}

}  // namespace rt::detail
