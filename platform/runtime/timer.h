#pragma once
// A one-shot timer on the current clock that is safe to cancel from any thread, also after the
// clock that ran it went away (a virtual clock dropped at the end of a test).
#include <functional>
#include <memory>
#include <mutex>

#include "platform/runtime/clock.h"

namespace rt {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    // Calls `fire` once after `seconds` on Clock::Current(), unless cancelled first.
    static std::shared_ptr<Timer> Start(double seconds, std::function<void()> fire);
    // After Cancel, `fire` never runs and is released. Idempotent; thread-safe.
    void Cancel();

    Timer() = default;  // use Start

private:
    friend struct TimerLink;
    void Fire();
    void ClockDropped();

    std::mutex mutex_;
    bool done_ = false;
    Clock* clock_ = nullptr;
    TimerId id_ = 0;
    std::function<void()> fire_;
};

}  // namespace rt
