#pragma once
// DateTimeOffset: a wall-clock time together with its offset from UTC, the form in which server
// dates ("Date" headers) arrive and in which dated records are written ("zzz" is the own offset).
//
// Threading: a plain value type.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/date_time.h"

namespace rt {

class DateTimeOffset {
public:
    DateTimeOffset() = default;
    // `clockTime`'s kind is ignored. Throws std::out_of_range when the offset exceeds 14 hours, is
    // not whole minutes, or the UTC instant falls outside the DateTime range.
    DateTimeOffset(DateTime clockTime, TimeSpan offset);
    // A UTC value gets offset zero; a local or unspecified one the current clock's local offset.
    explicit DateTimeOffset(DateTime value);

    static DateTimeOffset UtcNow() { return DateTimeOffset(DateTime::UtcNow()); }
    static DateTimeOffset FromUnixTimeSeconds(std::int64_t seconds);
    static DateTimeOffset FromUnixTimeMilliseconds(std::int64_t milliseconds);

    DateTime ClockDateTime() const { return DateTime(clockTicks_); }
    DateTime UtcDateTime() const { return DateTime(clockTicks_ - offset_.Ticks(), DateTimeKind::Utc); }
    DateTime LocalDateTime() const { return UtcDateTime().ToLocalTime(); }
    TimeSpan Offset() const { return offset_; }
    std::int64_t UtcTicks() const { return clockTicks_ - offset_.Ticks(); }
    std::int64_t ToUnixTimeSeconds() const;
    std::int64_t ToUnixTimeMilliseconds() const;

    // Instants compare equal when they denote the same UTC moment.
    bool operator==(const DateTimeOffset& other) const { return UtcTicks() == other.UtcTicks(); }
    auto operator<=>(const DateTimeOffset& other) const { return UtcTicks() <=> other.UtcTicks(); }

    // Default text: the culture's short date, long time and " zzz" (invariant: 12/18/2026 00:04:47 +00:00).
    std::string ToString(const Culture& culture = Culture::Current()) const;
    // Patterns as for DateTime; "u", "r" and "R" show the UTC instant.
    std::string ToString(std::string_view format, const Culture& culture = Culture::Current()) const;

    // An HTTP date in any of the three forms HTTP recipients accept: IMF-fixdate "Sun, 06 Nov 1994
    // 08:49:37 GMT", RFC 850 "Sunday, 06-Nov-94 08:49:37 GMT" (a two-digit year more than 50 years
    // ahead of today's date counts in the century before) and asctime "Sun Nov  6 08:49:37 1994"
    // (surrounding white space allowed). Empty on anything else, including a weekday that does not
    // match the date.
    static std::optional<DateTimeOffset> ParseHttpDate(std::string_view text);
    // An HTTP date, or ISO 8601 round-trip text; a text without zone counts as UTC.
    static std::optional<DateTimeOffset> Parse(std::string_view text);

private:
    std::int64_t clockTicks_ = 0;
    TimeSpan offset_;
};

}  // namespace rt
