/*
 * Reads the advertising id through a native call, keeps it for the process, and passes it to
 * analytics and the ad provider only while the privacy service allows tracking. Two caches are
 * involved: the bridge's process-wide one saves repeated native calls, and the local store keeps
 * the last real id across runs. AsyncInit must run before the store can take part, since it sets
 * that pointer.
 */
#include "privacy/idfa/idfa_manager.h"

#include <mutex>

#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/native_bridge.h"
#include "services/core/services_manager.h"

namespace Quorim::Idfa {

namespace {
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
std::string& Cached() {
    static std::string id;
    return id;
}
}  // namespace

std::string IdfaAndroidBridge::Fetch() {
    try {
        auto activity = engine::NativeBridge::CurrentActivity();
        return engine::NativeBridge::CallStatic<std::string>(ClassName, "getGaid", activity);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        return ENGINE_ERROR_IDFA;
    }
}

// The lock is held during the native call, so callers arriving together wait for one fetch. Any
// non-empty result is kept, error markers included; an empty one is fetched again at the next
// call.
std::string IdfaAndroidBridge::GetIdfa() {
    std::lock_guard lock(CacheMutex());
    if (Cached().empty()) Cached() = Fetch();
    return Cached();
}

void IdfaAndroidBridge::ResetCacheForTests() {
    std::lock_guard lock(CacheMutex());
    Cached().clear();
}

std::vector<const rt::TypeInfo*> IdfaManager::GetDependencyClasses() {
    return {&rt::TypeOf<Analytics::AnalyticsService>(), &rt::TypeOf<DataCacheLocalNS::DataCacheLocal>(),
            &rt::TypeOf<Privacy::PrivacyService>()};
}

Privacy::PrivacyService* IdfaManager::Privacy() {
    // The pointer is kept once found; while the lookup gives null, each call tries again.
    if (!_privacy) _privacy = ServicesManager::Instance().GetService<Privacy::PrivacyService>();
    return _privacy;
}

USER_CONSENT IdfaManager::GetUserConsent() {
    auto* privacy = Privacy();
    return privacy ? privacy->GetUserConsent() : USER_CONSENT::NotDetermined;
}

// Without the privacy service nothing says tracking is allowed.
bool IdfaManager::IsUserLat() {
    auto* privacy = Privacy();
    return privacy ? privacy->IsUserLat() : true;
}

std::string IdfaManager::AdvertisingId() {
    // Tested first, so the id isn't even read while tracking is limited.
    if (IsUserLat()) return {};
    std::string id = GetIdfa();
    return AbstractIdfaBridge::IsErrorMarker(id) ? std::string() : id;
}

std::string IdfaManager::GetIdfa() {
    const std::string id = _bridge->GetIdfa();
    // The empty id is also the default for the lookup, so with nothing stored, or before the store
    // is set, the result is empty.
    if (id.empty()) return _dataCache ? _dataCache->GetString(IDFA_CACHE_KEY, id) : id;
    // A limited id is what the player chose; an error is no id: neither replaces the stored one.
    if (_bridge->IsDefaultIdfa(id) || AbstractIdfaBridge::IsErrorMarker(id)) return id;
    if (_dataCache) _dataCache->SetString(IDFA_CACHE_KEY, id);
    return id;
}

rt::Task<ServiceInitializationResponse::Ptr> IdfaManager::AsyncInit() {
    ServicesManager& services = ServicesManager::Instance();
    _analytics = services.GetService<Analytics::AnalyticsService>();
    _dataCache = services.GetService<DataCacheLocalNS::DataCacheLocal>();
    // Stops the start here because the steps below use both pointers without testing them.
    if (!_analytics || !_dataCache) throw std::runtime_error("IdfaManager: analytics or the local store is not available");
    const bool answered = _dataCache->HasDataKey(IDFA_CONSENT_ANSWERED_CACHE_KEY);
    if (!answered) _analytics->SendEvent(ANALYTICS_EVENT_SHOW_CONSENT, 1);
    const std::string consent = Privacy::PrivacyUserConsentName(GetUserConsent());
    const std::string idfa = GetIdfa();
    if (!answered) {
        auto parameters = Analytics::AnalyticsService::ParamDictPool().GetOne();
        parameters->insert_or_assign(ANALYTICS_ATTRIBUTE_CONSENT, rt::Value(consent));
        _analytics->SendEvent(ANALYTICS_EVENT_IDFA_CONSENT_RESPONSE, 1, parameters.get());
        Analytics::AnalyticsService::ParamDictPool().ReturnOne(parameters);
    }
    // The consent state is reported in every case, the id only while tracking is allowed.
    _analytics->SetUserProperty(ANALYTICS_ATTRIBUTE_IDFA_CONSENT, rt::Value(consent));
    if (!IsUserLat()) _analytics->SetUserProperty(ANALYTICS_ATTRIBUTE_IDFA, rt::Value(idfa));
    _analytics->AddEventContextSetter(ContextSetterKey, [this](Analytics::AnalyticsObject& record) { SetEventContext(record); });
    co_return ServiceInitializationResponse::Success();
}

void IdfaManager::SetEventContext(Analytics::AnalyticsObject& record) {
    // Tested for each record rather than once at registration, so a changed answer from the
    // privacy service applies from the next record on.
    if (IsUserLat()) return;
    Analytics::ParametersListExtensions::AddParameter(record.Parameters, ANALYTICS_ATTRIBUTE_IDFA, rt::Value(GetIdfa()),
                                                      MODE::KEEP_NEW);
}

}  // namespace Quorim::Idfa
