#pragma once
// A length of time as a count of one unit, as settings objects hold it ("3 Days"), and the units.
// Threading: a plain value type.
#include <cstdint>
#include <string>

#include "platform/runtime/time_span.h"
#include "platform/runtime/value.h"

namespace Quorim::DataCacheLocalNS {

// Each value is the unit's length in milliseconds. A month is 30 days; there is no year.
enum class TIME_UNIT : std::int64_t {
    Milliseconds = 1,
    Seconds = 1000,
    Minutes = 60000,
    Hours = 3600000,
    Days = 86400000,
    Months = 2592000000LL,
};

// The unit's name, or its number when it names no unit.
std::string TimeUnitName(TIME_UNIT unit);

struct Duration {
    std::int32_t value = 0;
    std::int64_t unitAsLong = 0;  // a TIME_UNIT value

    Duration() = default;
    Duration(int inputValue, TIME_UNIT unit) : value(inputValue), unitAsLong(static_cast<std::int64_t>(unit)) {}
    // The unit by name, ignoring case; an unknown name logs an error and gives Days.
    Duration(int value, const std::string& unitAsString);

    int Value() const { return value; }
    TIME_UNIT Unit() const { return static_cast<TIME_UNIT>(unitAsLong); }
    double TotalMilliseconds() const { return static_cast<double>(static_cast<std::int64_t>(value) * unitAsLong); }
    rt::TimeSpan ToTimeSpan() const { return rt::TimeSpan::FromMilliseconds(TotalMilliseconds()); }
    bool IsValid() const { return value > 0; }
    std::string ToString() const { return std::to_string(value) + " " + TimeUnitName(Unit()); }

    int CompareTo(const Duration& other) const {
        double a = TotalMilliseconds(), b = other.TotalMilliseconds();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // Any other boxed value, null included, is refused (rt::ArgumentException).
    int CompareTo(const rt::Value& other) const;

    static Duration Day() { return Duration(1, TIME_UNIT::Days); }
};

}  // namespace Quorim::DataCacheLocalNS
