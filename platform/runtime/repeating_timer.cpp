/*
 * Builds a repeating tick out of one-shot timers: each Fire arms the next countdown before it runs
 * the tick. One mutex guards the state, and a generation number lets a late callback see that its
 * countdown was replaced.
 */
#include "platform/runtime/repeating_timer.h"

#include <utility>

namespace rt {

std::shared_ptr<RepeatingTimer> RepeatingTimer::Create(std::function<void()> tick) {
    auto timer = std::make_shared<RepeatingTimer>();
    timer->tick_ = std::move(tick);
    return timer;
}

// Call with mutex_ held.
void RepeatingTimer::ArmLocked() {
    if (timer_) timer_->Cancel();
    timer_.reset();
    if (!running_ || disposed_) return;
    const std::uint64_t generation = ++generation_;
    // A weak reference keeps a pending countdown from prolonging this object's life.
    const std::weak_ptr<RepeatingTimer> weak = weak_from_this();
    timer_ = Timer::Start(intervalMs_ / 1000.0, [weak, generation] {
        if (auto self = weak.lock()) self->Fire(generation);
    });
}

void RepeatingTimer::Fire(std::uint64_t generation) {
    std::function<void()> tick;
    {
        std::lock_guard lock(mutex_);
        // A tick of a countdown that was restarted or stopped meanwhile.
        if (generation != generation_ || !running_ || disposed_) return;
        ArmLocked();
        // Copied so that the tick can run unlocked and call Stop or Dispose itself.
        tick = tick_;
    }
    if (tick) tick();
}

void RepeatingTimer::SetInterval(double milliseconds) {
    std::lock_guard lock(mutex_);
    intervalMs_ = milliseconds < 1 ? 1 : milliseconds;  // a zero countdown would tick without end
    if (running_) ArmLocked();
}

double RepeatingTimer::Interval() const {
    std::lock_guard lock(mutex_);
    return intervalMs_;
}

void RepeatingTimer::Start() {
    std::lock_guard lock(mutex_);
    if (running_ || disposed_) return;
    running_ = true;
    ArmLocked();
}

void RepeatingTimer::Stop() {
    std::lock_guard lock(mutex_);
    running_ = false;
    // ArmLocked returns before raising the generation when stopped, so it is raised here.
    ++generation_;
    ArmLocked();
}

void RepeatingTimer::Dispose() {
    // Declared outside the locked scope, so the captures are destroyed after the mutex is
    // released.
    std::function<void()> released;
    {
        std::lock_guard lock(mutex_);
        disposed_ = true;
        running_ = false;
        ++generation_;
        ArmLocked();
        released = std::move(tick_);
    }
}

bool RepeatingTimer::IsRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

}  // namespace rt
