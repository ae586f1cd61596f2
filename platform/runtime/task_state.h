#pragma once
// The shared state behind Task<T> and TaskCompletionSource<T>. Internal to the task library.
//
// Ownership: task handles own the state (shared). A state also counts its producers (the coroutine
// frame or completion sources that can still complete it). When the last producer goes away while
// the state is pending, it can never complete: its continuations are dropped, which destroys the
// coroutine frames suspended on it (on the executor they belong to), and so on down the chain. This
// keeps frames of work that can never finish from leaking.
//
// Threading: every member is thread-safe. Continuations run on the completing thread; coroutine
// continuations resume inline only when their executor is the completing thread's own executor (or
// they have none), otherwise they are posted to it.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/executor.h"

namespace rt::detail {

enum class TaskStatus { Pending, RanToCompletion, Faulted, Canceled };

// One thing to do when a state completes: a callback, or the resumption of a suspended coroutine on
// an executor. Move-only; a coroutine continuation dropped unrun destroys its frame.
class Continuation {
public:
    Continuation() = default;
    static Continuation Callback(std::function<void()> callback);
    static Continuation Resume(std::coroutine_handle<> handle, Executor* executor);
    Continuation(Continuation&& other) noexcept;
    Continuation& operator=(Continuation&& other) noexcept;
    ~Continuation();

    // Runs the callback, or resumes the coroutine inline or through its executor.
    void Run();
    // Always goes through the executor (the pool when there is none).
    void Post();
    // Forgets the coroutine without resuming or destroying it (its awaiter resumes it instead).
    void Release() { handle_ = {}; }
    // Drops a coroutine continuation from a later turn of its executor (never inline).
    void DropLater();

private:
    void Reset();
    void DestroyFrame();

    std::function<void()> callback_;
    std::coroutine_handle<> handle_;
    Executor* executor_ = nullptr;
    bool posted_ = false;  // already travelling through its executor: drop and resume inline
};

enum class AddResult { Added, Done, Abandoned };

class StateBase {
public:
    StateBase() = default;
    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;
    virtual ~StateBase() = default;

    TaskStatus Status() const;
    bool IsDone() const { return Status() != TaskStatus::Pending; }
    // The fault, or the cancellation error; null otherwise.
    std::exception_ptr Error() const;

    // Done: `c` is left untouched for the caller. Abandoned: `c` is dropped later.
    AddResult AddContinuation(Continuation& c);
    // Runs `callback` on completion (at once, inline, when already done).
    void OnCompleted(std::function<void()> callback);

    bool TrySetVoid() { return TryComplete(TaskStatus::RanToCompletion, nullptr, [] {}); }
    bool TrySetException(std::exception_ptr e) { return TryComplete(TaskStatus::Faulted, std::move(e), [] {}); }
    // A null error stores a TaskCanceledException.
    bool TrySetCanceled(std::exception_ptr e = nullptr);
    // Completes from the exception in flight: cancellation errors cancel, others fault.
    bool TrySetCurrentException();
    // Throws the stored error of a faulted or cancelled state.
    void ThrowIfFailed() const;

    void AddProducer();
    void RemoveProducer();

protected:
    template <class Set>
    bool TryComplete(TaskStatus status, std::exception_ptr e, Set&& set) {
        std::vector<Continuation> run;
        {
            std::lock_guard lock(mutex_);
            if (status_ != TaskStatus::Pending) return false;
            set();
            status_ = status;
            error_ = std::move(e);
            run.swap(continuations_);
        }
        for (auto& c : run) c.Run();
        return true;
    }

private:
    mutable std::mutex mutex_;
    TaskStatus status_ = TaskStatus::Pending;
    std::exception_ptr error_;
    std::vector<Continuation> continuations_;
    int producers_ = 0;
    bool abandoned_ = false;
};

template <class T>
class State : public StateBase {
public:
    bool TrySetValue(T value) {
        return TryComplete(TaskStatus::RanToCompletion, nullptr, [&] { value_.emplace(std::move(value)); });
    }
    // Done states only. Throws the stored error when faulted or cancelled.
    const T& Value() const {
        ThrowIfFailed();
        return *value_;
    }

private:
    std::optional<T> value_;  // written once under the lock, read only after completion
};

template <class T>
struct StateOf {
    using type = State<T>;
};
template <>
struct StateOf<void> {
    using type = StateBase;
};
template <class T>
using StateFor = typename StateOf<T>::type;

// A counted reference of something that can still complete the state.
template <class T>
class Producer {
public:
    Producer() = default;
    explicit Producer(std::shared_ptr<StateFor<T>> s) : s_(std::move(s)) {
        if (s_) s_->AddProducer();
    }
    Producer(const Producer& o) : s_(o.s_) {
        if (s_) s_->AddProducer();
    }
    Producer(Producer&& o) noexcept : s_(std::move(o.s_)) {}
    Producer& operator=(Producer o) noexcept {
        std::swap(s_, o.s_);
        return *this;
    }
    ~Producer() {
        if (s_) s_->RemoveProducer();
    }
    const std::shared_ptr<StateFor<T>>& state() const { return s_; }

private:
    std::shared_ptr<StateFor<T>> s_;
};

}  // namespace rt::detail
