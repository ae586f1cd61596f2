#pragma once
// What start-up needs to know of the device's strength: its processor cores and total memory,
// read once when the controller is made (from the engine's device information).
//
// Threading: the controller is made on first use on the main thread; SetController is for tests
// and set-up before other threads run.
#include <memory>

namespace Quorim {

class ISystemPerformanceController {
public:
    virtual ~ISystemPerformanceController() = default;
    virtual int CoreNumber() const = 0;
    virtual float TotalRam() const = 0;  // megabytes
};

class SystemPerformance {
public:
    // The process-wide controller, made on first use.
    static ISystemPerformanceController& Controller();
    // Replaces the controller; null makes the next Controller() read the device again.
    static void SetController(std::shared_ptr<ISystemPerformanceController> controller);
    // A controller with fixed values (tests, benchmarks).
    static void SetFixed(int coreNumber, float totalRam);
};

}  // namespace Quorim
