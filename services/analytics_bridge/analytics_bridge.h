#pragma once
// What services below the analytics hub need of it besides start-up reports: user properties and
// event-context setters, called on the hub's own service object (fetched through the registry).
// The hub installs its implementation at start; until then there is none and callers skip these
// steps.
//
// Main thread only (set the instance before start-up).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/value.h"
#include "services/analytics_bridge/analytics_attribute.h"

namespace rt {
class TypeInfo;
}

namespace Quorim {

class IService;

// Called on each event just before it is delivered, with the event's parameter list.
using EventContextSetter = std::function<void(AnalyticsAttributeList& parameters)>;
// The same with the record's attributes too: the context the own pipeline sends as message
// attributes, beside the parameters it puts in the data.
using RecordContextSetter = std::function<void(AnalyticsAttributeList& parameters, AnalyticsAttributeList& attributes)>;

class IAnalyticsBridge {
public:
    virtual ~IAnalyticsBridge() = default;

    // Merges the property into the persisted user properties (the newest value wins); returns at once.
    virtual void SetUserProperty(IService& analyticsService, const std::string& name, const rt::Value& value) = 0;
    // Stores the setter under the key, replacing one stored earlier under the same key.
    virtual void AddEventContextSetter(IService& analyticsService, const std::string& key, EventContextSetter setter) = 0;
    // The same for every user-property set (a hub without it ignores the setter).
    virtual void AddUserPropertyContextSetter(IService& /*analyticsService*/, const std::string& /*key*/,
                                              EventContextSetter /*setter*/) {}
    // Setters that see the record's attributes as well, for events and for user-property sets
    // (a hub without attributes ignores them).
    virtual void AddEventRecordContextSetter(IService& /*analyticsService*/, const std::string& /*key*/,
                                             RecordContextSetter /*setter*/) {}
    virtual void AddUserPropertyRecordContextSetter(IService& /*analyticsService*/, const std::string& /*key*/,
                                                    RecordContextSetter /*setter*/) {}
    // Sends an event with its parameters (in order); a hub without events ignores it.
    virtual void SendEvent(IService& /*analyticsService*/, const std::string& /*name*/, float /*value*/,
                           const std::vector<std::pair<std::string, rt::Value>>& /*parameters*/) {}

    // The installed bridge, or null.
    static IAnalyticsBridge* Instance();
    static void SetInstance(std::shared_ptr<IAnalyticsBridge> bridge);

    // The hub's service type: the one start-up reports name, else the registered type
    // "Quorim.Analytics.AnalyticsService"; null while there is no hub.
    static const rt::TypeInfo* AnalyticsServiceType();
};

}  // namespace Quorim
