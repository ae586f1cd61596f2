/*
 * Supplies the process-wide current clock and two implementations, one on real time and one moved
 * by hand. Both keep their timers in a TimerQueue and differ in who drains it: the system clock
 * uses a thread started with the first timer, the virtual clock uses whichever thread calls
 * Advance or Resume. Callbacks run with the clock's own mutex released, so they can read the time
 * or start further timers. ScopedClock swaps the current pointer and later puts the old one back.
 */
#include "platform/runtime/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace rt {
namespace {

std::atomic<Clock*> g_current{nullptr};

const std::chrono::steady_clock::time_point g_startup = std::chrono::steady_clock::now();

}  // namespace

Clock& Clock::Current() {
    Clock* c = g_current.load(std::memory_order_acquire);
    return c ? *c : SystemClock::Instance();
}

void Clock::SetCurrent(Clock* clock) { g_current.store(clock, std::memory_order_release); }

// ---- SystemClock ----

SystemClock::SystemClock() = default;

SystemClock::~SystemClock() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

SystemClock& SystemClock::Instance() {
    static SystemClock* instance = new SystemClock();  // never destroyed: timers may run during exit
    return *instance;
}

double SystemClock::RealtimeSinceStartup() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_startup).count();
}

int64_t SystemClock::UtcNowTicks() const {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

int64_t SystemClock::LocalOffsetTicks(int64_t utcTicks) const {
    std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

TimerId SystemClock::StartTimer(double delaySeconds, std::function<void()> fire) {
    // The timer is queued before the mutex is taken. The loop holds the mutex from its NextDue
    // check until it waits, so it either sees the new timer or is already waiting when the notify
    // comes; without the lock below, that wake-up could be lost.
    TimerId id = timers_.Add(RealtimeSinceStartup() + std::max(0.0, delaySeconds), std::move(fire));
    {
        std::lock_guard lock(mutex_);
        if (!started_) {
            started_ = true;
            thread_ = std::thread([this] { TimerLoop(); });
        }
    }
    wake_.notify_all();
    return id;
}

bool SystemClock::CancelTimer(TimerId id) { return timers_.Cancel(id); }

void SystemClock::TimerLoop() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        double due = 0;
        std::function<void()> fire;
        if (timers_.PopDue(RealtimeSinceStartup(), due, fire)) {
            // Unlocked because the callback, or the destructor of something it captured, may call
            // StartTimer, which takes this mutex; for the same reason fire is emptied before
            // relocking.
            lock.unlock();
            fire();
            fire = nullptr;
            lock.lock();
            continue;
        }
        auto next = timers_.NextDue();
        if (!next) {
            wake_.wait(lock);
        } else {
            double wait = *next - RealtimeSinceStartup();
            wake_.wait_for(lock, std::chrono::duration<double>(std::max(wait, 0.0)));
        }
    }
}

// ---- VirtualClock ----

// 2024-01-01T00:00:00 UTC
VirtualClock::VirtualClock() : utcAtZero_(638396640000000000LL) {}

VirtualClock::~VirtualClock() {
    auto dropped = timers_.TakeAll();  // destroyed here, after the queue no longer knows them
}

// 0.1 s becomes 1000000 ticks, so ten advances of 0.1 s reach exactly 1.0 s.
int64_t VirtualClock::ToTicks(double seconds) { return std::llround(seconds * kTicksPerSecond); }

int64_t VirtualClock::NowTicks() const {
    std::lock_guard lock(mutex_);
    return now_;
}

double VirtualClock::RealtimeSinceStartup() const { return ToSeconds(NowTicks()); }

int64_t VirtualClock::UtcNowTicks() const {
    std::lock_guard lock(mutex_);
    return utcAtZero_ + now_;
}

int64_t VirtualClock::LocalOffsetTicks(int64_t) const {
    std::lock_guard lock(mutex_);
    return localOffset_;
}

TimerId VirtualClock::StartTimer(double delaySeconds, std::function<void()> fire) {
    return timers_.Add(ToSeconds(NowTicks() + ToTicks(std::max(0.0, delaySeconds))), std::move(fire));
}

bool VirtualClock::CancelTimer(TimerId id) { return timers_.Cancel(id); }

void VirtualClock::MoveTo(int64_t ticks) {
    std::lock_guard lock(mutex_);
    // Time does not go back: a timer that was already overdue leaves now_ alone.
    if (ticks > now_) now_ = ticks;
}

void VirtualClock::Advance(double seconds) {
    int64_t target = NowTicks() + ToTicks(std::max(0.0, seconds));
    double due = 0;
    std::function<void()> fire;
    // With a timer that restarts itself every second, Advance(2.5) from 0 fires at 1 and 2, then
    // ends at 2.5.
    while (timers_.PopDue(ToSeconds(target), due, fire)) {
        MoveTo(ToTicks(due));
        fire();
        fire = nullptr;
    }
    MoveTo(target);
}

void VirtualClock::Resume(double seconds) {
    const int64_t target = NowTicks() + ToTicks(std::max(0.0, seconds));
    // Time moves first, so the same one-second timer under Resume(2.5) fires once, at 2.5, and its
    // successor falls due at 3.5, past the fixed target.
    MoveTo(target);
    double due = 0;
    std::function<void()> fire;
    while (timers_.PopDue(ToSeconds(target), due, fire)) {
        fire();
        fire = nullptr;
    }
}

void VirtualClock::SetUtcNowTicks(int64_t ticks) {
    std::lock_guard lock(mutex_);
    // Kept as the UTC time at real time 0, so later advances carry the new wall time on while
    // timers stay where they were.
    utcAtZero_ = ticks - now_;
}

void VirtualClock::SetLocalOffsetTicks(int64_t ticks) {
    std::lock_guard lock(mutex_);
    localOffset_ = ticks;
}

// ---- ScopedClock ----

ScopedClock::ScopedClock(Clock& clock) : previous_(g_current.load(std::memory_order_acquire)) {
    Clock::SetCurrent(&clock);
}

ScopedClock::~ScopedClock() { Clock::SetCurrent(previous_); }

}  // namespace rt
