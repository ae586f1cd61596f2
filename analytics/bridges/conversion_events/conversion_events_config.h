#pragma once
// Settings of the conversion events: settings object "ConversionEvents" in
// "QuorimServices/Analytics": per kind of milestone, the thresholds and the attribution SDK's event
// token of each. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scriptable_object.h"
#include "platform/runtime/object.h"

namespace Quorim::Analytics {

class AnalyticsService;

class ThresholdConversionEvent : public rt::Object {
public:
    std::string EventName;
    int Threshold = 0;
    std::string iOSKey;
    std::string AndroidKey;
    std::string ChinaKey;

    const std::string& GetKey() const { return AndroidKey; }
    // Sends the conversion event unless the Android token is empty; the name is EventName, or the
    // context, "_" and the threshold.
    void Trigger(AnalyticsService& analytics, const std::string& context) const;
};

class MinutePlayedConversionEvent : public ThresholdConversionEvent {
public:
    int GetThresholdInSeconds() const { return Threshold * 60; }
};

class CustomConversionEvent : public rt::Object {
public:
    std::string Name;
    std::string iOSKey;
    std::string AndroidKey;
    std::string ChinaKey;

    const std::string& GetKey() const { return AndroidKey; }
    void Trigger(AnalyticsService& analytics) const;
};

class CustomThresholdConversionEvents : public rt::Object {
public:
    std::string Context;
    std::vector<ThresholdConversionEvent> Events;
};

class ConversionEventsConfig : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Analytics";
    static constexpr const char* kFileName = "ConversionEvents";

    static std::shared_ptr<ConversionEventsConfig> Instance();
    static void SetInstance(std::shared_ptr<ConversionEventsConfig> config);

    std::vector<ThresholdConversionEvent> LevelsReached;
    std::vector<ThresholdConversionEvent> DaysReached;
    std::vector<MinutePlayedConversionEvent> MinutesReached;
    std::vector<ThresholdConversionEvent> RewardedVideosSeen;
    std::vector<ThresholdConversionEvent> InterstitialsSeen;
    std::vector<CustomConversionEvent> CustomEvents;
    std::vector<CustomThresholdConversionEvents> CustomThresholdEvents;

    // Context to entry, built on first use; a later entry of a context replaces an earlier one.
    const std::map<std::string, const CustomThresholdConversionEvents*>& CustomThresholdEventsMap();

private:
    std::map<std::string, const CustomThresholdConversionEvents*> map_;
    bool mapBuilt_ = false;
};

// Sends one conversion event with "event_name" and "adjust_event_token".
void SendConversion(AnalyticsService& analytics, const std::string& token, const std::string& eventName);

}  // namespace Quorim::Analytics
