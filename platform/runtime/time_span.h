#pragma once
// TimeSpan: a signed duration in 100-ns ticks.
//
// The From* factories taking a double round to the nearest millisecond (halves away from zero),
// the rule the date services' clock arithmetic is written against. Out-of-range results throw
// std::overflow_error; NaN throws std::invalid_argument.
//
// Threading: a plain value type.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Components (truncated toward zero, carrying the sign of the span).
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const;

    TimeSpan Duration() const;  // throws std::overflow_error for MinValue
    TimeSpan operator-() const;
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // The constant form "c": [-][d.]hh:mm:ss[.fffffff].
    std::string ToString() const;
    // Custom format: d..dddddddd, h/hh, m/mm, s/ss, f..fffffff, F..FFFFFFF, 'quoted' or "quoted"
    // literals and \-escaped characters; any other character is a format error. "c", "g", "G" are
    // the standard forms (invariant). Throws std::invalid_argument on a bad format.
    std::string ToString(std::string_view format) const;

private:
    std::int64_t ticks_ = 0;
};

namespace detail {
// value * ticksPerUnit rounded to whole milliseconds (halves away from zero), range-checked.
std::int64_t RoundedTicks(double value, std::int64_t ticksPerUnit);
// Appends the first `count` digits (1..7) of a 7-digit tick fraction; `trim` drops trailing zeros.
void AppendFraction(std::string& out, std::int64_t fractionTicks, int count, bool trim);
// A quoted literal ('...' or "..."), a \-escaped character or a '%' at format[i] of a custom
// pattern: appends the literal text and returns the characters consumed; 0 for anything else.
// Throws std::invalid_argument on an unterminated quote or a trailing backslash.
std::size_t AppendLiteral(std::string& out, std::string_view format, std::size_t i);
[[noreturn]] void ThrowBadFormat();
// Walks a custom pattern: literals go straight to `out`; each run of one repeated character is
// handed to `token(c, run)`, which returns how many of the run's characters it consumed (>= 1).
template <class Token>
void ForEachPatternRun(std::string& out, std::string_view format, Token&& token) {
    for (std::size_t i = 0; i < format.size();) {
        if (const std::size_t used = AppendLiteral(out, format, i)) {
            i += used;
            continue;
        }
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == format[i]) ++run;
        i += token(format[i], run);
    }
}
// Appends `value` with at least `width` digits.
void AppendPadded(std::string& out, std::int64_t value, int width);
}  // namespace detail

}  // namespace rt
