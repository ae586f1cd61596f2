#pragma once
// Timers ordered by due time on one clock's time line (seconds since start-up).
// Thread-safe: Add and Cancel may be called from any thread; firing is done by the owning clock.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace rt {

using TimerId = uint64_t;

class TimerQueue {
public:
    // Timers due at the same time fire in the order they were added.
    TimerId Add(double dueSeconds, std::function<void()> fire);
    // True when the timer was still waiting (it will not fire).
    bool Cancel(TimerId id);
    // Removes the earliest timer due at or before `now`; false when none is due.
    bool PopDue(double now, double& due, std::function<void()>& fire);
    std::optional<double> NextDue() const;
    size_t Count() const;
    // Takes every waiting timer out (a clock going away drops them unfired).
    std::map<std::pair<double, TimerId>, std::function<void()>> TakeAll();

private:
    mutable std::mutex mutex_;
    TimerId nextId_ = 1;
    std::map<std::pair<double, TimerId>, std::function<void()>> timers_;
    std::unordered_map<TimerId, double> dueById_;
};

}  // namespace rt
