/*
 * Builds a task that is settled by a race between a timer and a cancellation callback. Both hold
 * the same completion source and a shared link; the side whose TrySet call succeeds runs
 * `release`, which frees the timer and the registration.
 */
#include "platform/runtime/task_delay.h"

#include <memory>
#include <mutex>

#include "platform/runtime/timer.h"

namespace rt {

Task<void> Delay(int ms, CancellationToken token) {
    if (ms < -1) {
        throw ArgumentOutOfRangeException(
            "The value needs to be either -1 (signifying an infinite timeout), 0 or a positive integer. "
            "(Parameter 'millisecondsDelay')");
    }
    // Tested before the zero case, so a cancelled token with 0 ms gives a cancelled task.
    if (token.IsCancellationRequested()) return FromCanceled<void>();
    if (ms == 0) return CompletedTask();
    TaskCompletionSource<void> tcs;
    Task<void> task = tcs.GetTask();
    // The only completion source dies on return, so the state becomes abandoned and a coroutine
    // awaiting it is dropped.
    if (ms == -1 && !token.CanBeCanceled()) return task;  // never ends

    // Whichever of the timer and the cancellation comes first releases the other.
    struct Link {
        std::mutex mutex;
        bool done = false;
        std::shared_ptr<Timer> timer;
        CancellationTokenRegistration registration;
    };
    auto link = std::make_shared<Link>();
    auto release = [](Link& l) {
        std::shared_ptr<Timer> timer;
        CancellationTokenRegistration registration;
        {
            std::lock_guard lock(l.mutex);
            l.done = true;
            // Moved out under the lock and released after it, so neither call below runs with the
            // mutex held.
            timer.swap(l.timer);
            std::swap(registration, l.registration);
        }
        if (timer) timer->Cancel();
        registration.Dispose();
    };
    if (ms > 0) {
        // The timer takes seconds: 1500 ms becomes 1.5.
        auto timer = Timer::Start(ms / 1000.0, [tcs, link, release] {
            if (tcs.TrySetResult()) release(*link);
        });
        std::lock_guard lock(link->mutex);
        // The timer may fire before its handle is stored; `release` then found nothing to take, so
        // the handle is dropped here.
        if (link->done) {
            timer->Cancel();
        } else {
            link->timer = std::move(timer);
        }
    }
    if (token.CanBeCanceled()) {
        auto registration = token.Register([tcs, link, release] {
            if (tcs.TrySetCanceled()) release(*link);
        });
        bool done;
        {
            std::lock_guard lock(link->mutex);
            done = link->done;
            if (!done) link->registration = registration;
        }
        // The race was already decided before the registration could be stored, so `release`
        // missed it.
        if (done) registration.Dispose();
    }
    return task;
}

}  // namespace rt
