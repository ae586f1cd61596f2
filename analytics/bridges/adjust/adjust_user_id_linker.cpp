/*
 * Gathers the player's identifiers, saves copies of three of them and hands all four to the
 * attribution bridge. GetDependencyClasses names the services AsyncInit reads from. A missing
 * identifier doesn't fail the start: it becomes an issue in a successful response, and its empty
 * text still goes to the provider.
 */
#include "analytics/bridges/adjust/adjust_user_id_linker.h"

#include <string>

#include "analytics/bridges/adjust/adjust_provider.h"
#include "analytics/bridges/issues_response.h"
#include "analytics/bridges/neighbours/neighbour_types.h"
#include "analytics/bridges/neighbours/player_identifiers.h"
#include "data/local/data_cache_local.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"

namespace Quorim::Analytics {

std::vector<const rt::TypeInfo*> AdjustUserIdLinker::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types{&rt::TypeOf<AdjustProvider>()};
    AppendNeighbourTypes<IAnalyticsUserId>(types);
    types.push_back(&rt::TypeOf<DataCacheLocalNS::DataCacheLocal>());
    AppendNeighbourTypes<IDeviceIdentifier>(types);
    AppendNeighbourTypes<ILoginIdentifiers>(types);
    return types;
}

rt::Task<ServiceInitializationResponse::Ptr> AdjustUserIdLinker::AsyncInit() {
    if (!depsGiven_) {
        provider_ = ServicesManager::Instance().GetService<AdjustProvider>();
        dataCacheLocal_ = ServicesManager::Instance().GetService<DataCacheLocalNS::DataCacheLocal>();
    }
    std::vector<std::string> issues;
    const std::string userId = AnalyticsUserIdText();
    const std::string deviceId = DeviceIdText();
    const std::string authId = LoginAuthId();
    const std::string nativeLoginId = LoginSocialId("GooglePlay");
    // Called only for identifiers that were found, so a run without one leaves an earlier run's
    // copy in the store.
    auto keep = [this](const char* key, const std::string& value) {
        if (dataCacheLocal_) dataCacheLocal_->SetStringInFile(key, value);
    };
    if (userId.empty())
        issues.push_back("User Id not found.");
    else
        keep(AdjustStaticKeys::ANALYTICS_USER_ID_KEY, userId);
    // The device id is only reported when absent; unlike the other three it isn't copied to the
    // store.
    if (deviceId.empty()) issues.push_back("Quorim device Id not found.");
    if (authId.empty())
        issues.push_back("DravLogin Auth Id not found.");
    else
        keep(AdjustStaticKeys::DRAVLOGIN_AUTH_ID_KEY, authId);
    if (nativeLoginId.empty())
        issues.push_back("Third party Login Id not found.");
    else
        keep(AdjustStaticKeys::NATIVE_LOGIN_ID_KEY, nativeLoginId);
    // Awaited, not left running: SetupUserId takes references to strings that live in this
    // coroutine.
    if (provider_) co_await provider_->SetupUserId(userId, deviceId, authId, nativeLoginId);

    co_return SuccessWithIssues(issues);
}

}  // namespace Quorim::Analytics
