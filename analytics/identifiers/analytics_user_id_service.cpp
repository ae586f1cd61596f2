/*
 * Settles on one user id at start and attaches it to analytics. An id found in a fallback source
 * is written back to the cache, so later starts can reuse it. The login and device services are
 * optional sources, and without the hub the id is kept but not reported.
 */
#include "analytics/identifiers/analytics_user_id_service.h"

#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "backend/device_id/device_id_service.h"
#include "backend/login/drav_login.h"
#include "data/online/cloud/data_cache.h"
#include "services/core/services_manager.h"

namespace Quorim::Analytics {

std::vector<const rt::TypeInfo*> AnalyticsUserIdService::GetDependencyClasses() {
    return {&rt::TypeOf<AnalyticsService>(), &rt::TypeOf<DataCache>(), &rt::TypeOf<DeviceIdService>(), &rt::TypeOf<DravLogin>()};
}

rt::Task<ServiceInitializationResponse::Ptr> AnalyticsUserIdService::AsyncInit() {
    auto& registry = ServicesManager::Instance();
    auto* hub = registry.GetService<AnalyticsService>();
    auto* cache = registry.GetService<DataCache>();
    auto* deviceId = registry.GetService<DeviceIdService>();
    auto* login = registry.GetService<DravLogin>();
    // Without a local store the id could not be kept, so initialisation fails before anything is
    // read.
    if (!cache || !cache->Local()) co_return ServiceInitializationResponse::Failure();
    UserId = cache->GetStringFromFile(USER_ID_KEY, "");
    if (UserId.empty()) {
        // Fallbacks in order of preference: the legacy key, the login's id, then the device
        // identifier, each tried only while UserId is empty.
        UserId = cache->GetStringFromFile(LEGACY_USER_ID_KEY, "");
        if (UserId.empty() && login) UserId = login->GetAuthID();
        if (UserId.empty() && deviceId && deviceId->DeviceIdentifier) UserId = *deviceId->DeviceIdentifier;
        cache->SetStringInFile(USER_ID_KEY, UserId, true, false);
    }
    if (hub) {
        hub->SetUserProperty("user_id", rt::Value(UserId));
        hub->AddEventContextSetter(CONTEXT_SETTER_KEY, [this](AnalyticsObject& record) {
            // Reads UserId when a record is handled and replaces a different "user_id" already
            // there.
            ParametersListExtensions::AddParameter(record.Parameters, "user_id", rt::Value(UserId), MODE::KEEP_NEW);
        });
    }
    co_return ServiceInitializationResponse::Success();
}

}  // namespace Quorim::Analytics
