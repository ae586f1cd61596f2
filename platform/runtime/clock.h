#pragma once
// The one source of time: monotonic real time since start-up, the device's UTC wall clock and its
// local offset, plus timers on the monotonic time line. Production runs on the system clock; tests
// install a VirtualClock and move time forward by hand, so nothing ever sleeps.
//
// Threading: every member may be called from any thread. Timer callbacks run on the system clock's
// timer thread, or on the thread calling VirtualClock::Advance. They must be short (they usually
// complete a task, which posts its continuations to the awaiting executor).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/runtime/timer_queue.h"

namespace rt {

// 100-ns ticks of 1970-01-01T00:00:00 UTC counted from 0001-01-01T00:00:00 UTC.
inline constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
inline constexpr int64_t kTicksPerSecond = 10000000LL;

class Clock {
public:
    virtual ~Clock() = default;

    virtual double RealtimeSinceStartup() const = 0;
    virtual int64_t UtcNowTicks() const = 0;
    virtual int64_t LocalOffsetTicks(int64_t utcTicks) const = 0;

    // Calls `fire` once, `delaySeconds` from now on this clock's time line.
    virtual TimerId StartTimer(double delaySeconds, std::function<void()> fire) = 0;
    // True when the timer had not fired yet; it then never fires.
    virtual bool CancelTimer(TimerId id) = 0;

    // Process-wide current clock; the system clock until another is installed.
    static Clock& Current();
    // nullptr restores the system clock. The caller keeps `clock` alive while it is current.
    static void SetCurrent(Clock* clock);
};

class SystemClock final : public Clock {
public:
    SystemClock();
    ~SystemClock() override;
    SystemClock(const SystemClock&) = delete;
    SystemClock& operator=(const SystemClock&) = delete;

    static SystemClock& Instance();

    double RealtimeSinceStartup() const override;
    int64_t UtcNowTicks() const override;
    int64_t LocalOffsetTicks(int64_t utcTicks) const override;
    TimerId StartTimer(double delaySeconds, std::function<void()> fire) override;
    bool CancelTimer(TimerId id) override;

private:
    void TimerLoop();

    TimerQueue timers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool started_ = false;
    std::thread thread_;
};

// Time stands still until Advance. Starts at real time 0 and UTC 2024-01-01T00:00:00, offset 0.
class VirtualClock final : public Clock {
public:
    VirtualClock();
    ~VirtualClock() override;  // drops timers that never fired
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    double RealtimeSinceStartup() const override;
    int64_t UtcNowTicks() const override;
    int64_t LocalOffsetTicks(int64_t utcTicks) const override;
    TimerId StartTimer(double delaySeconds, std::function<void()> fire) override;
    bool CancelTimer(TimerId id) override;

    // Moves time forward, firing every timer that falls due on the way in due order; time steps to
    // each due point before its timer fires, so timers started by a callback inside the window fire
    // too. Both the real time and the UTC clock move. Advance(0) fires timers already due.
    void Advance(double seconds);
    // Moves time forward at once, as a device waking from sleep, then fires every timer that fell
    // due meanwhile, in due order, at the new time: a timer such a callback starts counts from the
    // wake, so a loop waiting between tries makes one try at the wake, not one per wait slept through.
    void Resume(double seconds);
    void SetUtcNowTicks(int64_t ticks);
    void SetLocalOffsetTicks(int64_t ticks);
    size_t PendingTimers() const { return timers_.Count(); }

private:
    // Time is kept in whole ticks so repeated small advances add up exactly.
    static int64_t ToTicks(double seconds);
    static double ToSeconds(int64_t ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }
    void MoveTo(int64_t ticks);
    int64_t NowTicks() const;

    mutable std::mutex mutex_;
    int64_t now_ = 0;        // ticks since start-up
    int64_t utcAtZero_;      // UTC ticks when real time was 0
    int64_t localOffset_ = 0;
    TimerQueue timers_;
};

// Installs a clock for the lifetime of the guard, then restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

}  // namespace rt
