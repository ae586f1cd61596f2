/*
 * Settles the device identifier at start and reports it to analytics together with the App Set ID,
 * which a native plugin delivers through a callback. The start resolves analytics and the
 * identifier, sets the two id properties, awaits the App Set ID report and then registers the
 * setter that adds both ids to events. Failures of the native call travel as code strings in place
 * of the id, so they end up as event data and don't fail the start.
 */
#include "backend/device_id/device_id_service.h"

#include <memory>

#include "platform/engine/device_info.h"
#include "platform/engine/native_bridge.h"
#include "platform/runtime/task_core.h"
#include "platform/runtime/type_registry.h"
#include "services/analytics_bridge/analytics_bridge.h"
#include "services/core/services_manager.h"
#include "services/logging/drav_log.h"
#include "services/stored/shared_data_service.h"

namespace Quorim {

rt::Task<std::string> AndroidAppSetID::GetAppSetIdAsync() {
    rt::TaskCompletionSource<std::string> source;
    try {
        auto proxy = std::make_shared<engine::NativeProxy>(CallbackInterfaceName);
        // The callback completes its own copy of the source while the caller awaits the task of
        // the local one, so copies must share one state. An answer without arguments becomes an
        // empty string.
        proxy->On("onFinished", [source](const engine::NativeArgs& args) mutable {
            source.TrySetResult(args.empty() ? std::string() : engine::NativeCast<std::string>(args[0]));
            return engine::NativeValue();
        });
        auto activity = engine::NativeBridge::CurrentActivity();
        if (!activity) throw std::runtime_error("no current activity");
        engine::NativeValue context = engine::NativeBridge::CallInstance(*activity, "getApplicationContext", {});
        engine::NativeBridge::CallStatic(BridgeClassName, "getAppSetId", engine::NativeArgs{context, proxy});
    } catch (const std::exception& e) {
        Logging::DravLog::Error(e.what());
        // A bridge failure gives a finished task holding the code, so the awaiting caller has no
        // exception to handle.
        return rt::Task<std::string>::FromResult(LOCAL_CALL_ERROR);
    }
    return source.GetTask();
}

rt::Task<void> AndroidAppSetID::SetUserPropertyAsync(IService* analytics) {
    std::string id = co_await GetAppSetIdAsync();
    Logging::DravLog::Info("AppSetId: " + id);
    // An empty answer gets a code of its own, so the event below carries "EMPTY_ID_ERROR" with
    // success false, where a usable id sets the user property and sends success true.
    if (id.empty()) id = EMPTY_ID_ERROR;
    const bool success = id != EMPTY_ID_ERROR && id != NATIVE_ERROR && id != LOCAL_CALL_ERROR;
    IAnalyticsBridge* bridge = IAnalyticsBridge::Instance();
    if (!analytics || !bridge) co_return;
    std::vector<std::pair<std::string, rt::Value>> parameters{{"success", rt::Value(success)}};
    if (success) {
        bridge->SetUserProperty(*analytics, "ggl_app_set_id", rt::Value(id));
    } else {
        parameters.emplace_back("error", rt::Value(id));
    }
    bridge->SendEvent(*analytics, "ggl_app_set_id", 1.0f, parameters);
}

std::vector<const rt::TypeInfo*> DeviceIdService::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types;
    // Analytics are a dependency only when the bridge can name their service type; AsyncInit makes
    // the same test before its lookup.
    if (const rt::TypeInfo* analytics = IAnalyticsBridge::AnalyticsServiceType()) types.push_back(analytics);
    types.push_back(&rt::TypeOf<SharedDataService>());
    return types;
}

rt::Task<ServiceInitializationResponse::Ptr> DeviceIdService::AsyncInit() {
    ServicesManager& services = ServicesManager::Instance();
    const rt::TypeInfo* analyticsType = IAnalyticsBridge::AnalyticsServiceType();
    _analytics = analyticsType ? services.GetService(*analyticsType) : nullptr;
    // An identifier assigned before the start is kept; only a missing or empty one falls back to
    // the system's, and then both properties below carry the same value.
    if (!DeviceIdentifier || DeviceIdentifier->empty()) DeviceIdentifier = engine::DeviceInfo::deviceUniqueIdentifier();
    IAnalyticsBridge* bridge = IAnalyticsBridge::Instance();
    if (_analytics && bridge) {
        bridge->SetUserProperty(*_analytics, "system_device_id", rt::Value(engine::DeviceInfo::deviceUniqueIdentifier()));
        bridge->SetUserProperty(*_analytics, "quorim_device_id", rt::Value(*DeviceIdentifier));
    }
    co_await AndroidAppSetID::SetUserPropertyAsync(_analytics);
    if (_analytics && bridge) {
        // The setter reads DeviceIdentifier each time it runs, so a later change to the field
        // shows up in later events.
        bridge->AddEventContextSetter(*_analytics, ContextSetterKey, [this](AnalyticsAttributeList& parameters) {
            ParametersListExtensions::AddParameter(parameters, "quorim_device_id", DeviceIdentifier, MODE::KEEP_NEW);
            ParametersListExtensions::AddParameter(parameters, "system_device_id",
                                                   engine::DeviceInfo::deviceUniqueIdentifier(), MODE::KEEP_NEW);
        });
    }
    co_return ServiceInitializationResponse::Success();
}

}  // namespace Quorim
