/*
 * Fills the type registry with the date services, their settings and their enums. The connectivity
 * types go in first and the cloud save types last, so this one call covers all three groups.
 */
#include "data/online/online_data_types.h"

#include "backend/connectivity/connectivity_types.h"
#include "data/online/local_date_service.h"
#include "data/online/online_date_service.h"
#include "data/online/online_date_settings.h"
#include "data/online/cloud/data_cache_records.h"
#include "platform/runtime/type_registry.h"

namespace Quorim {

void RegisterOnlineDataTypes() {
    RegisterConnectivityTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Data.Online");
    using DebugStateEnum = OnlineDateSettings::DebugStateEnum;
    using ServiceUpdateStateEnum = OnlineDateSettings::ServiceUpdateStateEnum;
    // The macros take the short alias as the C++ type, while the string carries the registered
    // name, with "+" marking an enum nested in OnlineDateSettings.
    RT_ENUM(m, DebugStateEnum, "Quorim.OnlineDateSettings+DebugStateEnum")
        RT_ENUM_VALUE(NONE) RT_ENUM_VALUE(WAITING_FOR_CLOCK) RT_ENUM_VALUE(FAILURE) RT_ENUM_VALUE(SUCCESS)
    RT_END();
    RT_ENUM(m, ServiceUpdateStateEnum, "Quorim.OnlineDateSettings+ServiceUpdateStateEnum")
        RT_ENUM_VALUE(AUTOMATIC) RT_ENUM_VALUE(MANUAL)
    RT_END();
    RT_ENUM(m, ONLINE_DATE_SOURCE, "Quorim.ONLINE_DATE_SOURCE")
        RT_ENUM_VALUE(SYNCED) RT_ENUM_VALUE(EMULATED) RT_ENUM_VALUE(LOCAL_FALLBACK)
    RT_END();
    // Fields are named one by one, so a member added to OnlineDateSettings must be listed here too
    // before it is reflected.
    RT_CLASS(m, OnlineDateSettings, "Quorim.OnlineDateSettings")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(_debugState) RT_FIELD(_serviceUpdateState) RT_FIELD(_onlineCheckRetryCount)
        RT_FIELD(_delayBetweenRetries) RT_FIELD(_forceOnlineSyncOnFirstSession)
    RT_END();
    // The abstract base is registered ahead of the two services that name it in RT_BASE.
    RT_CLASS(m, ADateService, "Quorim.ADateService") RT_ABSTRACT() RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    RT_CLASS(m, LocalDateService, "Quorim.LocalDateService") RT_BASE(ADateService) RT_END();
    RT_CLASS(m, OnlineDateService, "Quorim.OnlineDateService")
        RT_BASE(ADateService) RT_IMPLEMENTS(IServiceTimeoutOverride)
    RT_END();
    RegisterCloudSaveTypes();
}

}  // namespace Quorim
