/*
 * Implements calendar dates as a count of 100-ns ticks since 0001-01-01 plus a kind (UTC, local or
 * unspecified). Calendar fields are derived from the day count on request, and arithmetic works on
 * ticks in 128 bits with a range check before a new value is built. The current time and the local
 * offset both come from Clock::Current(), so an installed test clock governs them. Text goes out
 * through FormatDate, driven by a pattern and a culture, and comes in through ParseIso, which
 * reports bad input as false instead of throwing.
 */
#include "platform/runtime/date_time.h"

#include <algorithm>
#include <stdexcept>

#include "platform/runtime/clock.h"

namespace rt {
namespace detail {

// Counts days from 0001-01-01, which is day 0. Years are taken to start in March, so the leap day
// comes last and month lengths follow one formula. For 2024-03-01: era 5, yoe 24, doy 0, doe 24 *
// 365 + 6 = 8766, so 730485 + 8766 - 719468 + 719162 = 738945.
std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    // Division truncates toward zero; the shift by 399 makes negative years round down, which
    // keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0 for March, 31
    // for April, 61 for May.
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 719162;  // 719162 days from 0001-01-01 to 1970-01-01
}

// The inverse of DaysFromCivil, with the same March-based years. Day 738945 gives z 739251, era 5,
// doe 8766, yoe (8766 - 6) / 365 = 24 and doy 0, which is 2024-03-01.
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    const std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out of the day number first, so that dividing by 365 lands on the right
    // year even on the last day of a leap year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year that began the year before, hence the 1
    // added back.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks) { return Clock::Current().LocalOffsetTicks(utcTicks); }

// The inner lookup reads the wall-clock time as if it were UTC, which gives a first estimate; the
// outer one repeats the lookup at the corrected instant. The two can differ near a daylight-saving
// change.
std::int64_t LocalOffsetAtLocal(std::int64_t localTicks) {
    // The offset that applies at the UTC instant this wall-clock time maps to.
    return LocalOffsetAtUtc(localTicks - LocalOffsetAtUtc(localTicks));
}

namespace {

// The length of the "z" run picks the form: for two hours east, 1 gives "+2", 2 gives "+02", and 3
// or more give "+02:00". The sign is written first so that the minutes are computed from a
// positive amount.
void AppendOffset(std::string& out, std::int64_t offsetTicks, int run) {
    out += offsetTicks < 0 ? '-' : '+';
    const std::int64_t minutes = (offsetTicks < 0 ? -offsetTicks : offsetTicks) / TimeSpan::TicksPerMinute;
    AppendPadded(out, minutes / 60, run == 1 ? 1 : 2);
    if (run >= 3) {
        out += ':';
        AppendPadded(out, minutes % 60, 2);
    }
}

// Turns a one-letter format into a full pattern. "d", "T" and "G" take their pattern from the
// caller's culture; the others are fixed layouts and set the flag, so that names and separators
// come from the invariant culture as well.
std::string ExpandStandard(char letter, const Culture& culture, bool& invariant) {
    invariant = false;
    switch (letter) {
        case 'd': return culture.shortDatePattern;
        case 'T': return culture.longTimePattern;
        case 'G': return culture.shortDatePattern + " " + culture.longTimePattern;
        default: break;
    }
    invariant = true;
    switch (letter) {
        case 'o':
        case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'r':
        case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        default: ThrowBadFormat();
    }
}

}  // namespace

std::string FormatDate(std::int64_t ticks, DateTimeKind kind, const TimeSpan* offset, std::string_view format,
                       const Culture& requested) {
    const Culture* culture = &requested;
    std::string expanded;
    if (format.empty()) format = "G";
    if (format.size() == 1) {
        bool invariant = false;
        expanded = ExpandStandard(format[0], requested, invariant);
        if (invariant) culture = &Culture::Invariant();
        // The view now points into expanded, which is declared outside this block so that it lives
        // until the pattern has been walked.
        format = expanded;
    }
    int year, month, day;
    CivilFromDays(ticks / TimeSpan::TicksPerDay, year, month, day);
    const std::int64_t hour = ticks / TimeSpan::TicksPerHour % 24;
    const std::int64_t minute = ticks / TimeSpan::TicksPerMinute % 60;
    const std::int64_t second = ticks / TimeSpan::TicksPerSecond % 60;
    const std::int64_t fraction = ticks % TimeSpan::TicksPerSecond;
    // Day 0 was a Monday and the name arrays begin with Sunday, hence the 1 added. Day 738945
    // gives 738946 % 7 = 5, a Friday.
    const int dayOfWeek = static_cast<int>((ticks / TimeSpan::TicksPerDay + 1) % 7);

    std::string out;
    // The callback returns how much of the run it has used. "K", ":" and "/" set that to 1, so a
    // repeated one is written once per character.
    detail::ForEachPatternRun(out, format, [&](char c, std::size_t run) {
        const int n = static_cast<int>(run);
        switch (c) {
            case 'y':
                if (n <= 2) AppendPadded(out, year % 100, n);
                else AppendPadded(out, year, n);
                break;
            case 'M':
                if (n <= 2) AppendPadded(out, month, n);
                else out += (n == 3 ? culture->abbreviatedMonthNames : culture->monthNames)[month - 1];
                break;
            case 'd':
                if (n <= 2) AppendPadded(out, day, n);
                else out += (n == 3 ? culture->abbreviatedDayNames : culture->dayNames)[dayOfWeek];
                break;
            case 'h':
                // Hour 0 shows as 12 and hour 13 as 1.
                AppendPadded(out, hour % 12 == 0 ? 12 : hour % 12, n == 1 ? 1 : 2);
                break;
            case 'H':
                AppendPadded(out, hour, n == 1 ? 1 : 2);
                break;
            case 'm':
                AppendPadded(out, minute, n == 1 ? 1 : 2);
                break;
            case 's':
                AppendPadded(out, second, n == 1 ? 1 : 2);
                break;
            case 'f':
            case 'F':
                // A tick is a ten-millionth of a second, so there are at most seven fraction
                // digits to show.
                if (n > 7) ThrowBadFormat();
                {
                    const std::size_t before = out.size();
                    AppendFraction(out, fraction, n, c == 'F');
                    // An all-zero "F" part also drops the decimal point written just before it.
                    if (c == 'F' && out.size() == before && before > 0 && out.back() == '.') out.pop_back();
                }
                break;
            case 't': {
                const std::string& designator = hour < 12 ? culture->amDesignator : culture->pmDesignator;
                out += n == 1 ? designator.substr(0, 1) : designator;
                break;
            }
            case 'z': {
                // An explicit offset wins over the kind. An unspecified time is treated as local
                // here, whereas "K" below writes nothing for it.
                const std::int64_t off = offset ? offset->Ticks()
                                         : kind == DateTimeKind::Utc ? 0
                                                                      : LocalOffsetAtLocal(ticks);
                AppendOffset(out, off, n);
                break;
            }
            case 'K':
                run = 1;
                if (offset) AppendOffset(out, offset->Ticks(), 3);
                else if (kind == DateTimeKind::Utc) out += 'Z';
                else if (kind == DateTimeKind::Local) AppendOffset(out, LocalOffsetAtLocal(ticks), 3);
                break;
            case ':':
                run = 1;
                out += culture->timeSeparator;
                break;
            case '/':
                run = 1;
                out += culture->dateSeparator;
                break;
            default:
                out.append(run, c);
        }
        return run;
    });
    return out;
}

}  // namespace detail

namespace {

// Takes 128 bits so that a sum or difference of two 64-bit values arrives unwrapped and can be
// compared with the limits.
std::int64_t CheckedTicks(__int128 ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) {
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    }
    return static_cast<std::int64_t>(ticks);
}

std::int64_t DoubleTicks(double value, std::int64_t ticksPerUnit) {
    try {
        return detail::RoundedTicks(value, ticksPerUnit);
    } catch (const std::overflow_error&) {
        throw std::out_of_range("Value to add was out of range.");
    }
}

std::int64_t DateTicks(int year, int month, int day) {
    // The month test must come before DaysInMonth, which throws its own error for a bad month.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month)) {
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    return detail::DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay;
}

std::int64_t TimeTicks(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        throw std::out_of_range("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    }
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

// Used for conversions between UTC and local time, which pin to the ends of the range instead of
// throwing: tick 0 read as local time two hours east of UTC would be negative in UTC and becomes
// 0.
DateTime Clamped(__int128 ticks, DateTimeKind kind) {
    if (ticks < 0) ticks = 0;
    if (ticks > DateTime::MaxTicks) ticks = DateTime::MaxTicks;
    return DateTime(static_cast<std::int64_t>(ticks), kind);
}

// Reads exactly `count` digits at `pos`.
bool Digits(std::string_view text, std::size_t& pos, int count, int& value) {
    // The length is checked up front so the loop can index freely. On a non-digit, pos has already
    // moved, so a caller has to give up after false.
    if (pos + static_cast<std::size_t>(count) > text.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos++];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(CheckedTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind) : ticks_(DateTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : ticks_(DateTicks(year, month, day) + TimeTicks(hour, minute, second, millisecond)), kind_(kind) {}

DateTime DateTime::UtcNow() { return DateTime(Clock::Current().UtcNowTicks(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

// 2024 and 2000 are leap years, 1900 is not.
bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::out_of_range("Month must be between one and twelve.");
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DateTime::Year() const {
    int y, m, d;
    detail::CivilFromDays(ticks_ / TimeSpan::TicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    detail::CivilFromDays(ticks_ / TimeSpan::TicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    detail::CivilFromDays(ticks_ / TimeSpan::TicksPerDay, y, m, d);
    return d;
}
int DateTime::DayOfYear() const {
    // 1 January counts as 1, so 2024-03-01 is 738945 - 738885 + 1 = 61.
    return static_cast<int>(ticks_ / TimeSpan::TicksPerDay - detail::DaysFromCivil(Year(), 1, 1)) + 1;
}

DateTime DateTime::AddTicks(std::int64_t value) const {
    return DateTime(CheckedTicks(static_cast<__int128>(ticks_) + value), kind_);
}
DateTime DateTime::operator-(TimeSpan value) const {
    // Subtracts in 128 bits instead of adding the negated value, because the smallest 64-bit
    // number has no positive counterpart.
    return DateTime(CheckedTicks(static_cast<__int128>(ticks_) - value.Ticks()), kind_);
}
DateTime DateTime::AddMilliseconds(double value) const { return AddTicks(DoubleTicks(value, TimeSpan::TicksPerMillisecond)); }
DateTime DateTime::AddSeconds(double value) const { return AddTicks(DoubleTicks(value, TimeSpan::TicksPerSecond)); }
DateTime DateTime::AddMinutes(double value) const { return AddTicks(DoubleTicks(value, TimeSpan::TicksPerMinute)); }
DateTime DateTime::AddHours(double value) const { return AddTicks(DoubleTicks(value, TimeSpan::TicksPerHour)); }
DateTime DateTime::AddDays(double value) const { return AddTicks(DoubleTicks(value, TimeSpan::TicksPerDay)); }

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) throw std::out_of_range("Months value must be between +/- 120000.");
    int y, m, d;
    detail::CivilFromDays(ticks_ / TimeSpan::TicksPerDay, y, m, d);
    // Months are numbered from year 0, so carrying into years is one division. 2024-01-31 plus 1
    // month gives index 24289, which is year 2024, month 2; the day is then cut to 29. The time of
    // day is kept.
    const int index = y * 12 + (m - 1) + months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    // Tested before DaysInMonth is called, since a negative index can yield a month below 1.
    if (index < 0 || year < 1 || year > 9999) {
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    }
    const int day = std::min(d, DaysInMonth(year, month));
    return DateTime(DateTicks(year, month, day) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000) throw std::out_of_range("Years value must be between +/- 10000.");
    // The limit of 10000 years matches the 120000 months AddMonths accepts. 29 February 2024 plus
    // 1 year becomes 28 February 2025.
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // An unspecified time is taken as local here, while ToLocalTime takes it as UTC, so both
    // methods shift such a value.
    return Clamped(static_cast<__int128>(ticks_) - detail::LocalOffsetAtLocal(ticks_), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return Clamped(static_cast<__int128>(ticks_) + detail::LocalOffsetAtUtc(ticks_), DateTimeKind::Local);
}

std::int64_t DateTime::ToFileTimeUtc() const {
    // Here an unspecified time counts as UTC already and is not shifted.
    const std::int64_t utc = kind_ == DateTimeKind::Local ? ToUniversalTime().ticks_ : ticks_;
    if (utc < FileTimeEpochTicks) throw std::out_of_range("Not a valid Win32 FileTime.");
    return utc - FileTimeEpochTicks;
}

DateTime DateTime::FromFileTimeUtc(std::int64_t fileTime) {
    // Compares with the difference of the two limits, so a huge file time is rejected before the
    // addition below could overflow.
    if (fileTime < 0 || fileTime > MaxTicks - FileTimeEpochTicks) throw std::out_of_range("Not a valid Win32 FileTime.");
    return DateTime(fileTime + FileTimeEpochTicks, DateTimeKind::Utc);
}

std::string DateTime::ToString(std::string_view format, const Culture& culture) const {
    return detail::FormatDate(ticks_, kind_, nullptr, format, culture);
}

namespace detail {

// Accepts yyyy-MM-dd, then optionally THH:mm, :ss and one to seven fraction digits, and last "Z"
// or an offset such as +02:00, which may also follow a bare date. Use parts only after true: its
// kind and offset may have been overwritten before a failure.
bool ParseIso(std::string_view text, IsoParts& parts) {
    std::size_t pos = 0;
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, day)) {
        return false;
    }
    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == 'T') {
        ++pos;
        if (!Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute)) return false;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!Digits(text, pos, 2, second)) return false;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                int count = 0;
                for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++count) {
                    // Digits past the seventh are counted but not added in, so a long run cannot
                    // overflow before it is rejected.
                    if (count < 7) fraction = fraction * 10 + (text[pos] - '0');
                }
                if (count == 0 || count > 7) return false;
                // Scales to ticks: ".25" reads as 25 with count 2 and becomes 2500000, a quarter
                // of a second.
                for (; count < 7; ++count) fraction *= 10;
            }
        }
    }
    parts.kind = DateTimeKind::Unspecified;
    parts.offsetTicks.reset();
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
        parts.kind = DateTimeKind::Utc;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const bool negative = text[pos++] == '-';
        int oh, om;
        if (!Digits(text, pos, 2, oh) || !Expect(text, pos, ':') || !Digits(text, pos, 2, om) || oh > 14 || om > 59) {
            return false;
        }
        // "-05:30" is 330 minutes, stored as -198000000000 ticks.
        parts.offsetTicks = (oh * 60 + om) * TimeSpan::TicksPerMinute * (negative ? -1 : 1);
    }
    if (pos != text.size()) return false;
    try {
        // The constructor does the range checks, so month 13, 30 February or hour 24 throws here
        // and is returned as false.
        parts.clockTicks = DateTime(year, month, day, hour, minute, second).AddTicks(fraction).Ticks();
        if (parts.offsetTicks) DateTime(parts.clockTicks - *parts.offsetTicks);  // the instant must exist
        return true;
    } catch (const std::out_of_range&) {
        return false;
    }
}

}  // namespace detail

std::optional<DateTime> DateTime::ParseRoundTrip(std::string_view text) {
    detail::IsoParts parts;
    if (!detail::ParseIso(text, parts)) return std::nullopt;
    // Subtracting the offset gives the UTC instant: 12:00+02:00 is 10:00 UTC, which is then
    // returned as local time. Text ending in "Z" stays UTC, and text with neither stays
    // unspecified.
    if (parts.offsetTicks) return DateTime(parts.clockTicks - *parts.offsetTicks, DateTimeKind::Utc).ToLocalTime();
    return DateTime(parts.clockTicks, parts.kind);
}

}  // namespace rt
