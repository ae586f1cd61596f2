#pragma once
// Test fixture piece: binds the main queue to the test thread and installs a virtual clock for the
// fixture's lifetime. Advance moves virtual time (firing due timers) and then drains the main queue.

#include "platform/runtime/clock.h"
#include "platform/runtime/main_thread_queue.h"

namespace testsupport {

class VirtualTime {
public:
    VirtualTime() : scoped_(clock_) { rt::MainQueue().BindToCurrentThread(); }
    ~VirtualTime() { Pump(); }
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;

    rt::VirtualClock& clock() { return clock_; }
    // Runs main-queue work until none is left (work queued by work included).
    size_t Pump() { return rt::MainQueue().RunUntilIdle(); }
    void Advance(double seconds) {
        Pump();
        clock_.Advance(seconds);
        Pump();
    }
    void AdvanceMs(int ms) { Advance(ms / 1000.0); }

private:
    rt::VirtualClock clock_;
    rt::ScopedClock scoped_;
};

}  // namespace testsupport
