/*
 * Guards a task's status, error and waiting continuations with one mutex, and picks the thread on
 * which a suspended coroutine resumes or is destroyed. AddContinuation queues while the state is
 * pending, hands the continuation back once it is done, and drops it when no producer remains.
 * Completion swaps the queue out under the lock and runs it afterwards, so continuations may call
 * back into the state.
 */
#include "platform/runtime/task_state.h"

#include "platform/runtime/task_errors.h"
#include "platform/runtime/thread_pool.h"

namespace rt::detail {

// ---- Continuation ----

Continuation Continuation::Callback(std::function<void()> callback) {
    Continuation c;
    c.callback_ = std::move(callback);
    return c;
}

Continuation Continuation::Resume(std::coroutine_handle<> handle, Executor* executor) {
    Continuation c;
    c.handle_ = handle;
    c.executor_ = executor;
    return c;
}

Continuation::Continuation(Continuation&& other) noexcept
    : callback_(std::move(other.callback_)),
      handle_(std::exchange(other.handle_, {})),
      executor_(other.executor_),
      posted_(other.posted_) {
    other.callback_ = nullptr;
}

Continuation& Continuation::operator=(Continuation&& other) noexcept {
    if (this != &other) {
        Reset();
        callback_ = std::move(other.callback_);
        other.callback_ = nullptr;
        handle_ = std::exchange(other.handle_, {});
        executor_ = other.executor_;
        posted_ = other.posted_;
    }
    return *this;
}

Continuation::~Continuation() { Reset(); }

void Continuation::Reset() {
    callback_ = nullptr;
    if (!handle_) return;
    // A frame is destroyed inline only if it has no executor, is already on its executor, or has
    // been posted there; otherwise destruction is posted.
    if (posted_ || executor_ == nullptr || executor_ == CurrentExecutor()) {
        DestroyFrame();
    } else {
        DropLater();
    }
}

void Continuation::DestroyFrame() {
    auto h = std::exchange(handle_, {});
    h.destroy();
}

void Continuation::DropLater() {
    if (!handle_) {
        callback_ = nullptr;
        return;
    }
    Executor* target = executor_ ? executor_ : &Pool();
    auto moved = std::make_shared<Continuation>(std::move(*this));
    // Keeps Reset from posting again if the executor discards this closure without running it.
    moved->posted_ = true;
    target->Post([moved] { moved->DestroyFrame(); });
}

void Continuation::Run() {
    if (callback_) {
        auto cb = std::move(callback_);
        callback_ = nullptr;
        try {
            cb();
        } catch (...) {
            // Reporting instead of rethrowing lets TryComplete carry on with the remaining
            // continuations.
            ReportUnhandledException(std::current_exception());
        }
        return;
    }
    if (!handle_) return;
    if (executor_ == nullptr || executor_ == CurrentExecutor()) {
        // The handle is cleared before resuming, because the coroutine may finish and free its
        // frame during the call.
        std::exchange(handle_, {}).resume();
    } else {
        Post();
    }
}

void Continuation::Post() {
    Executor* target = executor_ ? executor_ : &Pool();
    auto moved = std::make_shared<Continuation>(std::move(*this));
    moved->posted_ = true;
    target->Post([moved] {
        if (moved->handle_) std::exchange(moved->handle_, {}).resume();
    });
}

// ---- StateBase ----

TaskStatus StateBase::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::exception_ptr StateBase::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

AddResult StateBase::AddContinuation(Continuation& c) {
    {
        std::lock_guard lock(mutex_);
        // Checked under the lock that completion uses to swap the queue, so a continuation is
        // either in that swap or reported as Done, never lost.
        if (status_ != TaskStatus::Pending) return AddResult::Done;
        if (!abandoned_) {
            continuations_.push_back(std::move(c));
            return AddResult::Added;
        }
    }
    c.DropLater();
    return AddResult::Abandoned;
}

void StateBase::OnCompleted(std::function<void()> callback) {
    auto c = Continuation::Callback(std::move(callback));
    if (AddContinuation(c) == AddResult::Done) c.Run();
}

bool StateBase::TrySetCanceled(std::exception_ptr e) {
    if (!e) e = std::make_exception_ptr(TaskCanceledException());
    return TryComplete(TaskStatus::Canceled, std::move(e), [] {});
}

bool StateBase::TrySetCurrentException() {
    auto e = std::current_exception();
    try {
        // Rethrowing sorts the error by type: a TaskCanceledException lands in the first handler
        // and is stored as it is.
        std::rethrow_exception(e);
    } catch (const OperationCanceledException&) {
        return TrySetCanceled(e);
    } catch (...) {
        return TrySetException(e);
    }
}

void StateBase::ThrowIfFailed() const {
    std::exception_ptr e;
    {
        std::lock_guard lock(mutex_);
        if (status_ == TaskStatus::Faulted || status_ == TaskStatus::Canceled) e = error_;
    }
    // Rethrown after the lock is released; a pending or successful state leaves `e` null and
    // returns.
    if (e) std::rethrow_exception(e);
}

void StateBase::AddProducer() {
    std::lock_guard lock(mutex_);
    ++producers_;
}

void StateBase::RemoveProducer() {
    std::vector<Continuation> dropped;  // destroyed after the lock is released
    std::lock_guard lock(mutex_);
    // With two copies of a completion source, dropping the first leaves 1 and returns; dropping
    // the second abandons a state still pending.
    if (--producers_ > 0 || status_ != TaskStatus::Pending) return;
    abandoned_ = true;
    dropped.swap(continuations_);
}

}  // namespace rt::detail
