/*
 * Builds, combines and prints durations held as one signed 64-bit tick count. Doubles come in
 * through RoundedTicks, integer components through CheckedTicks, and sums and differences through
 * the overflow builtins; a result out of range throws instead of wrapping. For printing, ToString
 * splits the unsigned magnitude into components, then either writes a standard form directly or
 * walks a custom pattern run by run. The detail functions append to the caller's string and keep
 * no state between calls.
 */
#include "platform/runtime/time_span.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace rt {
namespace detail {

std::int64_t RoundedTicks(double value, std::int64_t ticksPerUnit) {
    if (std::isnan(value)) throw std::invalid_argument("TimeSpan does not accept floating point Not-a-Number values.");
    // The unit is first turned into a factor in milliseconds, 1000 for seconds. Adding half and
    // letting the cast truncate rounds halves away from zero: 2.5 ms becomes 3.0 and then 3, -2.5
    // ms becomes -3.0 and then -3.
    const double millis = value * (static_cast<double>(ticksPerUnit) / TimeSpan::TicksPerMillisecond);
    const double rounded = millis + (value >= 0 ? 0.5 : -0.5);
    // The integer division leaves 922337203685477, which a double holds exactly. A value within
    // that bound can be cast and multiplied back to ticks without int64 overflow; infinities fail
    // the check below.
    constexpr double kMaxMillis = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
    if (rounded > kMaxMillis || rounded < -kMaxMillis) throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
    return static_cast<std::int64_t>(rounded) * TimeSpan::TicksPerMillisecond;
}

void AppendFraction(std::string& out, std::int64_t fractionTicks, int count, bool trim) {
    std::string digits;
    AppendPadded(digits, fractionTicks, 7);
    // Cuts, does not round. 50000 ticks (5 ms) are padded to 0050000, so a count of 2 gives 00,
    // and a count of 7 with trim gives 005.
    digits.resize(static_cast<std::size_t>(count));
    if (trim) {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
    }
    out += digits;
}

void ThrowBadFormat() { throw std::invalid_argument("Input string was not in a correct format."); }

std::size_t AppendLiteral(std::string& out, std::string_view format, std::size_t i) {
    const char c = format[i];
    if (c == '\'' || c == '"') {
        const auto end = format.find(c, i + 1);
        if (end == std::string_view::npos) ThrowBadFormat();
        out.append(format.substr(i + 1, end - i - 1));
        // Both quotes count as consumed: for 'at' at i = 0, end is 3 and the result is 4. A
        // backslash between quotes is copied like any other character.
        return end - i + 1;
    }
    if (c == '\\') {
        if (i + 1 >= format.size()) ThrowBadFormat();
        out += format[i + 1];
        return 2;
    }
    // A '%' is consumed without output. It makes a lone specifier long enough to count as a custom
    // pattern: "%h" prints the hours, while "h" alone is rejected by ToString.
    return c == '%' ? 1 : 0;
}

void AppendPadded(std::string& out, std::int64_t value, int width) {
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

}  // namespace detail

namespace {

// Components may exceed their usual range or differ in sign, since only the total is checked: 1
// hour and -30 minutes give 30 minutes.
std::int64_t CheckedTicks(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                          std::int64_t milliseconds) {
    // Component ranges of int keep the total far below int64 overflow in __int128.
    const __int128 ms = ((static_cast<__int128>(days) * 24 + hours) * 60 + minutes) * 60 * 1000 + seconds * 1000 + milliseconds;
    const __int128 ticks = ms * TimeSpan::TicksPerMillisecond;
    if (ticks > INT64_MAX || ticks < INT64_MIN) throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
    return static_cast<std::int64_t>(ticks);
}

std::int64_t CheckedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
    return r;
}

std::uint64_t Magnitude(std::int64_t ticks) {
    // Negating in unsigned arithmetic yields 2^63 for INT64_MIN, which has no positive int64
    // counterpart, so MinValue can still be printed.
    return ticks < 0 ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : ticks_(CheckedTicks(0, hours, minutes, seconds, 0)) {}
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks_(CheckedTicks(days, hours, minutes, seconds, milliseconds)) {}

TimeSpan TimeSpan::FromMilliseconds(double value) { return TimeSpan(detail::RoundedTicks(value, TicksPerMillisecond)); }
TimeSpan TimeSpan::FromSeconds(double value) { return TimeSpan(detail::RoundedTicks(value, TicksPerSecond)); }
TimeSpan TimeSpan::FromMinutes(double value) { return TimeSpan(detail::RoundedTicks(value, TicksPerMinute)); }
TimeSpan TimeSpan::FromHours(double value) { return TimeSpan(detail::RoundedTicks(value, TicksPerHour)); }
TimeSpan TimeSpan::FromDays(double value) { return TimeSpan(detail::RoundedTicks(value, TicksPerDay)); }

double TimeSpan::TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

TimeSpan TimeSpan::Duration() const {
    if (ticks_ == INT64_MIN) throw std::overflow_error("The duration cannot be returned for TimeSpan.MinValue because the absolute value of TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator-() const {
    if (ticks_ == INT64_MIN) throw std::overflow_error("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const { return TimeSpan(CheckedAdd(ticks_, other.ticks_)); }

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    std::int64_t r;
    // Subtracts directly rather than adding the negated operand, because negating MinValue throws
    // even where the difference fits: -1 tick minus MinValue is MaxValue.
    if (__builtin_sub_overflow(ticks_, other.ticks_, &r)) throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(r);
}

std::string TimeSpan::ToString() const { return ToString("c"); }

std::string TimeSpan::ToString(std::string_view format) const {
    const std::uint64_t mag = Magnitude(ticks_);
    const auto days = static_cast<std::int64_t>(mag / TicksPerDay);
    const auto hours = static_cast<std::int64_t>(mag / TicksPerHour % 24);
    const auto minutes = static_cast<std::int64_t>(mag / TicksPerMinute % 60);
    const auto seconds = static_cast<std::int64_t>(mag / TicksPerSecond % 60);
    const auto fraction = static_cast<std::int64_t>(mag % TicksPerSecond);
    std::string out;
    // An empty format, "t" and "T" all act as "c". One day, 2 h, 3 min and 4.5 s print as
    // 1.02:03:04.5000000 for "c", 1:02:03:04.5000000 for "G" and 1:2:03:04.5 for "g".
    if (format.empty() || format == "c" || format == "t" || format == "T" || format == "g" || format == "G") {
        const bool general = format == "g" || format == "G";
        if (ticks_ < 0) out += '-';
        if (days != 0 || format == "G") {
            out += std::to_string(days);
            out += general ? ':' : '.';
        }
        detail::AppendPadded(out, hours, format == "g" ? 1 : 2);
        out += ':';
        detail::AppendPadded(out, minutes, 2);
        out += ':';
        detail::AppendPadded(out, seconds, 2);
        if (fraction != 0 || format == "G") {
            out += '.';
            detail::AppendFraction(out, fraction, 7, format == "g");
        }
        return out;
    }
    if (format.size() == 1) detail::ThrowBadFormat();
    // Custom patterns work on the magnitude and write no sign, so a caller that needs one must add
    // it. Separators must be quoted or escaped, because a bare ':' or '.' reaches the default case
    // and throws: hh\:mm prints 01:05 for 65 minutes.
    detail::ForEachPatternRun(out, format, [&](char c, std::size_t run) {
        switch (c) {
            case 'd':
                if (run > 8) detail::ThrowBadFormat();
                detail::AppendPadded(out, days, static_cast<int>(run));
                break;
            case 'h':
            case 'm':
            case 's':
                if (run > 2) detail::ThrowBadFormat();
                detail::AppendPadded(out, c == 'h' ? hours : c == 'm' ? minutes : seconds, static_cast<int>(run));
                break;
            case 'f':
            case 'F':
                if (run > 7) detail::ThrowBadFormat();
                detail::AppendFraction(out, fraction, static_cast<int>(run), c == 'F');
                break;
            default:
                detail::ThrowBadFormat();
        }
        return run;
    });
    return out;
}

}  // namespace rt
