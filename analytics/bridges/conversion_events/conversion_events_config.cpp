/*
 * Gives access to the conversion event settings and sends the events they describe. Both Trigger
 * methods drop an entry without a key and otherwise go through SendConversion, which fills a
 * pooled parameter dictionary.
 */
#include "analytics/bridges/conversion_events/conversion_events_config.h"

#include "analytics/center/analytics_service.h"
#include "services/config/kept_settings.h"

namespace Quorim::Analytics {

std::shared_ptr<ConversionEventsConfig> ConversionEventsConfig::Instance() { return KeptSettings<ConversionEventsConfig>::Get(); }

void ConversionEventsConfig::SetInstance(std::shared_ptr<ConversionEventsConfig> config) {
    KeptSettings<ConversionEventsConfig>::Set(std::move(config));
}

const std::map<std::string, const CustomThresholdConversionEvents*>& ConversionEventsConfig::CustomThresholdEventsMap() {
    if (!mapBuilt_) {
        // The map points into CustomThresholdEvents, so that list must not grow or be replaced
        // once the map is built: the pointers would dangle, and new entries would not appear.
        for (const auto& entry : CustomThresholdEvents) map_[entry.Context] = &entry;
        mapBuilt_ = true;
    }
    return map_;
}

void SendConversion(AnalyticsService& analytics, const std::string& token, const std::string& eventName) {
    auto p = AnalyticsService::ParamDictPool().GetOne();
    p->insert_or_assign("event_name", eventName);
    p->insert_or_assign("adjust_event_token", token);
    analytics.SendConversionEvent(token, eventName, p.get());
    // The dictionary belongs to the pool again from here, so it must not be touched afterwards.
    AnalyticsService::ParamDictPool().ReturnOne(std::move(p));
}

void ThresholdConversionEvent::Trigger(AnalyticsService& analytics, const std::string& context) const {
    if (GetKey().empty()) return;
    // With no EventName, context "level reached" and threshold 5 give "level reached_5".
    SendConversion(analytics, GetKey(), EventName.empty() ? context + "_" + std::to_string(Threshold) : EventName);
}

void CustomConversionEvent::Trigger(AnalyticsService& analytics) const {
    if (GetKey().empty()) return;
    SendConversion(analytics, GetKey(), Name);
}

}  // namespace Quorim::Analytics
