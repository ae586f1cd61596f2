#pragma once
// DateTime: a calendar instant as 100-ns ticks since 0001-01-01T00:00:00 in the proleptic
// Gregorian calendar, plus a kind telling whether the ticks are UTC, local or unspecified time.
// Now()/UtcNow() and local-time conversion go through rt::Clock::Current(), so tests can pin them.
//
// Comparison and subtraction look at the ticks only, never at the kind. The Add* methods taking a
// double round to the nearest millisecond (halves away from zero). Results outside
// [MinValue, MaxValue] throw std::out_of_range.
//
// Text: custom patterns (yyyy, yy, y, MMMM, MMM, MM, M, dddd, ddd, dd, d, HH, H, hh, h, mm, m, ss, s,
// f.. and F.. up to 7, tt, t, zzz, zz, z, K, ':' and '/' as the culture's separators, 'quoted' and
// "quoted" literals, \ escapes, % before a lone letter) and the standard one-letter formats
// "d" (short date), "T" (long time), "G" (the default), "o"/"O" (round trip), "s" (sortable),
// "u" (universal sortable) and "r"/"R" (RFC 1123). Always the Gregorian calendar, whatever the
// culture; the culture gives separators and names.
//
// Threading: a plain value type; the statics read the process-wide clock and culture.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/culture.h"
#include "platform/runtime/time_span.h"

namespace rt {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3155378975999999999LL;  // 9999-12-31T23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621355968000000000LL;
    static constexpr std::int64_t FileTimeEpochTicks = 504911232000000000LL;  // 1601-01-01

    constexpr DateTime() = default;
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    rt::DayOfWeek DayOfWeek() const { return static_cast<rt::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
    int DayOfYear() const;
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    DateTime Add(TimeSpan value) const { return AddTicks(value.Ticks()); }
    DateTime AddTicks(std::int64_t value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime AddMonths(int months) const;  // the day is clamped to the target month's length
    DateTime AddYears(int years) const;

    DateTime operator+(TimeSpan value) const { return AddTicks(value.Ticks()); }
    DateTime operator-(TimeSpan value) const;
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    auto operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    // Local and unspecified values count as local time; the offset comes from the current clock.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    // Windows file time: 100-ns intervals since 1601-01-01 UTC. Throws std::out_of_range outside it.
    std::int64_t ToFileTimeUtc() const;
    std::int64_t ToFileTime() const { return ToUniversalTime().ToFileTimeUtc(); }
    static DateTime FromFileTimeUtc(std::int64_t fileTime);
    static DateTime FromFileTime(std::int64_t fileTime) { return FromFileTimeUtc(fileTime).ToLocalTime(); }

    // The default text: the culture's short date, a blank and its long time ("G").
    std::string ToString(const Culture& culture = Culture::Current()) const { return ToString("G", culture); }
    // Throws std::invalid_argument on a malformed pattern.
    std::string ToString(std::string_view format, const Culture& culture = Culture::Current()) const;

    // ISO 8601 text as the round-trip format writes it: yyyy-MM-dd, optionally 'T'HH:mm[:ss[.f{1,7}]]
    // and "Z" (a UTC value) or "+hh:mm"/"-hh:mm" (converted to a local value); without a zone the
    // value is unspecified. Empty on malformed text or out-of-range fields.
    static std::optional<DateTime> ParseRoundTrip(std::string_view text);

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

namespace detail {
// Shared by DateTime and DateTimeOffset: `offset` is the value's own offset, or null to derive
// "zzz"/"K" from the kind.
std::string FormatDate(std::int64_t ticks, DateTimeKind kind, const TimeSpan* offset, std::string_view format,
                       const Culture& culture);
// The current clock's local offset at a UTC instant, and at a local wall-clock time.
std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks);
std::int64_t LocalOffsetAtLocal(std::int64_t localTicks);
// Days since 0001-01-01 of a valid date, and the reverse.
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);
// The fields of ISO 8601 round-trip text (see DateTime::ParseRoundTrip); false when malformed.
struct IsoParts {
    std::int64_t clockTicks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;  // Utc for a "Z" suffix
    std::optional<std::int64_t> offsetTicks;        // set for a "+hh:mm"/"-hh:mm" suffix
};
bool ParseIso(std::string_view text, IsoParts& parts);
}  // namespace detail

}  // namespace rt
