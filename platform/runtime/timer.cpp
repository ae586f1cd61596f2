/*
 * Ties a one-shot callback to a clock; firing, cancelling and being dropped by the clock compete
 * under mutex_, and the first to set done_ decides what happens to fire_.
 */
#include "platform/runtime/timer.h"

#include <utility>

namespace rt {

// Lives inside the clock's callback; when the clock drops the callback unfired, the timer forgets
// the clock so a later Cancel does not reach it.
struct TimerLink {
    std::shared_ptr<Timer> timer;
    ~TimerLink() {
        if (timer) timer->ClockDropped();
    }
};

std::shared_ptr<Timer> Timer::Start(double seconds, std::function<void()> fire) {
    auto timer = std::make_shared<Timer>();
    timer->fire_ = std::move(fire);
    Clock& clock = Clock::Current();
    auto link = std::make_shared<TimerLink>();
    link->timer = timer;
    // The callback holds the timer through the link, so the timer lives on even if the caller
    // discards the returned pointer.
    TimerId id = clock.StartTimer(seconds, [link] { link->timer->Fire(); });
    std::lock_guard lock(timer->mutex_);
    // The clock may already have fired or dropped the callback; recording it then would leave a
    // stale pointer.
    if (!timer->done_) {
        timer->clock_ = &clock;
        timer->id_ = id;
    }
    return timer;
}

void Timer::Fire() {
    std::function<void()> fire;
    {
        std::lock_guard lock(mutex_);
        if (done_) return;
        done_ = true;
        clock_ = nullptr;
        fire.swap(fire_);
    }
    if (fire) fire();
}

void Timer::Cancel() {
    Clock* clock = nullptr;
    TimerId id = 0;
    std::function<void()> dropped;
    {
        std::lock_guard lock(mutex_);
        if (done_) return;
        done_ = true;
        std::swap(clock, clock_);
        id = id_;
        dropped.swap(fire_);
    }
    // Called without mutex_, since destroying the callback can run ClockDropped, which locks it.
    if (clock) clock->CancelTimer(id);
}

void Timer::ClockDropped() {
    // Declared before the lock so that the callback is destroyed after the mutex is released.
    std::function<void()> dropped;
    std::lock_guard lock(mutex_);
    clock_ = nullptr;
    if (!done_) {
        done_ = true;
        dropped.swap(fire_);
    }
}

}  // namespace rt
