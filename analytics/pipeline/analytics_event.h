#pragma once
// The pipeline's records: a hub event turned into the two lists of one message (the parameters,
// which travel as the message's JSON data, and the attributes, which travel as its attributes),
// and the user-property set built the same way for each publish.
//
// Stored as {"_parameters": [...], "_attributes": [...]} (each entry {"_key","_value"}); a record
// of the older form, whose one list "_attributes" held the parameters, is read into Parameters.
//
// Threading: built and read on the main thread.
#include <memory>

#include "analytics/center/analytics_attribute.h"
#include "analytics/center/analytics_records.h"
#include "platform/runtime/json_utility.h"

namespace Quorim::Zurorororiz {

using Analytics::AnalyticsAttribute;
using Analytics::AnalyticsParameters;

class IAnalyticsAttributes {
public:
    virtual ~IAnalyticsAttributes() = default;
    virtual AnalyticsParameters& Parameters() = 0;
    virtual AnalyticsParameters& Attributes() = 0;
};

class AnalyticsEvent : public IAnalyticsAttributes, public rt::ISerializationCallbacks {
public:
    AnalyticsEvent() = default;
    // Copies of the hub record's entries and the pipeline's fields.
    explicit AnalyticsEvent(const Analytics::UserEvent& userEvent);

    AnalyticsParameters& Parameters() override { return _parameters; }
    AnalyticsParameters& Attributes() override { return _attributes; }

    void OnBeforeSerialize() override {}
    void OnAfterDeserialize() override;

    AnalyticsParameters _parameters;
    AnalyticsParameters _attributes;
};

class AnalyticsUserProperties : public IAnalyticsAttributes {
public:
    // Copies of both lists, then the device's and the application's fields.
    AnalyticsUserProperties(const AnalyticsParameters& userProps, const AnalyticsParameters& userPropsAttributes);

    AnalyticsParameters& Parameters() override { return _parameters; }
    AnalyticsParameters& Attributes() override { return _attributes; }

    AnalyticsParameters _parameters;
    AnalyticsParameters _attributes;
};

}  // namespace Quorim::Zurorororiz
