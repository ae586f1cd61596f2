/*
 * Sends a conversion event when a player passes a configured milestone: days since install,
 * minutes played, levels, closed ads or custom counters. AsyncInit reports the days, starts the
 * minute tracking and subscribes to ad closings; other milestones arrive through the public
 * Trigger methods. Threshold milestones meet in TriggerThresholdEvent, which compares the new
 * value with a counter stored in the data cache, so a milestone is not sent again after a restart.
 * ResetService undoes the subscriptions and ends the tracking.
 */
#include "analytics/bridges/conversion_events/conversion_events_service.h"

#include "analytics/bridges/neighbours/ad_closed_events.h"
#include "analytics/bridges/neighbours/neighbour_types.h"
#include "analytics/center/analytics_service.h"
#include "analytics/session/session_tracker_service.h"
#include "data/local/data_cache_local.h"
#include "foundation/cancellation_token_extensions.h"
#include "foundation/tasks_extensions.h"
#include "platform/runtime/task_delay.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"
#include "services/logging/drav_log.h"

namespace Quorim::Analytics {

ConversionEventsService::~ConversionEventsService() { ResetService(); }

std::vector<const rt::TypeInfo*> ConversionEventsService::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types;
    AppendNeighbourTypes<IAdClosedEvents>(types);
    types.push_back(&rt::TypeOf<AnalyticsService>());
    types.push_back(&rt::TypeOf<DataCacheLocalNS::DataCacheLocal>());
    types.push_back(&rt::TypeOf<SessionTrackerService>());
    return types;
}

rt::Task<ServiceInitializationResponse::Ptr> ConversionEventsService::AsyncInit() {
    _config = ConversionEventsConfig::Instance();
    // When the dependencies were handed in beforehand, they are kept and the registry is not
    // asked.
    if (!depsGiven_) {
        auto& registry = ServicesManager::Instance();
        _analytics = registry.GetService<AnalyticsService>();
        _dataCache = registry.GetService<DataCacheLocalNS::DataCacheLocal>();
        _sessionTracker = registry.GetService<SessionTrackerService>();
    }
    // Must exist before the minute tracking starts, which takes its token from here.
    cancellation_ = std::make_unique<rt::CancellationTokenSource>();
    // Without settings no milestone has a threshold: the counters still advance, nothing is sent.
    if (_config && _sessionTracker)
        TriggerThresholdEvent(_sessionTracker->GetDaysSinceInstall(), DAY_KEY, _config->DaysReached, "Days retention");
    if (_config && !_config->MinutesReached.empty())
        TasksExtensions::HandleBackgroundException(TrackMinutes(cancellation_->Token()));
    ads_ = FindNeighbourService<IAdClosedEvents>();
    if (ads_) {
        interstitialHandler_ = ads_->AddOnInterstitialClosed([this](const std::string&, AD_STATUS s) { OnInterstitialClosed(s); });
        rewardedHandler_ = ads_->AddOnRewardedClosed([this](const std::string&, AD_STATUS s) { OnRewardedClosed(s); });
    }
    co_return ServiceInitializationResponse::Success();
}

// The ad handlers capture this object, so they have to be removed before it goes away; the
// destructor calls this too. Clearing the ids and pointers makes a second call harmless.
void ConversionEventsService::ResetService() {
    if (ads_) {
        if (interstitialHandler_) ads_->RemoveOnInterstitialClosed(interstitialHandler_);
        if (rewardedHandler_) ads_->RemoveOnRewardedClosed(rewardedHandler_);
    }
    interstitialHandler_ = rewardedHandler_ = 0;
    ads_ = nullptr;
    CancellationTokenExtensions::SafeDispose(cancellation_);
    cancellation_.reset();
}

// The stored counter is the highest value handled so far and only moves up; an equal or lower
// value does nothing. It starts at 0, so a threshold of 0 is never sent.
template <class T>
void ConversionEventsService::TriggerThresholdEvent(int newValue, const std::string& counterKey,
                                                    const std::vector<T>& thresholds, const std::string& context) {
    if (!_dataCache) return;
    const int last = _dataCache->GetInt(counterKey, 0);
    if (last >= newValue) return;
    // Stored even when there is nothing to send. A threshold passed without settings is therefore
    // not made up for later.
    _dataCache->SetInt(counterKey, newValue);
    if (thresholds.empty() || !_analytics) return;
    // Walks the skipped values as well: going from 3 to 6 with thresholds 5 and 10 checks 4, 5 and
    // 6 and sends the event for 5.
    for (int v = last + 1; v <= newValue; ++v) {
        for (const auto& threshold : thresholds) {
            if (threshold.Threshold != v) continue;
            threshold.Trigger(*_analytics, context);
            // One event per value: of two entries with the same threshold, the first wins.
            break;
        }
    }
}

void ConversionEventsService::TriggerLevelReached(int level) {
    static const std::vector<ThresholdConversionEvent> none;
    TriggerThresholdEvent(level, LEVEL_KEY, _config ? _config->LevelsReached : none, "level reached");
}

// Keeps no counter, so the event goes out on each call with a matching name. An unknown name is
// ignored without a log line.
void ConversionEventsService::TriggerCustomByName(const std::string& eventName) {
    if (eventName.empty() || !_config || !_analytics) return;
    for (const auto& entry : _config->CustomEvents) {
        if (entry.Name != eventName) continue;
        entry.Trigger(*_analytics);
        return;
    }
}

void ConversionEventsService::TriggerCustomThresholdEvent(const std::string& context, int value) {
    const auto* found = [&]() -> const CustomThresholdConversionEvents* {
        if (!_config) return nullptr;
        const auto& map = _config->CustomThresholdEventsMap();
        auto it = map.find(context);
        return it == map.end() ? nullptr : it->second;
    }();
    if (!found) {
        Logging::DravLog::Error("Tried to trigger a custom threshold event with context " + context +
                                " but it was not found in the config");
        return;
    }
    // The prefix and context form a separate counter for each context.
    TriggerThresholdEvent(value, CUSTOM_KEY_PREFIX + context, found->Events, context);
}

void ConversionEventsService::OnInterstitialClosed(AD_STATUS status) {
    if (!IsSuccessOrReward(status) || !_dataCache) return;
    static const std::vector<ThresholdConversionEvent> none;
    // One above the stored count, so each closed ad moves the counter by a single step.
    TriggerThresholdEvent(_dataCache->GetInt(INTERSTITIAL_KEY, 0) + 1, INTERSTITIAL_KEY,
                          _config ? _config->InterstitialsSeen : none, "FS seen");
}

void ConversionEventsService::OnRewardedClosed(AD_STATUS status) {
    // Stricter than for interstitials: a rewarded video counts only when the reward was earned.
    if (status != AD_STATUS::SUCCESS_REWARD || !_dataCache) return;
    static const std::vector<ThresholdConversionEvent> none;
    TriggerThresholdEvent(_dataCache->GetInt(REWARDED_KEY, 0) + 1, REWARDED_KEY, _config ? _config->RewardedVideosSeen : none,
                          "RV seen");
}

// Waits for the entries one after another in list order. An entry placed after a larger one is
// sent together with the larger one, since the trigger walks all the minutes in between.
rt::Task<void> ConversionEventsService::TrackMinutes(rt::CancellationToken token) {
    // A copy: the settings may be replaced while the tracking waits.
    const std::shared_ptr<ConversionEventsConfig> config = _config;
    for (const auto& entry : config->MinutesReached) {
        const int seconds = entry.GetThresholdInSeconds();
        // With a threshold of 5 minutes and 120 seconds played, 300 - 120 leaves a wait of 180
        // seconds. A threshold already passed gives 0 or less and skips the wait.
        const int remaining = seconds - (_sessionTracker ? _sessionTracker->GetTotalPlayTime() : 0);
        if (remaining >= 1) {
            try {
                co_await rt::Delay(remaining * 1000, token);
            } catch (const rt::OperationCanceledException&) {
                co_return;  // the service was reset
            }
        }
        // Also covers entries that needed no wait, where no cancellation exception could be
        // thrown.
        if (token.IsCancellationRequested()) co_return;
        TriggerThresholdEvent(seconds / 60, MINUTE_KEY, config->MinutesReached, "Minutes played");
    }
}

}  // namespace Quorim::Analytics
