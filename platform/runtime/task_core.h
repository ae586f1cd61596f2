#pragma once
// Task<T>: the result of asynchronous work, and the coroutine type that produces it.
//
// - Eager: calling a coroutine returning Task<T> runs it synchronously up to its first suspension.
// - Shared: a Task is a cheap handle; copies see one state and any number may await it.
// - Three outcomes: completed with a value, faulted (an exception), or cancelled (awaiting it or
//   reading Result throws the stored OperationCanceledException). A coroutine that lets an
//   OperationCanceledException escape ends cancelled; any other exception faults it.
// - `co_await task` resumes on the executor that was current where the await happened (the main
//   queue for main-thread code, the pool on pool threads); with no current executor it resumes
//   inline on the completing thread. A task completed on the awaiter's own executor resumes it
//   inline (inside SetResult, or inside VirtualClock::Advance for a Delay); one completed anywhere
//   else posts the resumption to the awaiter's executor, so main-thread code never resumes on a
//   pool thread.
// - Coroutine parameters are copied into the frame, so pass values, not references; a coroutine
//   lambda's captures live in the lambda object, which must outlive the coroutine (Run keeps it).
//
// Threading: handles may be copied and used from any thread; the state is guarded internally.
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/runtime/cancellation.h"
#include "platform/runtime/executor.h"
#include "platform/runtime/task_errors.h"
#include "platform/runtime/task_state.h"

namespace rt {

template <class T = void>
class Task;
template <class T = void>
class TaskCompletionSource;

namespace detail {

template <class T>
class Promise;

// Blocks the calling thread until `state` is done. Throws InvalidOperationException on the main
// thread, where blocking would stall the frame loop that completes most tasks.
void BlockUntilDone(const std::shared_ptr<StateBase>& state);

template <class T>
struct TaskAwaiter {
    std::shared_ptr<StateFor<T>> state;

    bool await_ready() const { return state->IsDone(); }
    bool await_suspend(std::coroutine_handle<> h) {
        auto c = Continuation::Resume(h, CurrentExecutor());
        if (state->AddContinuation(c) == AddResult::Done) {
            c.Release();
            return false;  // completed meanwhile: go on at once
        }
        return true;  // from here on the frame may already be resumed elsewhere; touch nothing
    }
    T await_resume() const {
        if constexpr (std::is_void_v<T>) {
            state->ThrowIfFailed();
        } else {
            return state->Value();
        }
    }
};

template <class T>
class TaskBase {
public:
    bool Valid() const { return state_ != nullptr; }
    explicit operator bool() const { return Valid(); }

    bool IsCompleted() const { return state_ && state_->IsDone(); }
    bool IsCompletedSuccessfully() const { return Is(TaskStatus::RanToCompletion); }
    bool IsFaulted() const { return Is(TaskStatus::Faulted); }
    bool IsCanceled() const { return Is(TaskStatus::Canceled); }
    // The fault of a faulted task; null for any other outcome.
    std::exception_ptr Exception() const { return IsFaulted() ? state_->Error() : nullptr; }

    // Runs `callback` on the completing thread once the task is done (at once, inline, if it is).
    // Exceptions from the callback are reported as unhandled.
    void OnCompleted(std::function<void()> callback) const {
        RequireValid();
        state_->OnCompleted(std::move(callback));
    }

    // Blocks until the task is done; does not throw for its outcome. Never on the main thread
    // (throws InvalidOperationException there): only pool or other threads may block.
    void Wait() const {
        RequireValid();
        BlockUntilDone(state_);
    }

    TaskAwaiter<T> operator co_await() const {
        RequireValid();
        return TaskAwaiter<T>{state_};
    }

    const std::shared_ptr<StateFor<T>>& state() const { return state_; }

protected:
    TaskBase() = default;
    explicit TaskBase(std::shared_ptr<StateFor<T>> s) : state_(std::move(s)) {}

    void RequireValid() const {
        if (!state_) throw InvalidOperationException("The task is empty.");
    }
    // Waits (off the main thread) for a pending task, then throws its fault or cancellation.
    void WaitAndThrow() const {
        RequireValid();
        if (!state_->IsDone()) BlockUntilDone(state_);
        state_->ThrowIfFailed();
    }
    bool Is(TaskStatus s) const { return state_ && state_->Status() == s; }

    std::shared_ptr<StateFor<T>> state_;
};

}  // namespace detail

template <>
class Task<void> : public detail::TaskBase<void> {
public:
    using promise_type = detail::Promise<void>;
    using value_type = void;

    Task() = default;  // empty: no task
    explicit Task(std::shared_ptr<detail::StateBase> s) : TaskBase(std::move(s)) {}

    // Throws the fault or cancellation; blocks off the main thread while pending.
    void Result() const { WaitAndThrow(); }

    static Task FromResult();
    static Task FromException(std::exception_ptr e);
    static Task FromCanceled();
};

template <class T>
class Task : public detail::TaskBase<T> {
public:
    using promise_type = detail::Promise<T>;
    using value_type = T;

    Task() = default;  // empty: no task
    explicit Task(std::shared_ptr<detail::State<T>> s) : detail::TaskBase<T>(std::move(s)) {}

    // A copy of the value; throws the fault or cancellation; blocks off the main thread while pending.
    T Result() const {
        this->WaitAndThrow();
        return this->state_->Value();
    }

    // The same task seen without its value (for mixed lists in WhenAll / WhenAny).
    operator Task<void>() const { return Task<void>(std::static_pointer_cast<detail::StateBase>(this->state_)); }

    static Task FromResult(T value);
    static Task FromException(std::exception_ptr e);
    static Task FromCanceled();
};

// Same underlying task (a Task<T> compares through its Task<void> view).
inline bool operator==(const Task<void>& a, const Task<void>& b) { return a.state() == b.state(); }

// ---- completion sources ----

// Completes a task by hand. Copies share one task. Thread-safe. The Set* forms throw
// InvalidOperationException when the task is already done; the TrySet* forms return false.
template <class T>
class TaskCompletionSource {
public:
    TaskCompletionSource() : producer_(std::make_shared<detail::StateFor<T>>()) {}

    Task<T> GetTask() const { return Task<T>(producer_.state()); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) const {
        return producer_.state()->TrySetValue(std::move(value));
    }
    template <class U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value) const {
        Check(TrySetResult(std::move(value)));
    }
    bool TrySetResult() const
        requires std::is_void_v<T>
    {
        return producer_.state()->TrySetVoid();
    }
    void SetResult() const
        requires std::is_void_v<T>
    {
        Check(TrySetResult());
    }
    bool TrySetException(std::exception_ptr e) const { return producer_.state()->TrySetException(std::move(e)); }
    void SetException(std::exception_ptr e) const { Check(TrySetException(std::move(e))); }
    // A null error stores a TaskCanceledException.
    bool TrySetCanceled(std::exception_ptr e = nullptr) const { return producer_.state()->TrySetCanceled(std::move(e)); }
    void SetCanceled(std::exception_ptr e = nullptr) const { Check(TrySetCanceled(std::move(e))); }
    // From the exception in flight (inside a catch): cancellation errors cancel, others fault.
    bool TrySetCurrentException() const { return producer_.state()->TrySetCurrentException(); }

private:
    static void Check(bool ok) {
        if (!ok) throw InvalidOperationException("An attempt was made to transition a task to a final state when it had already completed.");
    }
    detail::Producer<T> producer_;
};

// ---- the coroutine promise ----

namespace detail {

template <class T>
class PromiseBase {
public:
    PromiseBase() : producer_(std::make_shared<StateFor<T>>()) {}

    Task<T> get_return_object() { return Task<T>(producer_.state()); }
    std::suspend_never initial_suspend() noexcept { return {}; }

    // Publishes the outcome after the body's locals are gone, then lets the frame go.
    struct FinalAwaiter {
        PromiseBase* promise;
        bool await_ready() noexcept {
            promise->Publish();
            return true;
        }
        void await_suspend(std::coroutine_handle<>) noexcept {}
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {this}; }

    void unhandled_exception() noexcept { error_ = std::current_exception(); }

protected:
    virtual void PublishValue() = 0;

    Producer<T> producer_;

private:
    void Publish() noexcept {
        if (!error_) {
            PublishValue();
            return;
        }
        try {
            std::rethrow_exception(error_);
        } catch (...) {
            producer_.state()->TrySetCurrentException();
        }
    }

    std::exception_ptr error_;
};

template <class T>
class Promise final : public PromiseBase<T> {
public:
    template <class U>
        requires std::convertible_to<U&&, T>
    void return_value(U&& value) {
        value_.emplace(std::forward<U>(value));
    }

private:
    void PublishValue() override { this->producer_.state()->TrySetValue(std::move(*value_)); }
    std::optional<T> value_;
};

template <>
class Promise<void> final : public PromiseBase<void> {
public:
    void return_void() {}

private:
    void PublishValue() override { producer_.state()->TrySetVoid(); }
};

}  // namespace detail

// ---- ready-made tasks ----

inline Task<void> CompletedTask() {
    TaskCompletionSource<void> tcs;
    tcs.SetResult();
    return tcs.GetTask();
}

template <class T>
Task<T> FromResult(T value) {
    TaskCompletionSource<T> tcs;
    tcs.SetResult(std::move(value));
    return tcs.GetTask();
}

template <class T = void>
Task<T> FromException(std::exception_ptr e) {
    TaskCompletionSource<T> tcs;
    tcs.SetException(std::move(e));
    return tcs.GetTask();
}

template <class T = void>
Task<T> FromCanceled() {
    TaskCompletionSource<T> tcs;
    tcs.SetCanceled();
    return tcs.GetTask();
}

inline Task<void> Task<void>::FromResult() { return CompletedTask(); }
inline Task<void> Task<void>::FromException(std::exception_ptr e) { return rt::FromException<void>(std::move(e)); }
inline Task<void> Task<void>::FromCanceled() { return rt::FromCanceled<void>(); }
template <class T>
Task<T> Task<T>::FromResult(T value) {
    return rt::FromResult<T>(std::move(value));
}
template <class T>
Task<T> Task<T>::FromException(std::exception_ptr e) {
    return rt::FromException<T>(std::move(e));
}
template <class T>
Task<T> Task<T>::FromCanceled() {
    return rt::FromCanceled<T>();
}

}  // namespace rt
