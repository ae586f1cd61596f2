/*
 * Describes the remote settings' records, enums, components and service to the runtime type
 * registry, so that generic code such as the JSON reader can handle them by name. The field names
 * given here double as the format of the segmentation file: SegmentationFile::Parse fills its
 * records through them. Everything goes into one module, after the types of the backend, online
 * data and analytics layers. Towards the end the progression service is told which type serves the
 * remote settings, and the debug components are registered.
 */
#include "remote/remote_types.h"

#include "analytics/analytics_types.h"
#include "backend/backend_types.h"
#include "data/online/online_data_types.h"
#include "data/progression/game_progression_service.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/type_registry.h"
#include "remote/remote_settings_commands.h"
#include "remote/remote_settings_config.h"
#include "remote/remote_settings_service.h"
#include "services/editor_flags/expose_attributes.h"

namespace Quorim {

void RegisterRemoteSettingsTypes() {
    RegisterBackendTypes();
    RegisterOnlineDataTypes();
    RegisterAnalyticsTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.RemoteSettings");
    // The names are the JSON keys as well, so renaming a member changes what is read from existing
    // files. Records come before the ones that contain them: this one and SegmentFilter first,
    // then Baseline, AbGroup and AbTest, then the file itself.
    RT_RECORD(m, ModuleConfigTuple, "Quorim.ModuleConfigTuple")
        RT_FIELD(moduleId) RT_FIELD(moduleConfigId) RT_FIELD(moduleConfigRevision)
    RT_END();
    RT_RECORD(m, SegmentFilter, "Quorim.SegmentFilter")
        RT_FIELD(environments) RT_FIELD(platforms) RT_FIELD(minVersion) RT_FIELD(maxVersion) RT_FIELD(countries)
        RT_FIELD(isCountriesWhitelist)
    RT_END();
    RT_RECORD(m, Baseline, "Quorim.Baseline")
        RT_FIELD(baselineId) RT_FIELD(segmentFilter) RT_FIELD(priority) RT_FIELD(configs) RT_FIELD(url) RT_FIELD(baselineTag)
    RT_END();
    RT_RECORD(m, AbGroup, "Quorim.AbGroup")
        RT_FIELD(groupId) RT_FIELD(name) RT_FIELD(weight) RT_FIELD(configs) RT_FIELD(url)
    RT_END();
    RT_RECORD(m, AbTest, "Quorim.AbTest")
        RT_FIELD(abTestId) RT_FIELD(name) RT_FIELD(onlyNewUsers) RT_FIELD(segmentFilter) RT_FIELD(affectedPopulationRate)
        RT_FIELD(groups) RT_FIELD(status) RT_FIELD(launchDate)
    RT_END();
    // hasBaselines and hasAbTests are left out on purpose of the format: they are not keys of the
    // file, and Parse works them out from the raw JSON.
    RT_RECORD(m, SegmentationFile, "Quorim.SegmentationFile") RT_FIELD(baselines) RT_FIELD(abTests) RT_END();
    // An empty abGroupId is a real value. PickAbGroup records it for an eligible test that gave
    // the player no group, so that the test is not drawn again.
    RT_RECORD(m, AbGroupPick, "Quorim.AbGroupPick")
        RT_FIELD(abTestId) RT_FIELD(abGroupId) RT_FIELD(isPassed) RT_FIELD(timestamp)
    RT_END();
    RT_RECORD(m, AbGroupPickHistory, "Quorim.AbGroupPickHistory") RT_FIELD(abGroupPicks) RT_END();
    RT_ENUM(m, CONFIG_TYPE, "Quorim.CONFIG_TYPE") RT_ENUM_VALUE(NONE) RT_ENUM_VALUE(BASELINE) RT_ENUM_VALUE(AB_TEST) RT_END();
    RT_RECORD(m, PickedConfig, "Quorim.PickedConfig")
        RT_FIELD(configType) RT_FIELD(baselineId) RT_FIELD(abTestId) RT_FIELD(abGroupId) RT_FIELD(localCacheKey)
        RT_FIELD(remoteUrl) RT_FIELD(etag) RT_FIELD(moduleConfigTuples)
    RT_END();
    // A value added to the enum needs its entry here too, or the registry has no name for it.
    RT_ENUM(m, REMOTE_FILE_SOURCE, "Quorim.REMOTE_FILE_SOURCE")
        RT_ENUM_VALUE(NONE) RT_ENUM_VALUE(DATA_CACHE_LOCAL_FALLBACK) RT_ENUM_VALUE(DATA_CACHE_UNCHANGED)
        RT_ENUM_VALUE(DATA_CACHE_REFRESH_TIMED_OUT) RT_ENUM_VALUE(DATA_CACHE_REFRESH_FAILED) RT_ENUM_VALUE(INTERNET)
        RT_ENUM_VALUE(SETTINGS_ASSET) RT_ENUM_VALUE(FAILED)
    RT_END();
    RT_RECORD(m, CachedRemoteFile, "Quorim.CachedRemoteFile") RT_FIELD(data) RT_FIELD(etag) RT_FIELD(downloadedAt) RT_END();
    RT_CLASS(m, RemoteSettingsConfig, "Quorim.RemoteSettingsConfig")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(baseUrl) RT_FIELD(segmentationFileNameDev) RT_FIELD(segmentationFileNameProd)
        RT_FIELD(webRequestTimeoutSeconds) RT_FIELD(defaultBaselineData) RT_FIELD(defaultBaselineName)
        RT_FIELD(defaultBaselineId) RT_FIELD(allowedHosts)
    RT_END();
    // These two records mirror the nesting of the document: {"debug": {"controlString": "x"}}
    // reads as a RemoteSettingsDebugDto whose debug.controlString is "x".
    RT_RECORD(m, DebugDto, "Quorim.DebugDto") RT_FIELD(controlString) RT_END();
    RT_RECORD(m, RemoteSettingsDebugDto, "Quorim.RemoteSettingsDebugDto") RT_FIELD(debug) RT_END();
    // No fields are listed, since the controller and the commands object are state of the running
    // service and not data to be read.
    RT_CLASS(m, RemoteSettingsService, "Quorim.RemoteSettingsService")
        RT_IMPLEMENTS(IServiceWithDependencies) RT_IMPLEMENTS(IServiceTimeoutOverride)
    RT_END();
    // Passes the type and not an instance, so this works before any service has been created.
    Data::GameProgressionService::SetRemoteSettingsService(&rt::TypeOf<RemoteSettingsService>());
    // An attribute belongs to the entry written just before it, the first one to the class itself.
    // Keep each pair together when adding a property or method.
    RT_CLASS(m, RemoteSettingsCommands, "Quorim.RemoteSettingsCommands")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_READONLY_PROPERTY(GetPickedConfigType, GetPickedConfigType) RT_ATTRIBUTE(std::make_shared<ExposePropertyAttribute>())
        RT_READONLY_PROPERTY(PickedConfigId, PickedConfigId) RT_ATTRIBUTE(std::make_shared<ExposePropertyAttribute>())
        RT_READONLY_PROPERTY(PickedConfigName, PickedConfigName) RT_ATTRIBUTE(std::make_shared<ExposePropertyAttribute>())
        RT_READONLY_PROPERTY(IsConfigForced, IsConfigForced) RT_ATTRIBUTE(std::make_shared<ExposePropertyAttribute>())
        RT_READONLY_PROPERTY(RemoteSettingsSource, RemoteSettingsSource)
        RT_ATTRIBUTE(std::make_shared<ExposePropertyAttribute>())
        RT_READONLY_PROPERTY(ControlString, ControlString) RT_ATTRIBUTE(std::make_shared<ExposePropertyAttribute>())
        RT_METHOD(LogConfigs) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
        RT_METHOD(ForceRefreshAndRestartGame) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
        RT_METHOD(DeleteCachedConfigsAndQuit) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
        RT_METHOD(ForceConfig) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
        RT_METHOD(ResetService) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
    RT_END();
    // Unlike the commands above, these members carry no expose attributes.
    RT_CLASS(m, RemoteSettingsSelector, "Quorim.RemoteSettingsSelector")
        RT_BASE(engine::Behaviour)
        RT_FIELD(_loader) RT_FIELD(_tooltip) RT_FIELD(_MainSelectDropdown) RT_FIELD(_settingsDropdown)
        RT_FIELD(_abTestGroups) RT_FIELD(_stopForcing) RT_FIELD(_submit) RT_FIELD(_close)
        RT_METHOD(Submit) RT_METHOD(StopForcing) RT_METHOD(Close) RT_METHOD(RefreshOptions) RT_METHOD(RefreshAbTestOptions)
    RT_END();
}

}  // namespace Quorim
