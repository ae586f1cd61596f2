#pragma once
// The records the hub turns every call into: a plain event, an ad impression's revenue, an
// attribution conversion, and the one accumulated user-property set.
//
// Records are shared objects (std::shared_ptr): the hub's queue, its stored copy and every
// subscriber may hold the same record, which stays valid as long as anyone holds it. Once a record
// has been normalised the hub never changes it again, so subscribers see it as const. The stored
// names ("_key", "_parameters", ...) are registered in RegisterAnalyticsTypes.
//
// Threading: a record is built on the caller's thread and then handed to the main thread; it is
// not shared while it is still being changed.
#include <memory>
#include <string>

#include "analytics/center/analytics_attribute.h"
#include "foundation/ordered_dictionary.h"
#include "platform/runtime/object.h"
#include "platform/runtime/value.h"

namespace Quorim::Analytics {

// Parameters as callers pass them: keys to values in the order they were set.
using ParamDict = OrderedDictionary<std::string, rt::Value>;

class AnalyticsObject : public rt::Object {
public:
    std::string Key;
    AnalyticsParameters Parameters;
    // Extra context that only context setters fill; the hub leaves it alone.
    AnalyticsParameters Attributes;
    std::string Id;
    float RealTimeSinceStartup = 0;
    bool HasBeenNormalized = false;

    // Back to an empty record.
    virtual void Clear();
    // The target gets the same name, copies of the parameters, the same time and the same id.
    virtual void CopyTo(AnalyticsObject& target) const;

    // Name, time, the caller's entries in their order (null values kept for now) and a new id;
    // with `countOccurrences`, "occurence" from the preference "event_occurence_" + name.
    void Initialize(const std::string& name, const ParamDict* parameters, bool countOccurrences);
    // Drops null values, normalises keys and name; with `addEventId` appends "id" = Id.
    void Normalize(bool addEventId);

    // "{k:v}, {k:v}" as log lines write a parameter list.
    static std::string ParametersText(const AnalyticsParameters& list);
};

class UserEvent : public AnalyticsObject {
public:
    float EventValue = 0;

    static std::shared_ptr<UserEvent> GetOne(const std::string& eventName, float value, const ParamDict* parameters);
    // A new event with copies of this one's name, parameters, time, id and value; not normalised.
    std::shared_ptr<UserEvent> Clone() const;

    void Clear() override;
    std::string ToString() const override;

protected:
    void InitializeEvent(const std::string& eventName, float value, const ParamDict* parameters);
};

class AdRevenueEvent : public UserEvent {
public:
    std::string MediationName;
    double Revenue = 0;
    std::string Currency;
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string Placement;

    // The event value is the revenue narrowed to 32 bits.
    static std::shared_ptr<AdRevenueEvent> GetOne(const std::string& eventName, const std::string& mediationName,
                                                  double revenue, const std::string& currency,
                                                  const std::string& networkName, const std::string& adUnitIdentifier,
                                                  const std::string& placement, const ParamDict* parameters);
    void Clear() override;
    std::string ToString() const override;
};

class ConversionEvent : public UserEvent {
public:
    static constexpr const char* EVENT_KEY = "sent_conversion_event";

    std::string AdjustEventToken;
    std::string EventName;

    // Named "sent_conversion_event" with value 1; the two texts are kept in their fields.
    static std::shared_ptr<ConversionEvent> GetOne(const std::string& adjustEventToken, const std::string& eventName,
                                                   const ParamDict* parameters);
    void Clear() override;
    std::string ToString() const override;
};

class UserProperties : public AnalyticsObject {
public:
    static constexpr const char* KEY = "user_properties";

    // A new empty set, counted under "event_occurence_user_properties".
    static std::shared_ptr<UserProperties> GetOne();
    // An independent copy of the whole set, attributes and flags included.
    std::shared_ptr<UserProperties> Snapshot() const;
    std::string ToString() const override;
};

}  // namespace Quorim::Analytics
