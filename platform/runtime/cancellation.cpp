/*
 * Implements cooperative cancellation around one mutex-protected state that a source, its tokens
 * and its registrations refer to. Cancelling sets a flag once, takes the registered callbacks out
 * under the lock and runs them after releasing it, so they may use the token or source themselves.
 * A callback registered after that point runs at once on the registering thread. A delayed cancel
 * goes the same way from a timer, which can outlast the source.
 */
#include "platform/runtime/cancellation.h"

#include "platform/runtime/executor.h"
#include "platform/runtime/timer.h"

#include <exception>
#include <utility>
#include <vector>

namespace rt {
namespace detail {

// A registration refers to this weakly, so holding one does not keep the state or its callbacks
// alive.
struct CancellationState : std::enable_shared_from_this<CancellationState> {
    mutable std::mutex mutex;
    bool canceled = false;
    bool disposed = false;
    bool sourceAlive = true;
    uint64_t nextId = 1;
    std::map<uint64_t, std::function<void()>> callbacks;
    std::shared_ptr<Timer> timer;  // pending CancelAfter

    // Returns false when already cancelled.
    bool Cancel() {
        // Swapping the map out under the lock means each callback is run by one Cancel call at
        // most.
        std::map<uint64_t, std::function<void()>> toRun;
        {
            std::lock_guard lock(mutex);
            if (canceled) return false;
            canceled = true;
            toRun.swap(callbacks);
        }
        std::exception_ptr first;
        // Ids ascend, so walking backwards runs the latest registration first. A throwing callback
        // does not stop the rest; the first exception is rethrown at the end and later ones are
        // dropped.
        for (auto it = toRun.rbegin(); it != toRun.rend(); ++it) {
            try {
                it->second();
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (first) std::rethrow_exception(first);
        return true;
    }

    // Stops a pending CancelAfter; the caller must not hold the lock.
    void StopTimer() {
        std::shared_ptr<Timer> t;
        {
            std::lock_guard lock(mutex);
            t.swap(timer);
        }
        // Done after unlocking because the timer's own callback takes this mutex.
        if (t) t->Cancel();
    }

    // Reads the fields without locking, so the caller must hold the mutex. A pending timer counts
    // even when the source is gone.
    bool CanStillCancel() const { return !canceled && !disposed && (sourceAlive || timer); }
};

}  // namespace detail

using detail::CancellationState;

void CancellationTokenRegistration::Dispose() {
    auto state = state_.lock();
    state_.reset();
    if (!state) return;
    std::function<void()> dropped;  // destroyed after the lock is released
    // Declared after state and dropped so that it unlocks first: the state may be down to this
    // last reference, and destroying the callback can run arbitrary destructors. If Cancel has
    // already taken the callback, nothing is found here and it may still run.
    std::lock_guard lock(state->mutex);
    auto it = state->callbacks.find(id_);
    if (it != state->callbacks.end()) {
        dropped = std::move(it->second);
        state->callbacks.erase(it);
    }
}

bool CancellationToken::IsCancellationRequested() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->canceled;
}

bool CancellationToken::CanBeCanceled() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    // The flag is tested separately because CanStillCancel is false once cancelled.
    return state_->canceled || state_->CanStillCancel();
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return {};
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->canceled) {
            if (!state_->CanStillCancel()) return {};  // can never run
            uint64_t id = state_->nextId++;
            state_->callbacks.emplace(id, std::move(callback));
            return CancellationTokenRegistration(state_, id);
        }
    }
    // Already cancelled: runs outside the lock, and an exception reaches the caller of Register.
    callback();
    return {};
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource() {
    std::map<uint64_t, std::function<void()>> dropped;
    std::lock_guard lock(state_->mutex);
    state_->sourceAlive = false;
    // With no timer pending, nothing can cancel any more, so the callbacks are released unrun;
    // otherwise they stay for the timer.
    if (!state_->timer) dropped.swap(state_->callbacks);
}

CancellationToken CancellationTokenSource::Token() const {
    if (IsDisposed()) throw ObjectDisposedException("The CancellationTokenSource has been disposed.");
    return CancellationToken(state_);
}

bool CancellationTokenSource::IsCancellationRequested() const {
    std::lock_guard lock(state_->mutex);
    return state_->canceled;
}

bool CancellationTokenSource::IsDisposed() const {
    std::lock_guard lock(state_->mutex);
    return state_->disposed;
}

void CancellationTokenSource::Cancel() {
    if (IsDisposed()) throw ObjectDisposedException("The CancellationTokenSource has been disposed.");
    if (state_->Cancel()) state_->StopTimer();
}

void CancellationTokenSource::CancelAfter(int ms) {
    if (IsDisposed()) throw ObjectDisposedException("The CancellationTokenSource has been disposed.");
    if (ms < -1) throw ArgumentOutOfRangeException("millisecondsDelay must be -1 or greater");
    // A new delay replaces the pending one, and -1 only stops it.
    state_->StopTimer();
    if (ms == -1 || IsCancellationRequested()) return;
    // The timer keeps the state alive so a source dropped meanwhile still cancels on time.
    auto timer = Timer::Start(ms / 1000.0, [state = state_] {
        {
            std::lock_guard lock(state->mutex);
            state->timer.reset();
        }
        try {
            state->Cancel();
        } catch (...) {
            // No caller is there to catch what a registered callback throws on this path, so it is
            // reported.
            ReportUnhandledException(std::current_exception());
        }
    });
    std::lock_guard lock(state_->mutex);
    // A short delay may have fired already; a cancelled state has no use for the timer.
    if (!state_->canceled) state_->timer = std::move(timer);
}

// Does not cancel: callbacks are discarded without running, while existing tokens can still be
// queried and keep reporting an earlier cancellation.
void CancellationTokenSource::Dispose() {
    state_->StopTimer();
    std::map<uint64_t, std::function<void()>> dropped;
    std::lock_guard lock(state_->mutex);
    state_->disposed = true;
    dropped.swap(state_->callbacks);
}

}  // namespace rt
