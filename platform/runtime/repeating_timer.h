#pragma once
// A timer that ticks every interval on the current clock until stopped: the system clock ticks on
// its timer thread, a virtual clock inside Advance. Setting the interval restarts the countdown.
// After Dispose no tick runs and the tick function is released.
//
// Thread-safe: every member may be called from any thread, also from inside a tick. The tick runs
// under no lock of the timer.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/runtime/timer.h"

namespace rt {

class RepeatingTimer : public std::enable_shared_from_this<RepeatingTimer> {
public:
    static std::shared_ptr<RepeatingTimer> Create(std::function<void()> tick);

    void SetInterval(double milliseconds);
    double Interval() const;
    void Start();
    void Stop();
    void Dispose();
    bool IsRunning() const;

    RepeatingTimer() = default;  // use Create

private:
    void ArmLocked();
    void Fire(std::uint64_t generation);

    mutable std::mutex mutex_;
    std::function<void()> tick_;
    std::shared_ptr<Timer> timer_;
    double intervalMs_ = 100;
    bool running_ = false;
    bool disposed_ = false;
    std::uint64_t generation_ = 0;
};

}  // namespace rt
