#pragma once
// Test fixture piece: a virtual clock, the main queue bound to the test thread, a muted log that
// records entries, and an engine world that the test steps frame by frame.
#include "platform/engine/debug_log.h"
#include "platform/engine/world.h"
#include "support/virtual_time.h"

namespace testsupport {

class EngineWorld {
public:
    engine::World& world() { return world_; }
    engine::LogCapture& log() { return log_; }
    rt::VirtualClock& clock() { return time_.clock(); }

    // Advances real time by dt, then runs one frame.
    void Frame(double dt = 1.0 / 60) {
        time_.clock().Advance(dt);
        world_.Step();
    }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

private:
    VirtualTime time_;
    engine::LogCapture log_;
    engine::World world_;  // declared last: destroyed first, while clock and log still exist
};

}  // namespace testsupport
