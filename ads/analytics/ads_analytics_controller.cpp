/*
 * Turns the steps of ad requests into analytics events and keeps a stored count of the successful
 * displays per ad kind. Callers pass an AdData record to one of the public methods, which may set
 * its status or value; SendAdEvent then builds the name and the parameters and hands them to the
 * analytics service. Start times are kept per funnel id, so a start step has to be sent before the
 * later steps for these to carry a duration. The SDK class works apart from this, with one funnel
 * id per ad kind. Without an analytics service both send nothing.
 */
#include "ads/analytics/ads_analytics_controller.h"

#include <algorithm>
#include <cctype>

#include "analytics/center/analytics_service.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/time.h"
#include "platform/runtime/guid.h"

namespace Quorim::Ads {

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char holding a non-ASCII byte can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

AdsAnalyticsController::AdsAnalyticsController(Analytics::AnalyticsService* analytics,
                                               DataCacheLocalNS::DataCacheLocal* dataCache)
    : _analytics(analytics), _dataCache(dataCache) {
    if (_dataCache) {
        if (auto stored = _dataCache->GetDictionary<int, int, Counts>(CACHE_KEY, nullptr, true))
            for (const auto& [k, v] : *stored) _adCounts.insert_or_assign(k, v);
    }
    // Kinds with no stored count start at 0, so the map holds all three from the start, with or
    // without a cache.
    for (AD_TYPE t : {AD_TYPE::INTERSTITIAL, AD_TYPE::REWARDED, AD_TYPE::BANNER})
        if (!_adCounts.contains(static_cast<int>(t))) _adCounts.insert_or_assign(static_cast<int>(t), 0);
}

// Underscores in the names stay as they are here, while the ad_event_action parameter has them
// replaced by spaces.
std::string AdsAnalyticsController::Stringify(STATUS step, ACTION action) {
    return Lower(StepName(step)) + " " + Lower(ActionName(action));
}

std::string AdsAnalyticsController::GetFullEventName(const AdData& record) {
    return Stringify(record.status, record.action) + " " + Lower(TypeName(record.adType));
}

int AdsAnalyticsController::Count(AD_TYPE type) const {
    auto it = _adCounts.find(static_cast<int>(type));
    return it == _adCounts.end() ? 0 : it->second;
}

AdContext AdsAnalyticsController::GetContextParameters(const AdData& record) {
    // Loads and displays are timed apart: a LOAD counts from its START, any other action from its
    // REQUEST. With a REQUEST at 10.0 s, a step of the same funnel at 12.5 s gets the duration 2.5
    // and the REQUEST itself 0. A funnel with no recorded start gets -1.
    auto& starts = record.action == ACTION::LOAD ? _startLoadTime : _startDisplayTime;
    const STATUS startStep = record.action == ACTION::LOAD ? STATUS::START : STATUS::REQUEST;
    const float now = engine::Time::realtimeSinceStartup();
    if (record.status == startStep) starts[record.funnelId] = now;
    auto found = starts.find(record.funnelId);
    const float duration = found == starts.end() ? -1.0f : now - found->second;

    AdContext p;
    if (record.adType == AD_TYPE::INTERSTITIAL) {
        p.insert_or_assign("coming_from_rewarded", record.comingFromRewarded);
        p.insert_or_assign("force_should_display", record.forceShouldDisplay);
    }
    if (record.status == STATUS::REWARDED_BUTTON_IMPRESSION)
        p.insert_or_assign("rewarded_button_interactable", record.rewardedButtonInteractable);
    p.insert_or_assign("ad_event_status", Lower(StepName(record.status)));
    std::string action = Lower(ActionName(record.action));
    std::replace(action.begin(), action.end(), '_', ' ');
    p.insert_or_assign("ad_event_action", action);
    p.insert_or_assign("ad_type", Lower(TypeName(record.adType)));
    p.insert_or_assign("duration", duration);
    p.insert_or_assign("funnel_id", record.funnelId);
    p.insert_or_assign("nb_spams", record.numberOfSpams);
    p.insert_or_assign("index", record.index);
    // Scaled by 1000, so 0.25 is sent as 250, while duration above stays in seconds. This key has
    // a space where the others use underscores.
    p.insert_or_assign("response time", record.time * 1000.0f);
    p.insert_or_assign("error", record.error);
    if (!record.location.empty()) p.insert_or_assign("location", record.location);
    AddMissing(p, record.context);
    return p;
}

void AdsAnalyticsController::SendAdEvent(AdData& record) {
    // Built before the check for a service, as this call also records the start times.
    const AdContext parameters = GetContextParameters(record);
    if (!_analytics) return;
    auto dict = Analytics::AnalyticsService::ParamDictPool().GetOne();
    for (const auto& [k, v] : parameters) dict->insert_or_assign(k, v);
    _analytics->SendEvent(GetFullEventName(record), record.value, dict.get());
    Analytics::AnalyticsService::ParamDictPool().ReturnOne(std::move(dict));
}

void AdsAnalyticsController::SendPaidEvent(AdData& record) {
    SendAdEvent(record);
    if (!_analytics) return;
    auto dict = Analytics::AnalyticsService::ParamDictPool().GetOne();
    // Follows the ordinary step event, so one payment gives two events. The revenue details go as
    // arguments, and nothing is added to the dictionary.
    _analytics->SendAdEvent("ad_paid", record.mediationName, record.revenue, record.currency, record.networkName,
                            record.adUnitIdentifier, record.placement, dict.get());
    Analytics::AnalyticsService::ParamDictPool().ReturnOne(std::move(dict));
}

void AdsAnalyticsController::SuccessDisplayAd(AdData& record) {
    const int before = Count(record.adType);
    // The event carries the count before this display and the user property the count after it:
    // after 4 earlier interstitials the event value is 4 and the property 5.
    record.value = static_cast<float>(before);
    _adCounts.insert_or_assign(static_cast<int>(record.adType), before + 1);
    if (_analytics) _analytics->SetUserProperty(Lower(TypeName(record.adType)) + " count", before + 1);
    SendAdEvent(record);
    Save();
}

// Picks the closing step of a rewarded ad from its result. Any result other than the two successes
// sends nothing and leaves the record unchanged.
void AdsAnalyticsController::HandleRewardedAnalytics(AdData& record) {
    if (record.adType != AD_TYPE::REWARDED) return;
    if (record.adStatus == AD_STATUS::SUCCESS_REWARD)
        record.status = STATUS::GOT_REWARD_FOR;
    else if (record.adStatus == AD_STATUS::SUCCESS)
        record.status = STATUS::SKIPPED;
    else
        return;
    SendAdEvent(record);
}

void AdsAnalyticsController::SkippedDisplayAd(AdData& record) {
    record.status = STATUS::SKIPPED;
    SendAdEvent(record);
}

void AdsAnalyticsController::GotRewardForDisplayAd(AdData& record) {
    record.status = STATUS::GOT_REWARD_FOR;
    SendAdEvent(record);
}

void AdsAnalyticsController::Save() {
    if (_dataCache) _dataCache->SetDictionary(CACHE_KEY, _adCounts);
}

void SdkAdsAnalyticsController::LoadTriggeredEvent(AD_TYPE type) {
    // Renewed before the event goes out, so load_triggered and all later events of this kind share
    // the id until the next load.
    _funnelIdMap[type] = rt::Guid::NewGuid().ToString("N");
    Send("load_triggered", type, {});
}

void SdkAdsAnalyticsController::Send(const std::string& step, AD_TYPE type, AdContext parameters) {
    parameters.insert_or_assign("ad_type", std::string(TypeName(type)));
    auto found = _funnelIdMap.find(type);
    // Before the first load of a kind the key is still sent, with a null value. The three keys set
    // here replace entries of the same name from the caller.
    parameters.insert_or_assign("funnel_id", found == _funnelIdMap.end() ? rt::Value(nullptr) : rt::Value(found->second));
    parameters.insert_or_assign("provider_name", _providerName);
    if (_analytics) _analytics->SendEvent("sdk_" + step, 1, &parameters);
}

}  // namespace Quorim::Ads
