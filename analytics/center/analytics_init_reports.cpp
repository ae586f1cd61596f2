/*
 * Adapts calls from the service layer, which knows the hub only as an IService, into calls on
 * AnalyticsService. Calls that take a service cast it and do nothing when the cast fails. Event
 * parameters are gathered into a ParamDict, which the hub copies into its record before SendEvent
 * returns. Context setters written for plain key/value lists are wrapped so that the hub can run
 * them on its own records: the record's lists are converted, changed by the setter and converted
 * back.
 */
#include "analytics/center/analytics_init_reports.h"

#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "foundation/list_pool.h"
#include "platform/runtime/type_registry.h"

namespace Quorim::Analytics {
namespace {

CollectionPool<AnalyticsParams>& ParamsPool() {
    static CollectionPool<AnalyticsParams> pool(16, 4);
    return pool;
}

}  // namespace

void AnalyticsInitReports::Install() {
    // The type of the installed reports stands for both halves: when it is already this class, the
    // bridge is left alone too.
    if (dynamic_cast<AnalyticsInitReports*>(&IServicesInitAnalytics::Instance())) return;
    IServicesInitAnalytics::SetInstance(std::make_shared<AnalyticsInitReports>());
    IAnalyticsBridge::SetInstance(std::make_shared<AnalyticsServicesBridge>());
}

bool AnalyticsInitReports::IsFreshInstall() { return AnalyticsService::IsFreshInstall(); }

const rt::TypeInfo* AnalyticsInitReports::AnalyticsServiceType() { return &rt::TypeOf<AnalyticsService>(); }

std::shared_ptr<AnalyticsParams> AnalyticsInitReports::GetParams() { return ParamsPool().GetOne(); }

void AnalyticsInitReports::ReturnParams(std::shared_ptr<AnalyticsParams> params) {
    ParamsPool().ReturnOne(std::move(params));
}

void AnalyticsInitReports::SendEvent(IService& analyticsService, const std::string& eventName, float value,
                                     const AnalyticsParams* params) {
    auto* hub = dynamic_cast<AnalyticsService*>(&analyticsService);
    if (!hub) return;
    if (!params) {
        hub->SendEvent(eventName, value, nullptr);
        return;
    }
    auto dict = AnalyticsService::ParamDictPool().GetOne();
    // With the pairs a=1, b=2, a=3 the dictionary ends as a=3, b=2, so the event carries each key
    // once.
    for (const auto& [key, v] : *params) dict->insert_or_assign(key, v);
    hub->SendEvent(eventName, value, dict.get());
    // The record holds its own copies by now, so the dictionary can go back to the pool even if
    // delivery is still waiting.
    AnalyticsService::ParamDictPool().ReturnOne(std::move(dict));
}

void AnalyticsServicesBridge::SetUserProperty(IService& analyticsService, const std::string& name,
                                              const rt::Value& value) {
    if (auto* hub = dynamic_cast<AnalyticsService*>(&analyticsService)) hub->SetUserProperty(name, value);
}

void AnalyticsServicesBridge::SendEvent(IService& analyticsService, const std::string& name, float value,
                                        const std::vector<std::pair<std::string, rt::Value>>& parameters) {
    auto* hub = dynamic_cast<AnalyticsService*>(&analyticsService);
    if (!hub) return;
    ParamDict dict;
    for (const auto& [key, v] : parameters) dict[key] = v;
    hub->SendEvent(name, value, parameters.empty() ? nullptr : &dict);
}

namespace {

// A record's list as key/value texts (null values already gone), and back.
AnalyticsAttributeList ToPlain(AnalyticsParameters& list) {
    // Strips the nulls from the record's own list first, because only key and text are carried
    // over, not the null flag.
    ParametersListExtensions::RemoveNullValues(list);
    AnalyticsAttributeList plain;
    // Leaves room for a few entries the setter may add without a reallocation.
    plain.reserve(list.size() + 4);
    for (const auto& a : list) plain.push_back(Quorim::AnalyticsAttribute{a.Key, a.Value});
    return plain;
}
AnalyticsParameters FromPlain(AnalyticsAttributeList& plain) {
    AnalyticsParameters updated;
    updated.reserve(plain.size());
    // Moves the texts out, so the plain list must not be read afterwards. No entry comes back as
    // null: an empty text stays an entry with an empty value.
    for (auto& a : plain) updated.push_back(AnalyticsAttribute{std::move(a.key), std::move(a.value), false});
    return updated;
}

// The hub's setter over a plain setter: it sees the record's parameters as key/value texts and
// its changes replace them; a throwing setter leaves the record as it was.
ContextSetter PlainSetter(EventContextSetter setter) {
    return [setter = std::move(setter)](AnalyticsObject& record) {
        AnalyticsAttributeList plain = ToPlain(record.Parameters);
        setter(plain);
        record.Parameters = FromPlain(plain);
    };
}

// The same over the parameters and the attributes.
ContextSetter PlainSetter(RecordContextSetter setter) {
    return [setter = std::move(setter)](AnalyticsObject& record) {
        AnalyticsAttributeList parameters = ToPlain(record.Parameters);
        AnalyticsAttributeList attributes = ToPlain(record.Attributes);
        // Both lists are written back only after the setter returns, so an exception cannot leave
        // one replaced and the other old.
        setter(parameters, attributes);
        record.Parameters = FromPlain(parameters);
        record.Attributes = FromPlain(attributes);
    };
}

// Hands the plain setter, wrapped, to one of the hub's lists (`add`: its events' or its
// user-property sets'); a service that is no hub, or no setter, is ignored.
template <class Setter>
void AddToHub(IService& analyticsService, void (AnalyticsService::*add)(const std::string&, ContextSetter),
              const std::string& key, Setter setter) {
    auto* hub = dynamic_cast<AnalyticsService*>(&analyticsService);
    // An empty setter must be caught before it is wrapped: the wrapper always holds a lambda, so
    // it would pass the hub's own test for an empty setter and fail only when a record is
    // normalised.
    if (!hub || !setter) return;
    (hub->*add)(key, PlainSetter(std::move(setter)));
}

}  // namespace

void AnalyticsServicesBridge::AddEventContextSetter(IService& analyticsService, const std::string& key,
                                                    EventContextSetter setter) {
    AddToHub(analyticsService, &AnalyticsService::AddEventContextSetter, key, std::move(setter));
}

void AnalyticsServicesBridge::AddUserPropertyContextSetter(IService& analyticsService, const std::string& key,
                                                           EventContextSetter setter) {
    AddToHub(analyticsService, &AnalyticsService::AddUserPropertyContextSetter, key, std::move(setter));
}

void AnalyticsServicesBridge::AddEventRecordContextSetter(IService& analyticsService, const std::string& key,
                                                          RecordContextSetter setter) {
    // Goes into the same hub list as the parameter-only setters, so one key names one setter
    // across both kinds and the later registration wins.
    AddToHub(analyticsService, &AnalyticsService::AddEventContextSetter, key, std::move(setter));
}

void AnalyticsServicesBridge::AddUserPropertyRecordContextSetter(IService& analyticsService, const std::string& key,
                                                                 RecordContextSetter setter) {
    AddToHub(analyticsService, &AnalyticsService::AddUserPropertyContextSetter, key, std::move(setter));
}

}  // namespace Quorim::Analytics
