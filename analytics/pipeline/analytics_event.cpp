#include "analytics/pipeline/analytics_event.h"

#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "analytics/pipeline/keys.h"
#include "analytics/pipeline/zurorororiz_controller.h"
#include "analytics/pipeline/zurorororiz_events_controller.h"
#include "backend/staff/is_quorim_user_static.h"
#include "platform/engine/application.h"
#include "platform/engine/device_info.h"
#include "platform/engine/install_mode.h"
#include "services/application_id/application_id_static.h"

namespace Quorim::Zurorororiz {

namespace {

using Analytics::ParametersListExtensions;
constexpr auto KEEP_NEW = Analytics::MODE::KEEP_NEW;
constexpr auto KEEP_EXISTING = Analytics::MODE::KEEP_EXISTING;

void Add(AnalyticsParameters& list, const char* key, const std::string& value, Analytics::MODE mode) {
    ParametersListExtensions::AddParameter(list, key, rt::Value(value), mode);
}

void AddDateWhenMissing(AnalyticsParameters& list, const char* key) {
    if (!ParametersListExtensions::ContainsParameter(list, key))
        Add(list, key, ZurorororizController::UtcNowText(), KEEP_NEW);
}

std::string ReachabilityName(engine::NetworkReachability r) {
    switch (r) {
        case engine::NetworkReachability::NotReachable: return "NotReachable";
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

}  // namespace

AnalyticsEvent::AnalyticsEvent(const Analytics::UserEvent& userEvent)
    : _parameters(userEvent.Parameters), _attributes(userEvent.Attributes) {
    const std::string appSlug = ZurorororizController::AppSlug();
    const std::string appVersion = ZurorororizController::AppVersion();
    const std::string appBuild = ZurorororizController::AppBuild();

    Add(_parameters, Keys::EVENT_NAME, userEvent.Key, KEEP_NEW);
    ParametersListExtensions::AddParameter(_parameters, Keys::EVENT_VALUE, rt::Value(userEvent.EventValue), KEEP_NEW);
    Add(_parameters, Keys::USER_ID, ZurorororizEventsController::defaultUserId, KEEP_EXISTING);
    Add(_parameters, Keys::APP_SLUG, appSlug, KEEP_EXISTING);
    Add(_parameters, Keys::SESSION_ID, ZurorororizEventsController::temporarySessionId, KEEP_EXISTING);
    Add(_parameters, Keys::SESSION_NUMBER, "0", KEEP_EXISTING);
    Add(_parameters, Keys::APP_VERSION, appVersion, KEEP_EXISTING);
    Add(_parameters, Keys::APP_BUILD, appBuild, KEEP_EXISTING);
    Add(_parameters, Analytics::EventParametersKeys::SYSTEM_SESSION_ID, Analytics::AnalyticsService::SystemSessionId(),
        KEEP_EXISTING);
    Add(_parameters, Keys::PLATFORM, ZurorororizController::GetPlatform(), KEEP_NEW);
    Add(_parameters, Keys::INTERNET_STATUS, ReachabilityName(engine::Application::internetReachability()), KEEP_NEW);
    AddDateWhenMissing(_parameters, Keys::DATE);

    Add(_attributes, Keys::EVENT_NAME, userEvent.Key, KEEP_NEW);
    Add(_attributes, Keys::APP_SLUG, appSlug, KEEP_EXISTING);
    Add(_attributes, Keys::APP_VERSION, appVersion, KEEP_EXISTING);
    Add(_attributes, Keys::APP_BUILD, appBuild, KEEP_EXISTING);
    Add(_attributes, Keys::PLATFORM, ZurorororizController::GetPlatform(), KEEP_NEW);
    Add(_attributes, Analytics::EventParametersKeys::IS_QUORIMER,
        ZurorororizController::BoolText(IsQuorimUserStatic::IsQuorimUser()), KEEP_NEW);
    Add(_attributes, Keys::VARNOK_VERSION, VarnokCoreVersion::Version, KEEP_NEW);
    Add(_attributes, Keys::ID, userEvent.Id, KEEP_NEW);
    AddDateWhenMissing(_attributes, Keys::DATE);

    Add(_parameters, Keys::ID, userEvent.Id, KEEP_NEW);
    ParametersListExtensions::RemoveNullValues(_parameters);
}

void AnalyticsEvent::OnAfterDeserialize() {
    // The older form kept the parameters under "_attributes"; a current record always has parameters.
    if (_parameters.empty() && !_attributes.empty()) _parameters = std::move(_attributes), _attributes.clear();
}

AnalyticsUserProperties::AnalyticsUserProperties(const AnalyticsParameters& userProps,
                                                 const AnalyticsParameters& userPropsAttributes)
    : _parameters(userProps), _attributes(userPropsAttributes) {
    Add(_parameters, Keys::PLATFORM, ZurorororizController::GetPlatform(), KEEP_NEW);
    Add(_parameters, Keys::DEVICE_MODEL, engine::DeviceInfo::deviceModel(), KEEP_NEW);
    Add(_parameters, Keys::DEVICE_MEMORY_MB, std::to_string(engine::DeviceInfo::systemMemorySize()), KEEP_NEW);
    Add(_parameters, Keys::OS_VERSION, engine::DeviceInfo::operatingSystem(), KEEP_NEW);
    Add(_parameters, Keys::INSTALL_MODE, engine::InstallMode::Name(engine::InstallMode::Current()), KEEP_NEW);
    Add(_parameters, Keys::INSTALLER_NAME, ZurorororizController::GetInstallerName(), KEEP_NEW);
    Add(_parameters, Keys::CURRENT_VERSION, engine::Application::version(), KEEP_NEW);
    Add(_parameters, Keys::USER_ID, engine::DeviceInfo::deviceUniqueIdentifier(), KEEP_EXISTING);
    Add(_parameters, Keys::APP_SLUG, ApplicationIdStatic::AppSlug(), KEEP_EXISTING);
    AddDateWhenMissing(_parameters, Keys::INSTALL_DATE);

    Add(_attributes, Keys::APP_SLUG, ZurorororizController::AppSlug(), KEEP_EXISTING);
    Add(_attributes, Keys::APP_VERSION, ZurorororizController::AppVersion(), KEEP_EXISTING);
    Add(_attributes, Keys::APP_BUILD, ZurorororizController::AppBuild(), KEEP_EXISTING);
    Add(_attributes, Keys::PLATFORM, ZurorororizController::GetPlatform(), KEEP_NEW);
    Add(_attributes, Analytics::EventParametersKeys::IS_QUORIMER,
        ZurorororizController::BoolText(IsQuorimUserStatic::IsQuorimUser()), KEEP_NEW);
    Add(_attributes, Keys::VARNOK_VERSION, VarnokCoreVersion::Version, KEEP_NEW);
    AddDateWhenMissing(_attributes, Keys::INSTALL_DATE);
}

}  // namespace Quorim::Zurorororiz
