#pragma once
// Lets engine operations be awaited like tasks: `co_await EngineOperationExtensions::GetAwaiter(op)`.
// The awaiters also offer IsCompleted / OnCompleted / GetResult for callers that drive them by hand.
//
// Threading: main thread (where operations complete). An awaiting coroutine resumes on the
// executor that was current where it awaited (posted there when the operation completes elsewhere).
#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>

#include "platform/engine/async_operation.h"
#include "platform/runtime/executor.h"

namespace Quorim {

namespace detail {

// Resumes `h` inline when `executor` is the current one (or null), else posts it there.
void ResumeOn(std::coroutine_handle<> h, rt::Executor* executor);

// Shared part of the awaiters over any operation with isDone() and OnCompleted(callback).
template <class Op>
class OperationAwaiter {
public:
    explicit OperationAwaiter(Op& op) : op_(&op) {}
    explicit OperationAwaiter(std::shared_ptr<Op> op) : op_(op.get()), keep_(std::move(op)) {}

    bool IsCompleted() const { return op_->isDone(); }
    // Runs the continuation at once when the operation is done, else when it completes.
    void OnCompleted(std::function<void()> continuation) const {
        if (IsCompleted()) {
            continuation();
        } else {
            op_->OnCompleted(std::move(continuation));
        }
    }

    bool await_ready() const { return IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> h) const {
        if (IsCompleted()) return false;
        op_->OnCompleted([h, executor = rt::CurrentExecutor()] { ResumeOn(h, executor); });
        return true;
    }

protected:
    Op* op_;
    std::shared_ptr<Op> keep_;  // keeps a shared operation alive while awaited
};

}  // namespace detail

class AsyncOperationAwaiter : public detail::OperationAwaiter<engine::AsyncOperation> {
public:
    using OperationAwaiter::OperationAwaiter;
    void GetResult() const {}
    void await_resume() const {}
};

// For a web-request operation: any type with isDone(), OnCompleted(std::function<void()>) and
// webRequest(). GetResult gives the request without checking it; the caller inspects its result.
template <class Op>
class WebRequestAwaiter : public detail::OperationAwaiter<Op> {
public:
    using detail::OperationAwaiter<Op>::OperationAwaiter;
    auto GetResult() const { return this->op_->webRequest(); }
    auto await_resume() const { return GetResult(); }
};

template <class Op>
concept WebRequestOperation = requires(Op& op) {
    { op.isDone() } -> std::convertible_to<bool>;
    op.webRequest();
    op.OnCompleted(std::function<void()>());
};

class EngineOperationExtensions {
public:
    static AsyncOperationAwaiter GetAwaiter(engine::AsyncOperation& op) { return AsyncOperationAwaiter(op); }
    static AsyncOperationAwaiter GetAwaiter(std::shared_ptr<engine::AsyncOperation> op) {
        return AsyncOperationAwaiter(std::move(op));
    }

    template <WebRequestOperation Op>
    static WebRequestAwaiter<Op> GetAwaiter(Op& op) {
        return WebRequestAwaiter<Op>(op);
    }
    template <WebRequestOperation Op>
    static WebRequestAwaiter<Op> GetAwaiter(std::shared_ptr<Op> op) {
        return WebRequestAwaiter<Op>(std::move(op));
    }
};

}  // namespace Quorim
