/*
 * Describes the stored services, their settings class and the backend interface to the reflection
 * registry, all within one module. The services and data registrations run first.
 */
#include "services/stored/stored_services_types.h"

#include "data/data_types.h"
#include "platform/runtime/type_registry.h"
#include "services/services_types.h"
#include "services/stored/is_first_session_config.h"
#include "services/stored/is_first_session_service.h"
#include "services/stored/shared_data_service.h"

namespace Quorim {

void RegisterStoredServicesTypes() {
    RegisterServicesTypes();
    RegisterDataTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Services.Stored");

    // The two fields are registered by member name, so renaming a member changes the name the
    // registry sees.
    RT_CLASS(m, IsFirstSessionConfig, "Quorim.IsFirstSessionConfig")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(markFirstSessionPassAutomatically) RT_FIELD(customDetectionKeys)
    RT_END();
    // Detected is exposed read-only; its value is set by the service's own initialization.
    RT_CLASS(m, IsFirstSessionService, "Quorim.IsFirstSessionService") RT_IMPLEMENTS(IServiceWithDependencies)
        RT_READONLY_PROPERTY(Detected, Detected)
    RT_END();
    RT_INTERFACE(m, ISharedDataController, "Quorim.ISharedDataController") RT_END();
    RT_CLASS(m, SharedDataService, "Quorim.SharedDataService") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
}

}  // namespace Quorim
