#pragma once
// DeviceIdService: the device identifier used across the program (the login's first account id
// among others), reported as user properties and event fields; at start it also asks the native
// App Set ID plugin ("com.quorim.appset.AppSetGetter") once and reports the answer.
//
// It sits with the backend library because the login (below the analytics library) starts from
// it; analytics are reached through IAnalyticsBridge. Main thread only; the native answer may
// arrive on any thread and only completes the awaited task.
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/runtime/task.h"
#include "services/core/service_contracts.h"

namespace Quorim {

struct AndroidAppSetID {
    static constexpr const char* BridgeClassName = "com.quorim.appset.AppSetGetter";
    static constexpr const char* CallbackInterfaceName = "com.quorim.appset.IAppSetIdCallback";
    static constexpr const char* NATIVE_ERROR = "NATIVE_ERROR";
    static constexpr const char* EMPTY_ID_ERROR = "EMPTY_ID_ERROR";
    // The call into the native side failed on this side (no plugin, a bridge error).
    static constexpr const char* LOCAL_CALL_ERROR = "LOCAL_CALL_ERROR";

    // The App Set ID or one of the codes above.
    static rt::Task<std::string> GetAppSetIdAsync();
    // Fetches it and reports it: event "ggl_app_set_id" and, when usable, the user property.
    static rt::Task<void> SetUserPropertyAsync(IService* analytics);
};

class DeviceIdService : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* ContextSetterKey = "DeviceIdentifier";

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override { DeviceIdentifier.reset(); }

    // None before the start and after a reset.
    std::optional<std::string> DeviceIdentifier;

private:
    IService* _analytics = nullptr;
};

}  // namespace Quorim
