#pragma once
// Waiting on several tasks: WhenAll and WhenAny. Neither blocks; both return tasks.
// Threading: safe to call from any thread; the returned task completes on the thread that
// completes the last (WhenAll) or first (WhenAny) of the tasks.
#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/runtime/task_core.h"

namespace rt {

namespace detail {

// Completes `done` once every state is done: faulted with the first fault in list order, else
// cancelled when any was cancelled, else completed.
void WhenAllStates(std::vector<std::shared_ptr<StateBase>> states, TaskCompletionSource<void> done);

template <class T>
std::vector<std::shared_ptr<StateBase>> StatesOf(const std::vector<Task<T>>& tasks) {
    std::vector<std::shared_ptr<StateBase>> states;
    states.reserve(tasks.size());
    for (const auto& t : tasks) {
        if (!t.Valid()) throw std::invalid_argument("The tasks argument included an empty task.");
        states.push_back(t.state());
    }
    return states;
}

}  // namespace detail

// Ends when every task has ended: faulted with the first fault (in list order) if any faulted,
// else cancelled if any was cancelled, else completed. An empty list gives a completed task.
Task<void> WhenAll(const std::vector<Task<void>>& tasks);

// The same, giving the values in list order.
template <class T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(const std::vector<Task<T>>& tasks) {
    TaskCompletionSource<std::vector<T>> result;
    Task<void> done = WhenAll(std::vector<Task<void>>(tasks.begin(), tasks.end()));
    done.OnCompleted([result, done, tasks] {
        if (done.IsCompletedSuccessfully()) {
            std::vector<T> values;
            values.reserve(tasks.size());
            for (const auto& t : tasks) values.push_back(t.Result());
            result.TrySetResult(std::move(values));
        } else if (done.IsFaulted()) {
            result.TrySetException(done.Exception());
        } else {
            result.TrySetCanceled(done.state()->Error());
        }
    });
    return result.GetTask();
}

// Any mix of tasks (each seen as Task<void>).
template <class... Ts>
    requires(sizeof...(Ts) > 0)
Task<void> WhenAll(const Task<Ts>&... tasks) {
    return WhenAll(std::vector<Task<void>>{Task<void>(tasks)...});
}

// Ends with the first task to end, whatever its outcome. When several have already ended at the
// call, the first of them in list order is the one given. Throws std::invalid_argument for an
// empty list.
template <class T>
Task<Task<T>> WhenAny(const std::vector<Task<T>>& tasks) {
    detail::StatesOf(tasks);  // checks for empty handles
    if (tasks.empty()) throw std::invalid_argument("The tasks argument contains no tasks.");
    for (const auto& t : tasks) {
        if (t.IsCompleted()) return FromResult(t);
    }
    TaskCompletionSource<Task<T>> first;
    for (const auto& t : tasks) {
        t.OnCompleted([first, t] { first.TrySetResult(t); });
    }
    return first.GetTask();
}

template <class... Ts>
    requires(sizeof...(Ts) > 0)
Task<Task<void>> WhenAny(const Task<Ts>&... tasks) {
    return WhenAny(std::vector<Task<void>>{Task<void>(tasks)...});
}

}  // namespace rt
