/*
 * Describes the services library to the runtime type registry, so that its types can be found by
 * full name and their listed members by member name. Everything goes into one module, in blocks
 * that run from an opening macro to RT_END. Order matters: engine types come first, contracts
 * precede the types that declare them, and records precede the settings classes that hold them.
 * Two helpers from the main-thread and first-scene groups then add their own types to the same
 * module.
 */
#include "services/services_types.h"

#include "services/first_scene/first_scene_types.h"
#include "services/main_thread/main_thread_types.h"

#include "platform/engine/object.h"
#include "platform/runtime/type_registry.h"
#include "services/core/service_contracts.h"
#include "services/core/service_init_stats.h"
#include "services/core/services_locator_status.h"
#include "services/editor_flags/expose_attributes.h"
#include "services/initializer/services_initializer.h"
#include "services/initializer/services_initializer_debug.h"
#include "services/initializer/services_initializer_settings.h"
#include "services/events/listener_ref.h"
#include "services/logging/drav_logger.h"
#include "services/logging/drav_logger_settings.h"
#include "services/shell_log/console_tag_enabler_object.h"

namespace Quorim {

void RegisterServicesTypes() {
    using namespace Logging;
    // The classes below name engine::ScriptableObject and engine::Behaviour as bases, so the
    // engine's types are registered ahead of them.
    engine::RegisterEngineTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Services");

    // The macro takes the C++ type and, separately, the quoted name it is registered under. Moving
    // the C++ type to another namespace therefore leaves the registered name as it was.
    RT_ENUM(m, LogSeverity, "Quorim.Logging.LogSeverity")
        RT_ENUM_VALUE(VERBOSE) RT_ENUM_VALUE(INFO) RT_ENUM_VALUE(DEBUG) RT_ENUM_VALUE(WARNING) RT_ENUM_VALUE(ERROR)
        RT_ENUM_VALUE(EXCEPTION)
    RT_END();
    // Has the six names of LogSeverity plus USE_EMITTER_LEVEL, so a name read for this enum may
    // have no match in LogSeverity.
    RT_ENUM(m, LogSeverityWithEmitterLevel, "Quorim.Logging.LogSeverityWithEmitterLevel")
        RT_ENUM_VALUE(USE_EMITTER_LEVEL) RT_ENUM_VALUE(VERBOSE) RT_ENUM_VALUE(INFO) RT_ENUM_VALUE(DEBUG)
        RT_ENUM_VALUE(WARNING) RT_ENUM_VALUE(ERROR) RT_ENUM_VALUE(EXCEPTION)
    RT_END();
    // Only two names are registered: a production level such as WARNING cannot be given by name
    // here.
    RT_ENUM(m, ProdLogSeverityWithEmitterLevel, "Quorim.Logging.ProdLogSeverityWithEmitterLevel")
        RT_ENUM_VALUE(ERROR) RT_ENUM_VALUE(EXCEPTION)
    RT_END();
    // The service contracts: a service type declares one of them (RT_IMPLEMENTS) to be created
    // from its name in the start-up settings.
    RT_INTERFACE(m, IService, "Quorim.IService") RT_END();
    // This and the next three contracts name IService as their parent, which is why IService is
    // registered before them.
    RT_INTERFACE(m, IServiceWithDependencies, "Quorim.IServiceWithDependencies") RT_IMPLEMENTS(IService) RT_END();
    RT_INTERFACE(m, IServiceTimeoutOverride, "Quorim.IServiceTimeoutOverride") RT_IMPLEMENTS(IService) RT_END();
    RT_INTERFACE(m, IUserInteractiveService, "Quorim.IUserInteractiveService") RT_IMPLEMENTS(IService) RT_END();
    RT_INTERFACE(m, IInitSensitiveService, "Quorim.IInitSensitiveService") RT_IMPLEMENTS(IService) RT_END();
    RT_ENUM(m, ServiceStatus, "Quorim.ServiceStatus")
        RT_ENUM_VALUE(SUCCESS) RT_ENUM_VALUE(FAILURE) RT_ENUM_VALUE(IN_PROGRESS) RT_ENUM_VALUE(NOT_STARTED)
        RT_ENUM_VALUE(UNKNOWN)
    RT_END();
    RT_ENUM(m, ServicesLocatorStatus, "Quorim.ServicesLocatorStatus")
        RT_ENUM_VALUE(NOT_STARTED) RT_ENUM_VALUE(INSTANTIATING) RT_ENUM_VALUE(INSTANTIATED) RT_ENUM_VALUE(INITIALIZING)
        RT_ENUM_VALUE(INITIALIZED) RT_ENUM_VALUE(FAILED)
    RT_END();
    // The + follows the .NET notation for a nested type, here RESET_MODE inside
    // ServicesInitializer. A lookup by name needs that form, although the C++ code uses the plain
    // name.
    RT_ENUM(m, RESET_MODE, "Quorim.ServicesInitializer+RESET_MODE")
        RT_ENUM_VALUE(ONLY_LIST) RT_ENUM_VALUE(ALSO_FAILED) RT_ENUM_VALUE(ALL)
    RT_END();
    RT_RECORD(m, ServiceInitStats, "Quorim.ServiceInitStats")
        RT_FIELD(index) RT_FIELD(name) RT_FIELD(startTime) RT_FIELD(endTime) RT_FIELD(isInteractive)
        RT_FIELD(interactionStartTime) RT_FIELD(interactionEndTime) RT_FIELD(status)
    RT_END();
    RT_RECORD(m, ServicesTimelineInfo, "Quorim.ServicesTimelineInfo")
        RT_FIELD(entries) RT_FIELD(startTime) RT_FIELD(endTime)
    RT_END();
    // Fields are matched by name when the settings load, so renaming a member here also changes
    // the name expected in stored settings.
    RT_CLASS(m, ServicesInitializerSettings, "Quorim.ServicesInitializerSettings")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(instantiateServicesOnCreate) RT_FIELD(initializeServicesOnCreate) RT_FIELD(serviceInitTimeout)
        RT_FIELD(failIfOneServiceFails) RT_FIELD(registeredServices)
    RT_END();
    RT_CLASS(m, ServicesInitializer, "Quorim.ServicesInitializer") RT_BASE(engine::Behaviour) RT_END();
    // The position of an attribute decides its target: the first one follows the base and belongs
    // to the class, the second follows RT_METHOD and belongs to LogInitTimelineJson.
    RT_CLASS(m, ServicesInitializerDebug, "Quorim.ServicesInitializerDebug")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_METHOD(LogInitTimelineJson) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
    RT_END();
    RT_CLASS(m, DravLogger, "Quorim.Logging.DravLogger") RT_IMPLEMENTS(IService) RT_END();
    RT_RECORD(m, LogEmitterSettings, "Quorim.Logging.LogEmitterSettings")
        RT_FIELD(logEmitterId) RT_FIELD(minimumLogSeverity) RT_FIELD(logColor)
    RT_END();
    // The leading underscore of _logEmitterSettings is part of the registered field name.
    RT_CLASS(m, DravLoggerSettings, "Quorim.Logging.DravLoggerSettings")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(enableLogs) RT_FIELD(isColorSupportEnabled) RT_FIELD(forceCompilerConfigToDebugInDev)
        RT_FIELD(developmentOverrideLevel) RT_FIELD(useStackframe) RT_FIELD(fallbackOnTypeName)
        RT_FIELD(forceCompilerConfigToMasterInProd) RT_FIELD(productionOverrideLevel) RT_FIELD(useStacktrace)
        RT_FIELD(_logEmitterSettings)
    RT_END();

    // These names repeat the LogSource enumerators. A new tag has to be added here, in the enum
    // with its kLogSourceCount, and in the kNames table.
    RT_ENUM(m, LogSource, "Quorim.ShellLog+LogSource")
        RT_ENUM_VALUE(ABTesting) RT_ENUM_VALUE(Ads) RT_ENUM_VALUE(Analytics) RT_ENUM_VALUE(ChestRoom)
        RT_ENUM_VALUE(CrossPromotion) RT_ENUM_VALUE(GDPR) RT_ENUM_VALUE(IAP) RT_ENUM_VALUE(Notifications)
        RT_ENUM_VALUE(PatternManager) RT_ENUM_VALUE(PopupsManager) RT_ENUM_VALUE(Sequence) RT_ENUM_VALUE(Shell)
        RT_ENUM_VALUE(Shop) RT_ENUM_VALUE(Web)
    RT_END();
    RT_CLASS(m, Services::DevTools::Event::ComponentListenerRef, "Quorim.Services.DevTools.Event.ComponentListenerRef")
        RT_BASE(engine::Behaviour)
    RT_END();
    RT_RECORD(m, TagEnabler, "Quorim.TagEnabler") RT_FIELD(source) RT_FIELD(enabled) RT_END();
    // hasTagsList_ is not a registered field: a loaded object gets it from OnAfterDeserialize,
    // which marks the list as present even when it is empty.
    RT_CLASS(m, ConsoleTagEnablerObject, "Quorim.ConsoleTagEnablerObject")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(TagsEnabled) RT_FIELD(CustomTagsEnabled) RT_FIELD(CustomFlagKey)
    RT_END();
    // Both helpers receive m, so their types join "Quorim.Services" instead of opening modules of
    // their own.
    detail::RegisterMainThreadTypesIn(m);
    detail::RegisterFirstSceneTypesIn(m);
}

}  // namespace Quorim
