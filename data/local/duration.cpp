/*
 * Ties unit names to their millisecond lengths through one table, which both naming a unit and
 * constructing a Duration from text search, so a name the first returns is accepted by the second.
 */
#include "data/local/duration.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/engine/debug_log.h"
#include "platform/runtime/type_registry.h"

namespace Quorim::DataCacheLocalNS {

namespace {

// A unit left out here would print as its number and parse as Days.
constexpr std::array<std::pair<const char*, TIME_UNIT>, 6> kUnits{{
    {"Milliseconds", TIME_UNIT::Milliseconds},
    {"Seconds", TIME_UNIT::Seconds},
    {"Minutes", TIME_UNIT::Minutes},
    {"Hours", TIME_UNIT::Hours},
    {"Days", TIME_UNIT::Days},
    {"Months", TIME_UNIT::Months},
}};

bool EqualsIgnoreCase(const std::string& a, const char* b) {
    std::string_view v(b);
    // The size test comes first because std::equal gets no end for v and would read past it.
    return a.size() == v.size() && std::equal(a.begin(), a.end(), v.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which plain char can give for non-ASCII
               // bytes.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string TimeUnitName(TIME_UNIT unit) {
    for (const auto& [name, u] : kUnits)
        if (u == unit) return name;
    return std::to_string(static_cast<std::int64_t>(unit));
}

Duration::Duration(int value, const std::string& unitAsString) : value(value) {
    TIME_UNIT unit = TIME_UNIT::Days;
    bool found = false;
    for (const auto& [name, u] : kUnits)
        if (EqualsIgnoreCase(unitAsString, name)) {
            unit = u;
            found = true;
            break;
        }
    if (!found)
        engine::Debug::LogError("[Duration] Failed to parse " + unitAsString + " into a TIME_UNIT, defaulting to Days");
    // Here "days" gives 86400000, so a value of 3 totals 259200000 ms.
    unitAsLong = static_cast<std::int64_t>(unit);
}

int Duration::CompareTo(const rt::Value& other) const {
    // The pointer form of any_cast yields null on another type, so both mismatches reach the
    // throw.
    if (const auto* boxed = other.TryGet<rt::BoxedValue>())
        if (const auto* d = std::any_cast<Duration>(&boxed->data)) return CompareTo(*d);
    throw rt::ArgumentException("Object must be of type Duration");
}

}  // namespace Quorim::DataCacheLocalNS
