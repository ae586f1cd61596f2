/*
 * Folds the outcomes of several task states into one completion source without blocking. One
 * callback is registered on every state and counts down a shared counter; the call that reaches
 * zero reads the final statuses and settles the source.
 */
#include "platform/runtime/task_combinators.h"

namespace rt {
namespace detail {

void WhenAllStates(std::vector<std::shared_ptr<StateBase>> states, TaskCompletionSource<void> done) {
    struct Shared {
        std::atomic<size_t> remaining;
        std::vector<std::shared_ptr<StateBase>> states;
        TaskCompletionSource<void> done;
    };
    if (states.empty()) {
        done.TrySetResult();
        return;
    }
    auto shared = std::make_shared<Shared>();
    // Set before any registration, since a state that is already done runs `finish` inline.
    shared->remaining = states.size();
    shared->states = std::move(states);
    shared->done = std::move(done);
    auto finish = [shared] {
        // With three states the first two calls leave 2 and 1 and return. A state listed twice is
        // also counted twice.
        if (--shared->remaining != 0) return;
        bool canceled = false;
        for (const auto& s : shared->states) {
            const TaskStatus status = s->Status();
            if (status == TaskStatus::Faulted) {
                shared->done.TrySetException(s->Error());
                return;
            }
            // Keep scanning, because a fault later in the list outranks this cancellation.
            if (status == TaskStatus::Canceled) canceled = true;
        }
        if (canceled) {
            shared->done.TrySetCanceled();
            return;
        }
        shared->done.TrySetResult();
    };
    // Copy the list: a state may complete (and run `finish`) while we are still registering.
    auto list = shared->states;
    for (const auto& s : list) s->OnCompleted(finish);
}

}  // namespace detail

Task<void> WhenAll(const std::vector<Task<void>>& tasks) {
    TaskCompletionSource<void> done;
    detail::WhenAllStates(detail::StatesOf(tasks), done);
    return done.GetTask();
}

}  // namespace rt
