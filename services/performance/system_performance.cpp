/*
 * Answers questions about cores, memory and current load through one process-wide controller kept
 * in a static slot. Controller() fills the slot on first use, with the native-backed controller if
 * the bridge class exists and with fixed values otherwise; SetController and SetFixed replace what
 * it holds. Native readings come back through a proxy object that turns the plugin's callbacks
 * into the caller's functions.
 */
#include "services/performance/system_performance.h"

#include <utility>

#include "platform/engine/device_info.h"
#include "platform/engine/native_bridge.h"

namespace Quorim {
namespace {

using SystemPerformanceNS::Constants;

// Its readings answer inside the call itself, before GetCpuUsage or GetRamUsage returns, and never
// report a failure.
class FixedSystemPerformanceController final : public ISystemPerformanceController {
public:
    FixedSystemPerformanceController(int cores, float ram) : cores_(cores), ram_(ram) {}
    int CoreNumber() const override { return cores_; }
    float TotalRam() const override { return ram_; }
    void GetCpuUsage(OnSuccess onSuccess, OnFailure) override {
        if (onSuccess) onSuccess(0);
    }
    void GetRamUsage(OnSuccess onSuccess, OnFailure) override {
        if (onSuccess) onSuccess(0);
    }

private:
    int cores_;
    float ram_;
};

// The callback object a native reading answers through; forwards to whichever callback is set.
std::shared_ptr<engine::NativeProxy> CallbackProxy(const char* interfaceName, ISystemPerformanceController::OnSuccess onSuccess,
                                                   ISystemPerformanceController::OnFailure onFailure) {
    auto proxy = std::make_shared<engine::NativeProxy>(interfaceName);
    // The lambdas hold their own copies of the callbacks, because the answer may arrive after the
    // requesting call has returned.
    proxy->On("onSuccess", [onSuccess](const engine::NativeArgs& args) -> engine::NativeValue {
        // The value is read as a double and narrowed to the float that OnSuccess takes. An answer
        // without arguments is ignored.
        if (onSuccess && !args.empty()) onSuccess(static_cast<float>(engine::NativeCast<double>(args[0])));
        return {};
    });
    proxy->On("onError", [onFailure](const engine::NativeArgs& args) -> engine::NativeValue {
        // An error without arguments still reaches the caller, with an empty message.
        if (onFailure) onFailure(args.empty() ? std::string() : engine::NativeCast<std::string>(args[0]));
        return {};
    });
    return proxy;
}

// An empty slot means that no controller has been made yet, or that SetController(nullptr) cleared
// it.
std::shared_ptr<ISystemPerformanceController>& Slot() {
    static std::shared_ptr<ISystemPerformanceController> controller;
    return controller;
}

}  // namespace

// Both values are fetched by static native calls during construction, so CoreNumber() and
// TotalRam() later return stored numbers without crossing the bridge.
AndroidSystemPerformanceController::AndroidSystemPerformanceController()
    : CoreNumber_(engine::NativeBridge::CallStatic<std::int32_t>(Constants::BRIDGE_CLASS_NAME, "getCoreNumber")),
      TotalRam_(static_cast<float>(engine::NativeBridge::CallStatic<double>(Constants::BRIDGE_CLASS_NAME, "getTotalRAM"))) {}

void AndroidSystemPerformanceController::GetCpuUsage(OnSuccess onSuccess, OnFailure onFailure) {
    engine::NativeBridge::CallStatic(Constants::BRIDGE_CLASS_NAME, "getCPUPercentage",
                                     {CallbackProxy(Constants::CPU_CALLBACK_INTERFACE, std::move(onSuccess), std::move(onFailure))});
}

void AndroidSystemPerformanceController::GetRamUsage(OnSuccess onSuccess, OnFailure onFailure) {
    engine::NativeBridge::CallStatic(Constants::BRIDGE_CLASS_NAME, "getConsumedRAM",
                                     {CallbackProxy(Constants::RAM_CALLBACK_INTERFACE, std::move(onSuccess), std::move(onFailure))});
}

ISystemPerformanceController& SystemPerformance::Controller() {
    auto& slot = Slot();
    // Read once, when the controller is made. Without the native class (a platform that has no
    // plugin) the engine's device information stands in.
    if (!slot) {
        // The class is checked first because the Android controller's constructor calls into it
        // straight away and throws when it is missing.
        if (engine::NativeBridge::HasClass(Constants::BRIDGE_CLASS_NAME))
            slot = std::make_shared<AndroidSystemPerformanceController>();
        else
            slot = std::make_shared<FixedSystemPerformanceController>(engine::DeviceInfo::processorCount(),
                                                                      static_cast<float>(engine::DeviceInfo::systemMemorySize()));
    }
    // The slot owns the controller, so a reference kept by a caller can dangle once SetController
    // or SetFixed replaces it.
    return *slot;
}

void SystemPerformance::SetController(std::shared_ptr<ISystemPerformanceController> controller) {
    Slot() = std::move(controller);
}

// Fills the slot directly, so the next Controller() call finds it taken and consults neither the
// bridge nor the device information.
void SystemPerformance::SetFixed(int coreNumber, float totalRam) {
    Slot() = std::make_shared<FixedSystemPerformanceController>(coreNumber, totalRam);
}

}  // namespace Quorim
