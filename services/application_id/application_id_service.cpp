/*
 * Answers identity queries from the shared settings object and hands the same identity to
 * analytics at start. AsyncInit sets three user properties and registers AddIdentityParameters,
 * which reads the settings again at each run, so replaced settings show in later events but not in
 * the properties already set. Queries throw when the settings are missing, whereas the event path
 * adds nothing.
 */
#include "services/application_id/application_id_service.h"

#include "platform/runtime/task_errors.h"
#include "services/analytics_bridge/analytics_bridge.h"
#include "services/application_id/application_id_settings.h"
#include "services/core/services_manager.h"

namespace Quorim {

std::vector<const rt::TypeInfo*> ApplicationIdService::GetDependencyClasses() {
    // While no hub type is known the list holds one null entry; it is not empty.
    return {IAnalyticsBridge::AnalyticsServiceType()};
}

// The reference relies on the kept instance, so don't hold it across a SetInstance call.
const ApplicationIdSettings& ApplicationIdService::Settings() {
    const auto settings = ApplicationIdSettings::Instance();
    if (!settings) {
        throw rt::InvalidOperationException(std::string("The application identity settings are missing: ") +
                                            ApplicationIdSettings::kFolderPath + "/" + ApplicationIdSettings::kFileName);
    }
    return *settings;  // the cached instance stays alive
}

std::string ApplicationIdService::OrgSlug() const { return Settings()._orgSlug; }
std::string ApplicationIdService::AppSlug() const { return Settings()._appSlug; }
std::string ApplicationIdService::EntityId() const { return Settings().EntityId; }
std::string ApplicationIdService::Version() const { return Settings()._version; }
DottedVersion ApplicationIdService::VersionAsObject() const { return Settings().VersionAsObject; }
int ApplicationIdService::BuildNumber() const { return Settings()._buildNumber; }
int ApplicationIdService::VersionCode() const { return Settings()._versionCode; }

rt::Task<ServiceInitializationResponse::Ptr> ApplicationIdService::AsyncInit() {
    const ApplicationIdSettings& settings = Settings();  // throws without the settings: a failed start
    const rt::TypeInfo* analyticsType = IAnalyticsBridge::AnalyticsServiceType();
    // The type is tested first because GetService needs a reference to it.
    _analyticsService = analyticsType ? ServicesManager::Instance().GetService(*analyticsType) : nullptr;
    IAnalyticsBridge* bridge = IAnalyticsBridge::Instance();
    // Without the service or the bridge the start still succeeds; the identity is just not
    // published.
    if (_analyticsService && bridge) {
        bridge->SetUserProperty(*_analyticsService, ANALYTICS_ATTRIBUTE_APP_SLUG, rt::Value(settings._appSlug));
        bridge->SetUserProperty(*_analyticsService, ANALYTICS_ATTRIBUTE_ENTITY_ID, rt::Value(settings.EntityId));
        bridge->SetUserProperty(*_analyticsService, ANALYTICS_ATTRIBUTE_APP_VERSION, rt::Value(settings._version));
        // The setter is a static function that captures nothing, so it does not depend on this
        // object's lifetime.
        bridge->AddEventContextSetter(*_analyticsService, ContextSetterKey, &AddIdentityParameters);
    }
    co_return ServiceInitializationResponse::Success();
}

void ApplicationIdService::AddIdentityParameters(AnalyticsAttributeList& parameters) {
    const auto settings = ApplicationIdSettings::Instance();
    if (!settings) return;  // reported by the loader; an event must not fail for it
    ParametersListExtensions::AddParameter(parameters, ANALYTICS_ATTRIBUTE_APP_SLUG, settings->_appSlug, MODE::KEEP_NEW);
    ParametersListExtensions::AddParameter(parameters, ANALYTICS_ATTRIBUTE_ENTITY_ID, settings->EntityId, MODE::KEEP_NEW);
    ParametersListExtensions::AddParameter(parameters, ANALYTICS_ATTRIBUTE_APP_VERSION, settings->_version, MODE::KEEP_NEW);
    // The build number goes to events only, not to the user properties. With 8 in the settings, a
    // held "7" is removed and "8" appended at the end, while a held "8" stays in place.
    ParametersListExtensions::AddParameter(parameters, ANALYTICS_ATTRIBUTE_APP_BUILD, std::to_string(settings->_buildNumber),
                                           MODE::KEEP_NEW);
}

}  // namespace Quorim
