#pragma once
// ConversionEventsService: turns the player's milestones into conversion events for the
// attribution SDK: levels reached (reported by the race), whole days since install, minutes of
// total play time, rewarded ads watched to the reward and interstitials shown, and custom
// milestones. Per kind the highest value already processed is kept in the local store, so each
// threshold goes out at most once per install.
//
// Threading: main thread only (the minutes wait resumes there; the ad events arrive there).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/bridges/conversion_events/conversion_events_config.h"
#include "game/neighbours/ads_types.h"
#include "game/race/controller/conversion_events.h"
#include "platform/runtime/cancellation.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim::DataCacheLocalNS {
class DataCacheLocal;
}

namespace Quorim::Analytics {

class IAdClosedEvents;
class SessionTrackerService;

struct Conversion_eventsVersion {
    static constexpr const char* Version = "3.3.0-preview-develop.2";
};

class ConversionEventsService : public rt::Object, public IServiceWithDependencies, public IConversionEventsService {
public:
    static constexpr const char* LEVEL_KEY = "Adjust_levelReachedKey";
    static constexpr const char* DAY_KEY = "Adjust_dayReachedKey";
    static constexpr const char* MINUTE_KEY = "Adjust_minutePlayedKey";
    static constexpr const char* REWARDED_KEY = "Adjust_rewardedSeenKey";
    static constexpr const char* INTERSTITIAL_KEY = "Adjust_interstitialSeenKey";
    static constexpr const char* CUSTOM_KEY_PREFIX = "ConversionEvents.";

    ~ConversionEventsService() override;
    void UseDependencies(AnalyticsService* analytics, DataCacheLocalNS::DataCacheLocal* dataCache,
                         SessionTrackerService* sessionTracker) {
        _analytics = analytics, _dataCache = dataCache, _sessionTracker = sessionTracker, depsGiven_ = true;
    }

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    void TriggerLevelReached(int level) override;
    void TriggerCustomByName(const std::string& eventName);
    void TriggerCustomThresholdEvent(const std::string& context, int value);
    void TriggerCustomerThresholdEvent(const std::string& context, int value) { TriggerCustomThresholdEvent(context, value); }

    template <class T>
    void TriggerThresholdEvent(int newValue, const std::string& counterKey, const std::vector<T>& thresholds,
                               const std::string& context);

    void OnInterstitialClosed(AD_STATUS status);
    void OnRewardedClosed(AD_STATUS status);

private:
    rt::Task<void> TrackMinutes(rt::CancellationToken token);

    std::shared_ptr<ConversionEventsConfig> _config;
    AnalyticsService* _analytics = nullptr;
    DataCacheLocalNS::DataCacheLocal* _dataCache = nullptr;
    SessionTrackerService* _sessionTracker = nullptr;
    bool depsGiven_ = false;
    std::unique_ptr<rt::CancellationTokenSource> cancellation_;
    IAdClosedEvents* ads_ = nullptr;
    std::uint64_t interstitialHandler_ = 0, rewardedHandler_ = 0;
};

}  // namespace Quorim::Analytics
