/*
 * Builds the records and fills the fields the hub adds itself. A GetOne draws an empty record from
 * the pool of its type, and Initialize then sets name, time, parameters, id and occurrence count;
 * events add the session id and the fresh-install flag, and the derived kinds their own fields.
 * Later, after the context setters have run, Normalize brings keys and name into their final form.
 * Occurrence counters live in the preferences and are shared by all threads, so one mutex guards
 * them.
 */
#include "analytics/center/analytics_records.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "analytics/center/string_harmonization.h"
#include "foundation/generic_pool.h"
#include "foundation/number_formatting.h"
#include "platform/engine/preferences.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/guid.h"

namespace Quorim::Analytics {
namespace {

constexpr int kRecordPoolCapacity = 16;

// Delivered records never come back, so a pool only ever hands out what it made; it still
// clears anything given back by a caller that owns its record.
template <class T>
std::shared_ptr<T> DrawRecord() {
    static GenericPool<T> pool(
        [](std::shared_ptr<T> item) {
            item->Clear();
            return item;
        },
        kRecordPoolCapacity);
    return pool.GetOne();
}

// The read-add-write of the occurrence counters must not interleave between threads.
std::mutex& OccurrenceLock() {
    static std::mutex m;
    return m;
}

std::string MakeId(float realTime, const void* parameters) {
    // The list's address helps set apart records made at the same clock reading; the GUID added
    // below is what makes the id unique.
    const std::size_t h = std::hash<float>{}(realTime) + std::hash<const void*>{}(parameters);
    // Folds the upper half of a 64-bit hash into the lower: 0x0000000100000003 becomes 3 ^ 1 = 2.
    // The cast to a signed type can give a negative number.
    const auto folded = static_cast<std::int32_t>(static_cast<std::uint32_t>(h ^ (h >> 32)));
    // Widened before taking the absolute value, because -2147483648 has no positive counterpart in
    // 32 bits; here it becomes 2147483648.
    return std::to_string(std::llabs(static_cast<long long>(folded))) + "_" + rt::Guid::NewGuid().ToString("N");
}

std::string Text(const rt::Value& v) { return ObjectExtension::ToStringInvariantCulture(v).value_or(""); }

}  // namespace

void AnalyticsObject::Clear() {
    Key.clear();
    Parameters.clear();
    Attributes.clear();
    Id.clear();
    RealTimeSinceStartup = 0;
    HasBeenNormalized = false;
}

void AnalyticsObject::CopyTo(AnalyticsObject& target) const {
    // Initialize also stamps a new time and id, so the original's must be written after it.
    // Passing false keeps a copy from raising the occurrence count. Attributes and the normalised
    // flag are not copied.
    target.Initialize(Key, nullptr, false);
    target.Parameters = Parameters;
    target.RealTimeSinceStartup = RealTimeSinceStartup;
    target.Id = Id;
}

void AnalyticsObject::Initialize(const std::string& name, const ParamDict* parameters, bool countOccurrences) {
    Key = name;
    RealTimeSinceStartup = static_cast<float>(rt::Clock::Current().RealtimeSinceStartup());
    Parameters.clear();
    if (parameters) {
        Parameters.reserve(parameters->size() + 16);  // room for the hub's and the setters' fields
        for (const auto& [key, value] : *parameters) {
            auto text = ObjectExtension::ToStringInvariantCulture(value);
            // A value without a text keeps its place as a flagged entry with an empty text, so the
            // key stays in the list until nulls are removed.
            Parameters.push_back(AnalyticsAttribute{key, text.value_or(""), !text.has_value()});
        }
    }
    Id = MakeId(RealTimeSinceStartup, &Parameters);
    if (countOccurrences) {
        int occurrence = 0;
        {
            // Without the lock two threads could both read 4 and both store 5, losing one
            // occurrence.
            std::lock_guard lock(OccurrenceLock());
            // Uses the name as the caller spelled it, since normalisation comes later; two
            // spellings of one event are counted apart.
            const std::string pref = "event_occurence_" + name;
            // A name never counted before reads 0, so its first record carries 1.
            occurrence = engine::Preferences::GetInt(pref, 0) + 1;
            engine::Preferences::SetInt(pref, occurrence);
        }
        ParametersListExtensions::AddParameter(Parameters, EventParametersKeys::OCCURENCE, occurrence, MODE::KEEP_NEW);
    }
}

void AnalyticsObject::Normalize(bool addEventId) {
    ParametersListExtensions::RemoveNullValues(Parameters);
    // Keys get their final form before the id is added, so AddParameter compares "id" with the
    // final keys. The loop only renames: two keys that come out the same both stay.
    for (AnalyticsAttribute& a : Parameters) a.Key = StringHarmonization::ToLowerSnakeCase(a.Key);
    Key = StringHarmonization::ToLowerSnakeCase(Key);
    if (addEventId) ParametersListExtensions::AddParameter(Parameters, EventParametersKeys::ID, Id, MODE::KEEP_NEW);
    HasBeenNormalized = true;
}

std::string AnalyticsObject::ParametersText(const AnalyticsParameters& list) {
    std::string out;
    for (const auto& a : list) {
        if (!out.empty()) out += ", ";
        out += "{" + a.Key + ":" + a.Value + "}";
    }
    return out;
}

// ---- UserEvent ----

std::shared_ptr<UserEvent> UserEvent::GetOne(const std::string& eventName, float value, const ParamDict* parameters) {
    auto e = DrawRecord<UserEvent>();
    e->InitializeEvent(eventName, value, parameters);
    return e;
}

void UserEvent::InitializeEvent(const std::string& eventName, float value, const ParamDict* parameters) {
    Initialize(eventName, parameters, true);
    EventValue = value;
    ParametersListExtensions::AddParameter(Parameters, EventParametersKeys::SYSTEM_SESSION_ID,
                                           AnalyticsService::SystemSessionId(), MODE::KEEP_NEW);
    ParametersListExtensions::AddParameter(Parameters, EventParametersKeys::IS_FRESH_INSTALL,
                                           AnalyticsService::IsFreshInstall(), MODE::KEEP_NEW);
}

std::shared_ptr<UserEvent> UserEvent::Clone() const {
    // Called on a derived kind this still gives a plain UserEvent, without the fields that kind
    // adds. The clone has the same id as the original.
    auto copy = DrawRecord<UserEvent>();
    CopyTo(*copy);
    copy->EventValue = EventValue;
    copy->HasBeenNormalized = false;
    return copy;
}

void UserEvent::Clear() {
    AnalyticsObject::Clear();
    EventValue = 0;
}

std::string UserEvent::ToString() const {
    return "UserEvent with eventName \"" + Key + "\", value \"" + Text(EventValue) + "\", real time since startup \"" +
           Text(RealTimeSinceStartup) + "\" and parameters [" + ParametersText(Parameters) + "].";
}

// ---- AdRevenueEvent ----

std::shared_ptr<AdRevenueEvent> AdRevenueEvent::GetOne(const std::string& eventName, const std::string& mediationName,
                                                       double revenue, const std::string& currency,
                                                       const std::string& networkName,
                                                       const std::string& adUnitIdentifier,
                                                       const std::string& placement, const ParamDict* parameters) {
    auto e = DrawRecord<AdRevenueEvent>();
    // A float holds about seven digits: 16777217.0 becomes 16777216 in the event value, while
    // Revenue keeps the full double.
    e->InitializeEvent(eventName, static_cast<float>(revenue), parameters);
    e->MediationName = mediationName;
    e->Revenue = revenue;
    e->Currency = currency;
    e->NetworkName = networkName;
    e->AdUnitIdentifier = adUnitIdentifier;
    e->Placement = placement;
    return e;
}

void AdRevenueEvent::Clear() {
    UserEvent::Clear();
    MediationName.clear();
    Revenue = 0;
    Currency.clear();
    NetworkName.clear();
    AdUnitIdentifier.clear();
    Placement.clear();
}

std::string AdRevenueEvent::ToString() const {
    return "AdRevenueEvent with eventName \"" + Key + "\", revenue \"" + Text(Revenue) + "\", currency \"" + Currency +
           "\", real time since startup \"" + Text(RealTimeSinceStartup) + "\" and parameters [" +
           ParametersText(Parameters) + "].";
}

// ---- ConversionEvent ----

std::shared_ptr<ConversionEvent> ConversionEvent::GetOne(const std::string& adjustEventToken,
                                                         const std::string& eventName, const ParamDict* parameters) {
    auto e = DrawRecord<ConversionEvent>();
    // The occurrence count runs under the fixed key, so conversions of every event name share one
    // counter.
    e->InitializeEvent(EVENT_KEY, 1.0f, parameters);
    e->AdjustEventToken = adjustEventToken;
    e->EventName = eventName;
    return e;
}

void ConversionEvent::Clear() {
    UserEvent::Clear();
    AdjustEventToken.clear();
    EventName.clear();
}

std::string ConversionEvent::ToString() const {
    return "ConversionEvent with eventName \"" + Key + "\", adjustEventToken \"" + AdjustEventToken +
           "\", real time since startup \"" + Text(RealTimeSinceStartup) + "\" and parameters [" +
           ParametersText(Parameters) + "].";
}

// ---- UserProperties ----

std::shared_ptr<UserProperties> UserProperties::GetOne() {
    auto set = DrawRecord<UserProperties>();
    set->Initialize(KEY, nullptr, true);
    return set;
}

// Uses the copy constructor because CopyTo would leave out the attributes and the normalised flag;
// the copy keeps the same id and bypasses the pool.
std::shared_ptr<UserProperties> UserProperties::Snapshot() const { return std::make_shared<UserProperties>(*this); }

std::string UserProperties::ToString() const {
    return "UserProperties with values : \"" + ParametersText(Parameters) + "\".";
}

}  // namespace Quorim::Analytics
