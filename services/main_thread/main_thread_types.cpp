/*
 * Describes the main-thread executor, the application id service and its settings object to the
 * given module, each under its full dotted name with its base or interface.
 */
#include "services/main_thread/main_thread_types.h"

#include "platform/runtime/type_registry.h"
#include "services/application_id/application_id_service.h"
#include "services/application_id/application_id_settings.h"
#include "services/main_thread/main_thread_executor.h"
#include "services/services_types.h"

namespace Quorim {

void detail::RegisterMainThreadTypesIn(rt::Module& m) {
    RT_CLASS(m, MainThreadExecutor, "Quorim.MainThreadExecutor") RT_BASE(engine::Behaviour) RT_IMPLEMENTS(IService)
    RT_END();
    RT_CLASS(m, ApplicationIdService, "Quorim.ApplicationIdService") RT_IMPLEMENTS(IServiceWithDependencies) RT_END();
    // Of the three, only this type is marked serializable, and its fields are listed one by one: a
    // new member stays unregistered until it is added here.
    RT_CLASS(m, ApplicationIdSettings, "Quorim.ApplicationIdSettings")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(_orgSlug) RT_FIELD(_appSlug) RT_FIELD(_version) RT_FIELD(_buildNumber) RT_FIELD(_versionCode)
    RT_END();
}

}  // namespace Quorim
