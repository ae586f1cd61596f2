/*
 * Adds the connectivity enums, services and settings assets to the backend's module in the type
 * registry. The data and main-thread registrations run first, then the enums, the two services and
 * the two settings classes follow. The enum value lists repeat the C++ enumerators, so a new
 * enumerator needs an entry here as well.
 */
#include "backend/connectivity/connectivity_types.h"

#include "backend/connectivity/online_checker_config.h"
#include "backend/connectivity/online_checker_service.h"
#include "backend/connectivity/ping_proxy_service.h"
#include "backend/connectivity/public_services_settings.h"
#include "data/data_types.h"
#include "platform/runtime/type_registry.h"
#include "services/main_thread/main_thread_types.h"

namespace Quorim {

void RegisterConnectivityTypes() {
    RegisterDataTypes();
    RegisterMainThreadTypes();  // the executor the online checker depends on
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Backend");
    RT_ENUM(m, PingResult, "Quorim.PingResult")
        RT_ENUM_VALUE(Success) RT_ENUM_VALUE(Timeout) RT_ENUM_VALUE(Cancelled) RT_ENUM_VALUE(Error)
        RT_ENUM_VALUE(OfflineMode)
    RT_END();
    RT_ENUM(m, OnlineStatus, "Quorim.OnlineStatus") RT_ENUM_VALUE(ONLINE) RT_ENUM_VALUE(OFFLINE) RT_END();
    // Lists only the time-out contract, while the online checker below also declares dependencies:
    // it names this ping service as one of them, which is how the two are ordered at start-up.
    RT_CLASS(m, PingProxyService, "Quorim.PingProxyService") RT_IMPLEMENTS(IServiceTimeoutOverride) RT_END();
    RT_CLASS(m, OnlineCheckerService, "Quorim.OnlineCheckerService")
        RT_IMPLEMENTS(IServiceWithDependencies) RT_IMPLEMENTS(IServiceTimeoutOverride)
    RT_END();
    RT_CLASS(m, OnlineCheckerConfig, "Quorim.OnlineCheckerConfig")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(refreshInterval) RT_FIELD(checkOnFocusDelay) RT_FIELD(focusStrategy) RT_FIELD(refreshStrategy)
        RT_FIELD(startupStrategy)
    RT_END();
    RT_CLASS(m, PublicServicesSettings, "Quorim.PublicServicesSettings")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(timePageUrl) RT_FIELD(ipEchoUrl) RT_FIELD(geoLocationUrl)
    RT_END();
}

}  // namespace Quorim
