#pragma once
// The device's strength and load: its processor cores and total memory, read once when the
// controller is made, and readings of the current CPU load and memory use, answered later through
// callbacks. The process-wide controller goes through the native performance class
// ("com.quorim.performancechecker.PerformanceUsageBridge") when the platform provides it;
// otherwise it takes the cores and memory from the engine's device information and answers every
// reading with 0.
//
// Threading: the controller is made on first use on the main thread; SetController is for tests
// and set-up before other threads run. Readings may answer on another thread (the native
// plugin's): callers hand them over to the main thread themselves.
#include <functional>
#include <memory>
#include <string>

namespace Quorim {

class ISystemPerformanceController {
public:
    using OnSuccess = std::function<void(float)>;
    using OnFailure = std::function<void(const std::string&)>;

    virtual ~ISystemPerformanceController() = default;
    virtual int CoreNumber() const = 0;
    virtual float TotalRam() const = 0;  // megabytes
    // CPU load in percent.
    virtual void GetCpuUsage(OnSuccess onSuccess, OnFailure onFailure) = 0;
    // Memory in use, in megabytes.
    virtual void GetRamUsage(OnSuccess onSuccess, OnFailure onFailure) = 0;
};

namespace SystemPerformanceNS {
struct Constants {
    static constexpr const char* PACKAGE_NAME = "com.quorim.performancechecker";
    static constexpr const char* BRIDGE_CLASS_NAME = "com.quorim.performancechecker.PerformanceUsageBridge";
    static constexpr const char* CPU_CALLBACK_INTERFACE = "com.quorim.performancechecker.ICpuPercentageCallback";
    static constexpr const char* RAM_CALLBACK_INTERFACE = "com.quorim.performancechecker.IRamConsumptionCallback";
};
}  // namespace SystemPerformanceNS

// Over the native class: cores and memory read once at construction; each reading hands a new
// callback proxy to the native method. Throws engine::NativeBridgeError when the class is missing.
class AndroidSystemPerformanceController final : public ISystemPerformanceController {
public:
    AndroidSystemPerformanceController();
    int CoreNumber() const override { return CoreNumber_; }
    float TotalRam() const override { return TotalRam_; }
    void GetCpuUsage(OnSuccess onSuccess, OnFailure onFailure) override;
    void GetRamUsage(OnSuccess onSuccess, OnFailure onFailure) override;

private:
    int CoreNumber_ = 0;
    float TotalRam_ = 0;
};

class SystemPerformance {
public:
    // The process-wide controller, made on first use.
    static ISystemPerformanceController& Controller();
    // Replaces the controller; null makes the next Controller() read the device again.
    static void SetController(std::shared_ptr<ISystemPerformanceController> controller);
    // A controller with fixed values whose readings answer 0 at once (tests, benchmarks).
    static void SetFixed(int coreNumber, float totalRam);
};

}  // namespace Quorim
