#pragma once
// The analytics of ad requests: one event per step of a request, named from its step, step family
// and kind, with a fixed set of parameters; load and display timings per funnel id; the successful
// displays per kind counted since install under "ADS_EVENTS_COUNT"; the "ad_paid" revenue records.
// SdkAdsAnalyticsController sends the "sdk_" events of the calls made into the mediation SDK.
// Main thread only.
#include <map>
#include <string>
#include <unordered_map>

#include "ads/core/ad_response.h"
#include "foundation/ordered_dictionary.h"

namespace Quorim::Analytics {
class AnalyticsService;
}
namespace Quorim::DataCacheLocalNS {
class DataCacheLocal;
}

namespace Quorim::Ads {

class AdsAnalyticsController {
public:
    static constexpr const char* CACHE_KEY = "ADS_EVENTS_COUNT";
    using Counts = OrderedDictionary<int, int>;

    AdsAnalyticsController(Analytics::AnalyticsService* analytics, DataCacheLocalNS::DataCacheLocal* dataCache);

    void SendAdEvent(AdData& record);
    void SendPaidEvent(AdData& record);
    void SuccessDisplayAd(AdData& record);
    void HandleRewardedAnalytics(AdData& record);
    void SkippedDisplayAd(AdData& record);
    void GotRewardForDisplayAd(AdData& record);
    void Save();

    static std::string GetFullEventName(const AdData& record);
    static std::string Stringify(STATUS step, ACTION action);
    int Count(AD_TYPE type) const;

private:
    AdContext GetContextParameters(const AdData& record);

    Analytics::AnalyticsService* _analytics;
    DataCacheLocalNS::DataCacheLocal* _dataCache;
    Counts _adCounts;
    std::unordered_map<std::string, float> _startDisplayTime;
    std::unordered_map<std::string, float> _startLoadTime;
};

class SdkAdsAnalyticsController {
public:
    SdkAdsAnalyticsController(std::string providerName, Analytics::AnalyticsService* analytics)
        : _analytics(analytics), _providerName(std::move(providerName)) {}

    void LoadTriggeredEvent(AD_TYPE type);
    void OnLoadSuccessEvent(AD_TYPE type, AdContext parameters) { Send("load_success", type, std::move(parameters)); }
    void OnLoadFailedEvent(AD_TYPE type, AdContext parameters) { Send("load_failed", type, std::move(parameters)); }
    void DisplayTriggeredEvent(AD_TYPE type) { Send("display_triggered", type, {}); }
    void OnDisplayStartedEvent(AD_TYPE type, AdContext parameters) { Send("display_started", type, std::move(parameters)); }
    void OnDisplaySuccessEvent(AD_TYPE type, AdContext parameters) { Send("display_success", type, std::move(parameters)); }
    void OnDisplayFailedEvent(AD_TYPE type, AdContext parameters) { Send("display_failed", type, std::move(parameters)); }
    void OnDisplayRewardedEvent(AD_TYPE type, AdContext parameters) { Send("display_rewarded", type, std::move(parameters)); }
    void OnDisplayClickedEvent(AD_TYPE type, AdContext parameters) { Send("display_clicked", type, std::move(parameters)); }
    void OnDisplayPaidEvent(AD_TYPE type, AdContext parameters) { Send("display_paid", type, std::move(parameters)); }

private:
    void Send(const std::string& step, AD_TYPE type, AdContext parameters);

    Analytics::AnalyticsService* _analytics;
    std::map<AD_TYPE, std::string> _funnelIdMap;
    std::string _providerName;
};

}  // namespace Quorim::Ads
