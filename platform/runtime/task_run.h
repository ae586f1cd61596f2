#pragma once
// Moving work between executors: Run on the pool, Yield to the current executor, and a fault-only
// continuation on the pool.
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/runtime/task_core.h"
#include "platform/runtime/thread_pool.h"

namespace rt {

namespace detail {

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

// Completes `target` with the outcome of the done task `source`.
template <class T>
void Relay(const Task<T>& source, const TaskCompletionSource<T>& target) {
    if (source.IsCompletedSuccessfully()) {
        if constexpr (std::is_void_v<T>) {
            target.TrySetResult();
        } else {
            target.TrySetResult(source.Result());
        }
    } else if (source.IsFaulted()) {
        target.TrySetException(source.Exception());
    } else {
        target.TrySetCanceled(source.state()->Error());
    }
}

}  // namespace detail

// Runs `work` on the pool and gives its outcome as a task. A `work` that returns a Task runs (up to
// its first suspension) on the pool and the returned task follows that inner task; the callable is
// kept alive until then, so a coroutine lambda may use its captures.
template <class F>
auto Run(F work) {
    using R = std::invoke_result_t<F&>;
    if constexpr (detail::IsTask<R>::value) {
        using U = typename R::value_type;
        TaskCompletionSource<U> tcs;
        // A coroutine lambda's captures live in the lambda object: keep it until the inner task ends.
        auto fn = std::make_shared<F>(std::move(work));
        Pool().Post([tcs, fn] {
            R inner;
            try {
                inner = (*fn)();
            } catch (...) {
                tcs.TrySetCurrentException();
                return;
            }
            inner.OnCompleted([tcs, inner, fn] { detail::Relay(inner, tcs); });
        });
        return tcs.GetTask();
    } else {
        TaskCompletionSource<R> tcs;
        Pool().Post([tcs, work = std::move(work)]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    work();
                    tcs.TrySetResult();
                } else {
                    tcs.TrySetResult(work());
                }
            } catch (...) {
                tcs.TrySetCurrentException();
            }
        });
        return tcs.GetTask();
    }
}

// `co_await Yield()` gives the rest of the coroutine back to the current executor as a new turn (the
// main queue's next RunPending on the main thread; the pool when there is no current executor).
struct YieldAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::Continuation::Resume(h, CurrentExecutor()).Post();
    }
    void await_resume() const noexcept {}
};
inline YieldAwaiter Yield() { return {}; }

// Return type of a coroutine nobody awaits (an event handler, a queued action). It starts at once;
// an exception escaping it is reported through ReportUnhandledException where it escapes.
struct FireAndForget {
    struct promise_type {
        FireAndForget get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { ReportUnhandledException(std::current_exception()); }
    };
};

// Calls `action` with the task on a pool thread when the task ends faulted; nothing happens when it
// completes or is cancelled. Returns at once.
template <class T, class F>
void ContinueOnFaulted(const Task<T>& task, F action) {
    task.OnCompleted([task, action = std::move(action)]() mutable {
        if (task.IsFaulted()) Pool().Post([task, action]() mutable { action(task); });
    });
}

}  // namespace rt
