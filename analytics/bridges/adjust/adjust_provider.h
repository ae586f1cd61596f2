#pragma once
// AdjustProvider: starts the attribution SDK in the background, gives it the global callback
// parameter "user_id_concat" that ties the player's identifiers together, forwards the hub's ad
// revenue and conversion events to it, and brings the SDK's device id ("adid") back as a user
// property and a field of every event. Deferred deep links are kept and replayed to late
// subscribers.
//
// Threading: main thread only, except OnDeferredDeeplink subscription (any thread).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "analytics/bridges/adjust/adjust_analytics_config.h"
#include "analytics/bridges/adjust/adjust_wrapper.h"
#include "analytics/center/analytics_records.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim {
class MainThreadExecutor;
namespace DataCacheLocalNS {
class DataCacheLocal;
}
}  // namespace Quorim

namespace Quorim::Analytics {

class AnalyticsService;

struct AnalyticsBridgeAdjustVersion {
    static constexpr const char* Version = "7.0.1-preview-develop.2";
};

class AdjustProvider : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* CONTEXT_SETTER_KEY = "AdjustProvider";
    static constexpr const char* USER_ID_CONCAT_KEY = "user_id_concat";
    static constexpr const char* AD_REVENUE_SOURCE = "applovin_max_sdk";

    ~AdjustProvider() override;

    // Taken from the registry at start unless given beforehand.
    void UseDependencies(AnalyticsService* analytics, DataCacheLocalNS::DataCacheLocal* dataCacheLocal,
                         MainThreadExecutor* mainThreadExecutor) {
        _analytics = analytics, _dataCacheLocal = dataCacheLocal, _mainThreadExecutor = mainThreadExecutor;
        depsGiven_ = true;
    }

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    rt::Task<void> SetupUserId(const std::string& userId, const std::string& deviceId, const std::string& authId,
                               const std::string& nativeLoginId);
    rt::Task<void> TrySetUserIdConcat(const std::string& newValue);
    std::string UserIdConcat;
    std::string AppToken() const;
    rt::Task<std::string> GetAdid();
    rt::Task<std::string> GetIdfa() { return rt::Task<std::string>::FromResult(""); }
    rt::Task<std::string> GetGpsAdidWithTimeout(int timeoutMilliseconds);

    using DeeplinkHandler = std::function<void(const std::string&)>;
    std::uint64_t AddOnDeferredDeeplink(DeeplinkHandler handler);
    void RemoveOnDeferredDeeplink(std::uint64_t id);
    std::string CurrentDeferredDeeplink() const;

    AdjustWrapper* Wrapper() const { return _adjustWrapper.get(); }

private:
    rt::Task<void> StartInBackground();
    rt::Task<void> SetupAdidForAnalytics();
    void OnAdRevenue(const std::shared_ptr<const AdRevenueEvent>& record);
    void OnConversionEvent(const std::shared_ptr<const ConversionEvent>& record);
    void OnDeferredDeeplinkCallback(const std::string& link);
    void Unsubscribe();

    std::shared_ptr<AdjustAnalyticsConfig> _config;
    AnalyticsService* _analytics = nullptr;
    DataCacheLocalNS::DataCacheLocal* _dataCacheLocal = nullptr;
    MainThreadExecutor* _mainThreadExecutor = nullptr;
    bool depsGiven_ = false;
    std::unique_ptr<AdjustWrapper> _adjustWrapper;
    std::string _adid;
    bool hasAdid_ = false;
    std::uint64_t revenueHandler_ = 0, conversionHandler_ = 0;

    mutable std::mutex deeplinkMutex_;
    std::string _currentDeferredDeeplink;
    std::vector<std::pair<std::uint64_t, DeeplinkHandler>> PrivateOnDeferredDeeplink;
    std::uint64_t lastDeeplinkId_ = 0;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace Quorim::Analytics
