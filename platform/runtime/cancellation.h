#pragma once
// Cooperative cancellation: a source requests it, tokens observe it, registrations react to it.
//
// Threading: every member is thread-safe. Callbacks run on the thread that calls Cancel (or, for
// CancelAfter, on the clock's timer thread / the thread advancing a virtual clock), latest
// registration first; a callback registered on an already cancelled token runs at once in Register.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/runtime/clock.h"
#include "platform/runtime/task_errors.h"

namespace rt {

namespace detail {
struct CancellationState;
}

// Undoes one Register. A plain value: dropping it leaves the callback registered.
class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    // Removes the callback unless it already ran or is running. Idempotent.
    void Dispose();

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
        : state_(std::move(state)), id_(id) {}
    std::weak_ptr<detail::CancellationState> state_;
    uint64_t id_ = 0;
};

class CancellationToken {
public:
    CancellationToken() = default;  // same as None(): never cancelled
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    // False for None() and for tokens whose source is gone uncancelled.
    bool CanBeCanceled() const;
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    CancellationTokenRegistration Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken& other) const { return state_ == other.state_; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

// A reference-like object: hold it by value or through a pointer; it is not copyable.
// When the source goes away uncancelled (and no CancelAfter is pending), its registrations are
// dropped, since nothing can cancel them any more.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    // Throws ObjectDisposedException after Dispose.
    CancellationToken Token() const;
    bool IsCancellationRequested() const;
    // Runs the registered callbacks once; later calls do nothing. Throws ObjectDisposedException
    // after Dispose. When callbacks throw, all still run and the first error is rethrown.
    void Cancel();
    // Cancels `ms` milliseconds from now on the current clock. Throws ObjectDisposedException after
    // Dispose, ArgumentOutOfRangeException below -1; -1 cancels a pending CancelAfter.
    void CancelAfter(int ms);
    // Drops the registrations without running them; a second Dispose does nothing.
    void Dispose();
    bool IsDisposed() const;

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace rt
