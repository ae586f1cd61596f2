#include "services/performance/system_performance.h"

#include <utility>

#include "platform/engine/device_info.h"

namespace Quorim {
namespace {

class FixedSystemPerformanceController final : public ISystemPerformanceController {
public:
    FixedSystemPerformanceController(int cores, float ram) : cores_(cores), ram_(ram) {}
    int CoreNumber() const override { return cores_; }
    float TotalRam() const override { return ram_; }

private:
    int cores_;
    float ram_;
};

std::shared_ptr<ISystemPerformanceController>& Slot() {
    static std::shared_ptr<ISystemPerformanceController> controller;
    return controller;
}

}  // namespace

ISystemPerformanceController& SystemPerformance::Controller() {
    auto& slot = Slot();
    // Read once, when the controller is made.
    if (!slot) {
        slot = std::make_shared<FixedSystemPerformanceController>(engine::DeviceInfo::processorCount(),
                                                                  static_cast<float>(engine::DeviceInfo::systemMemorySize()));
    }
    return *slot;
}

void SystemPerformance::SetController(std::shared_ptr<ISystemPerformanceController> controller) {
    Slot() = std::move(controller);
}

}  // namespace Quorim

namespace Quorim {

void SystemPerformance::SetFixed(int coreNumber, float totalRam) {
    Slot() = std::make_shared<FixedSystemPerformanceController>(coreNumber, totalRam);
}

}  // namespace Quorim
