/*
 * Connects the analytics hub to the attribution SDK: ad revenue and conversion events go out, the
 * SDK's adid and deferred deeplinks come in. AsyncInit builds the wrapper, hands over the joined
 * user identifiers, subscribes to the hub and then leaves the SDK start running in the background.
 * Code that resumes after a wait, or is called back by the SDK, tests a weak copy of life_ before
 * touching the provider, which may be gone by then. The deeplink state has its own mutex; the rest
 * is not locked.
 */
#include "analytics/bridges/adjust/adjust_provider.h"

#include "analytics/bridges/issues_response.h"
#include "analytics/bridges/neighbours/neighbour_types.h"
#include "analytics/bridges/neighbours/player_identifiers.h"
#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "data/local/data_cache_local.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/device_info.h"
#include "platform/runtime/task_combinators.h"
#include "platform/runtime/task_delay.h"
#include "platform/runtime/type_registry.h"
#include "services/config/kept_settings.h"
#include "services/core/services_manager.h"
#include "services/logging/drav_log.h"
#include "services/main_thread/main_thread_executor.h"

namespace Quorim::Analytics {

using Logging::DravLog;

std::shared_ptr<AdjustAnalyticsConfig> AdjustAnalyticsConfig::Instance() { return KeptSettings<AdjustAnalyticsConfig>::Get(); }
void AdjustAnalyticsConfig::SetInstance(std::shared_ptr<AdjustAnalyticsConfig> config) {
    KeptSettings<AdjustAnalyticsConfig>::Set(std::move(config));
}

// The hub's handlers hold a bare this, so they must come off before the object goes.
AdjustProvider::~AdjustProvider() { Unsubscribe(); }

std::vector<const rt::TypeInfo*> AdjustProvider::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types{&rt::TypeOf<AnalyticsService>(), &rt::TypeOf<DataCacheLocalNS::DataCacheLocal>()};
    AppendNeighbourTypes<IDeviceIdentifier>(types);
    types.push_back(&rt::TypeOf<MainThreadExecutor>());
    return types;
}

// A missing settings object and a blank token both read as empty, so the one check in AsyncInit
// covers both and _config can be used without a null test after it.
std::string AdjustProvider::AppToken() const { return _config ? _config->AppToken() : std::string(); }

rt::Task<ServiceInitializationResponse::Ptr> AdjustProvider::AsyncInit() {
    _config = AdjustAnalyticsConfig::Instance();
    if (!depsGiven_) {
        auto& registry = ServicesManager::Instance();
        _analytics = registry.GetService<AnalyticsService>();
        _dataCacheLocal = registry.GetService<DataCacheLocalNS::DataCacheLocal>();
        _mainThreadExecutor = registry.GetService<MainThreadExecutor>();
    }
    // Sent ahead of the token check, so starts that end in FAILURE are reported too.
    if (_analytics) _analytics->SendEvent("starting_adjust_provider_initialization", 1, nullptr);
    if (AppToken().empty())
        co_return std::make_shared<const ServiceInitializationResponse>(ServiceStatus::FAILURE, "AppToken is missing!");

    std::vector<std::string> issues;
    // The last argument permits the Suppress log level, so it is true only when the settings ask
    // for that level.
    sdk::AdjustConfig config(AppToken(), _config->Environment(), _config->LogLevel() == sdk::AdjustLogLevel::Suppress);
    if (!_config->FacebookAppId.empty()) config.FbAppId = _config->FacebookAppId;
    config.LogLevel = _config->LogLevel();
    config.IsSendingInBackgroundEnabled = true;
    config.IsDeferredDeeplinkOpeningEnabled = true;
    const std::weak_ptr<char> alive = life_;
    config.DeferredDeeplinkDelegate = [this, alive](const std::string& link) {
        if (!alive.expired()) OnDeferredDeeplinkCallback(link);
    };
    config.IsSkanAttributionEnabled = false;
    _adjustWrapper = std::make_unique<AdjustWrapper>(std::move(config), _mainThreadExecutor, _analytics);

    const std::string deviceId = DeviceIdText();
    // A missing device id is only noted as an issue; initialization goes on with an empty part in
    // the joined identifiers.
    if (deviceId.empty()) issues.push_back("Quorim device Id not found.");
    auto copy = [this](const char* key) {
        return _dataCacheLocal ? _dataCacheLocal->GetStringFromFile(key, "") : std::string();
    };
    // Awaited before StartInBackground, so the identifiers are handed to the wrapper ahead of its
    // Init.
    co_await SetupUserId(copy(AdjustStaticKeys::ANALYTICS_USER_ID_KEY), deviceId, copy(AdjustStaticKeys::DRAVLOGIN_AUTH_ID_KEY),
                         copy(AdjustStaticKeys::NATIVE_LOGIN_ID_KEY));
    // alive lives in the coroutine frame and can be read even when the provider is gone; members
    // cannot.
    if (alive.expired()) co_return ServiceInitializationResponse::Failure();

    // Clears the handlers of an earlier AsyncInit; otherwise a second run would report each
    // revenue and conversion record twice.
    Unsubscribe();
    if (_analytics) {
        revenueHandler_ = _analytics->OnAdRevenue.Add([this](const auto& r) { OnAdRevenue(r); });
        conversionHandler_ = _analytics->OnConversionEvent.Add([this](const auto& r) { OnConversionEvent(r); });
    }
    // Not awaited: the service answers with success while the SDK may still be starting, so the
    // adid can arrive later.
    TasksExtensions::HandleBackgroundException(StartInBackground());

    co_return SuccessWithIssues(issues);
}

rt::Task<void> AdjustProvider::StartInBackground() {
    const std::weak_ptr<char> alive = life_;
    AdjustWrapper* wrapper = _adjustWrapper.get();
    co_await wrapper->Init();
    if (alive.expired()) co_return;
    co_await SetupAdidForAnalytics();
}

void AdjustProvider::ResetService() { Unsubscribe(); }

// Zero means no subscription, so a repeated call, as from ResetService and then the destructor,
// removes nothing twice.
void AdjustProvider::Unsubscribe() {
    if (!_analytics) return;
    if (revenueHandler_) _analytics->OnAdRevenue.Remove(revenueHandler_);
    if (conversionHandler_) _analytics->OnConversionEvent.Remove(conversionHandler_);
    revenueHandler_ = conversionHandler_ = 0;
}

// Empty parts keep their separators, so each identifier stays at its position: "u1", "d1", unique
// id "x" and two empty ids give "u1|d1|x||".
rt::Task<void> AdjustProvider::SetupUserId(const std::string& userId, const std::string& deviceId,
                                           const std::string& authId, const std::string& nativeLoginId) {
    const std::string concat =
        userId + "|" + deviceId + "|" + engine::DeviceInfo::deviceUniqueIdentifier() + "|" + authId + "|" + nativeLoginId;
    co_await TrySetUserIdConcat(concat);
}

// The value is stored before the wait, so a second call with the same text meanwhile returns at
// once. newValue is a reference, so the caller must keep the text alive until the task ends, as
// SetupUserId does by awaiting.
rt::Task<void> AdjustProvider::TrySetUserIdConcat(const std::string& newValue) {
    if (!UserIdConcat.empty() && UserIdConcat == newValue) co_return;
    UserIdConcat = newValue;
    if (_adjustWrapper) co_await _adjustWrapper->AddSessionCallbackParameter(USER_ID_CONCAT_KEY, newValue);
}

rt::Task<std::string> AdjustProvider::GetAdid() {
    if (!_adjustWrapper) co_return std::string();
    co_return co_await _adjustWrapper->GetAdid();
}

// Needs the wrapper to exist. The user property is set once, while the context setter adds the
// adid to the records it is called with, skipping an empty one. Unsubscribe does not take the
// setter off, so its own alive test guards calls made after the provider is gone.
rt::Task<void> AdjustProvider::SetupAdidForAnalytics() {
    const std::weak_ptr<char> alive = life_;
    const std::string adid = co_await _adjustWrapper->GetAdid();
    if (alive.expired()) co_return;
    _adid = adid;
    if (!_analytics) co_return;
    _analytics->SetUserProperty("adid", _adid);
    _analytics->AddEventContextSetter(CONTEXT_SETTER_KEY, [this, alive](AnalyticsObject& record) {
        if (!alive.expired() && !_adid.empty())
            ParametersListExtensions::AddParameter(record.Parameters, "adid", _adid, MODE::KEEP_NEW);
    });
}

// Races the fetch against a delay: with 500, an id that comes after 200 ms is returned, while none
// by 500 ms gives an error line and an empty string. The slower fetch is not cancelled here. An
// absent wrapper also gives an empty string, but without the log line.
rt::Task<std::string> AdjustProvider::GetGpsAdidWithTimeout(int timeoutMilliseconds) {
    if (!_adjustWrapper) co_return std::string();
    const rt::Task<std::string> id = _adjustWrapper->GetGpsAdid();
    const rt::Task<void> delay = rt::Delay(timeoutMilliseconds);
    const rt::Task<void> first = co_await rt::WhenAny(delay, id);
    if (first == rt::Task<void>(id)) co_return co_await id;
    DravLog::Error("Fetching the GPS Adid timed out");
    co_return std::string();
}

// Records that come before the wrapper exists are dropped, not queued.
void AdjustProvider::OnAdRevenue(const std::shared_ptr<const AdRevenueEvent>& record) {
    if (!record || !_adjustWrapper) return;
    sdk::AdjustAdRevenue revenue(AD_REVENUE_SOURCE);
    revenue.SetRevenue(record->Revenue, record->Currency);
    revenue.AdRevenueNetwork = record->NetworkName;
    revenue.AdRevenueUnit = record->AdUnitIdentifier;
    revenue.AdRevenuePlacement = record->Placement;
    _adjustWrapper->TrackAdRevenue(revenue);
}

void AdjustProvider::OnConversionEvent(const std::shared_ptr<const ConversionEvent>& record) {
    if (!record || !_adjustWrapper) return;
    _adjustWrapper->TrackEvent(sdk::AdjustEvent(record->AdjustEventToken));
}

// Handlers are copied under the lock and called outside it, so a handler may add or remove
// subscriptions itself. One removed while the loop runs can still get this link.
void AdjustProvider::OnDeferredDeeplinkCallback(const std::string& link) {
    std::vector<std::pair<std::uint64_t, DeeplinkHandler>> handlers;
    {
        std::lock_guard lock(deeplinkMutex_);
        _currentDeferredDeeplink = link;
        handlers = PrivateOnDeferredDeeplink;
    }
    for (auto& [id, handler] : handlers) handler(link);
}

// A late subscriber gets the last link at once, before its id is returned. Adding the handler and
// reading the link under one lock means a link arriving at that moment reaches it either by replay
// or through the list, not both.
std::uint64_t AdjustProvider::AddOnDeferredDeeplink(DeeplinkHandler handler) {
    std::string replay;
    std::uint64_t id = 0;
    {
        std::lock_guard lock(deeplinkMutex_);
        id = ++lastDeeplinkId_;
        PrivateOnDeferredDeeplink.emplace_back(id, handler);
        replay = _currentDeferredDeeplink;
    }
    if (!replay.empty() && handler) handler(replay);
    return id;
}

void AdjustProvider::RemoveOnDeferredDeeplink(std::uint64_t id) {
    std::lock_guard lock(deeplinkMutex_);
    std::erase_if(PrivateOnDeferredDeeplink, [id](const auto& e) { return e.first == id; });
}

// Returns a copy made under the lock, since the callback may replace the link at the same time;
// empty means none has come yet.
std::string AdjustProvider::CurrentDeferredDeeplink() const {
    std::lock_guard lock(deeplinkMutex_);
    return _currentDeferredDeeplink;
}

}  // namespace Quorim::Analytics
