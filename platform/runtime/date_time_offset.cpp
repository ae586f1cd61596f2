/*
 * Pairs a wall-clock time with its UTC offset, converts the pair to and from Unix time, formats it
 * and reads it from HTTP or ISO 8601 text. The factories and parsers end in the two-argument
 * constructor, whose checks let UtcTicks() subtract the offset without testing again. Each HTTP
 * form has its own parser that gathers raw numbers in an HttpDateFields; ranges and weekday are
 * judged afterwards in MakeHttpDate. The RFC 850 path also reads the clock, since its century
 * depends on today.
 */
#include "platform/runtime/date_time_offset.h"

#include <stdexcept>
#include <tuple>

namespace rt {
namespace {

constexpr std::int64_t kMaxOffsetTicks = 14 * TimeSpan::TicksPerHour;

// Both limits are inclusive: +14:00 passes and +14:01 throws. The remainder test serves either
// sign, as a negative offset leaves a negative, still nonzero remainder.
TimeSpan ValidOffset(TimeSpan offset) {
    if (offset.Ticks() % TimeSpan::TicksPerMinute != 0) throw std::out_of_range("Offset must be specified in whole minutes.");
    if (offset.Ticks() > kMaxOffsetTicks || offset.Ticks() < -kMaxOffsetTicks) {
        throw std::out_of_range("Offset must be within plus or minus 14 hours.");
    }
    return offset;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Matches the whole name, case included. Weekday indexes are later compared with DayOfWeek, so the
// day name lists must begin with Sunday.
int IndexOf(const auto& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// Doesn't test the length: the caller must make sure pos + 1 lies inside the text. On failure
// value keeps what it held.
bool TwoDigits(std::string_view text, std::size_t pos, int& value) {
    if (text[pos] < '0' || text[pos] > '9' || text[pos + 1] < '0' || text[pos + 1] > '9') return false;
    value = (text[pos] - '0') * 10 + (text[pos + 1] - '0');
    return true;
}

}  // namespace

// At 0001-01-01T00:00 an offset of +01:00 would put the UTC instant an hour before tick 0, so the
// temporary DateTime throws.
DateTimeOffset::DateTimeOffset(DateTime clockTime, TimeSpan offset)
    : clockTicks_(clockTime.Ticks()), offset_(ValidOffset(offset)) {
    DateTime(clockTicks_ - offset_.Ticks());  // the UTC instant must be representable
}

DateTimeOffset::DateTimeOffset(DateTime value)
    : DateTimeOffset(value, TimeSpan(value.Kind() == DateTimeKind::Utc ? 0 : detail::LocalOffsetAtLocal(value.Ticks()))) {}

DateTimeOffset DateTimeOffset::FromUnixTimeSeconds(std::int64_t seconds) {
    constexpr std::int64_t kMin = -DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
    constexpr std::int64_t kMax = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    // Must come before the multiplication below, which could overflow 64 bits for a large
    // argument.
    if (seconds < kMin || seconds > kMax) throw std::out_of_range("Valid values are between -62135596800 and 253402300799, inclusive.");
    return DateTimeOffset(DateTime(DateTime::UnixEpochTicks + seconds * TimeSpan::TicksPerSecond), TimeSpan());
}

DateTimeOffset DateTimeOffset::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
    constexpr std::int64_t kMin = -DateTime::UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    constexpr std::int64_t kMax = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    if (milliseconds < kMin || milliseconds > kMax) throw std::out_of_range("Valid values are between -62135596800000 and 253402300799999, inclusive.");
    return DateTimeOffset(DateTime(DateTime::UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond), TimeSpan());
}

std::int64_t DateTimeOffset::ToUnixTimeSeconds() const {
    // Dividing before subtracting rounds instants before 1970 down instead of toward zero. Half a
    // second before the epoch gives 62135596799 - 62135596800 = -1, where subtracting first would
    // give 0.
    return UtcTicks() / TimeSpan::TicksPerSecond - DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
}

std::int64_t DateTimeOffset::ToUnixTimeMilliseconds() const {
    return UtcTicks() / TimeSpan::TicksPerMillisecond - DateTime::UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

std::string DateTimeOffset::ToString(const Culture& culture) const {
    return ToString(culture.shortDatePattern + " " + culture.longTimePattern + " zzz", culture);
}

std::string DateTimeOffset::ToString(std::string_view format, const Culture& culture) const {
    if (format == "u" || format == "r" || format == "R") {
        return detail::FormatDate(UtcTicks(), DateTimeKind::Utc, nullptr, format, culture);
    }
    // This can't recurse endlessly: the culture overload calls back with a pattern ending in "
    // zzz", which is never empty.
    if (format.empty()) return ToString(culture);
    return detail::FormatDate(clockTicks_, DateTimeKind::Unspecified, &offset_, format, culture);
}

namespace {

// Fields of an HTTP date as read; the weekday is checked against the date.
struct HttpDateFields {
    // The defaults -1 and 0 equal what IndexOf and MonthOf give for an unknown name, so one test
    // in MakeHttpDate covers both.
    int weekday = -1, year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

std::optional<DateTimeOffset> MakeHttpDate(const HttpDateFields& f) {
    if (f.weekday < 0 || f.month < 1) return std::nullopt;
    try {
        const DateTime value(f.year, f.month, f.day, f.hour, f.minute, f.second, 0, DateTimeKind::Utc);
        // 6 November 1994 was a Sunday, index 0, so the same date labelled "Mon" (1) is refused.
        if (static_cast<int>(value.DayOfWeek()) != f.weekday) return std::nullopt;
        return DateTimeOffset(value, TimeSpan());
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

bool MoreThan50YearsAhead(const HttpDateFields& f) {
    const DateTime limit = DateTime::UtcNow().AddYears(50);
    // Compares raw numbers, year first, because the fields are still unchecked and building a
    // DateTime from, say, 30 February would throw. Exactly 50 years ahead doesn't count as more.
    const auto fields = std::make_tuple(f.year, f.month, f.day, f.hour, f.minute, f.second);
    return fields > std::make_tuple(limit.Year(), limit.Month(), limit.Day(), limit.Hour(), limit.Minute(), limit.Second());
}

// "08:49:37" at pos.
bool TimeOfDay(std::string_view text, std::size_t pos, HttpDateFields& f) {
    // Needs eight characters from pos on, which the callers' length checks ensure. Digits alone
    // are tested here, so "99:99:99" passes and is left to the DateTime constructor.
    return text[pos + 2] == ':' && text[pos + 5] == ':' && TwoDigits(text, pos, f.hour) &&
           TwoDigits(text, pos + 3, f.minute) && TwoDigits(text, pos + 6, f.second);
}

bool FourDigitYear(std::string_view text, std::size_t pos, int& year) {
    int high, low;
    if (!TwoDigits(text, pos, high) || !TwoDigits(text, pos + 2, low)) return false;
    year = high * 100 + low;
    return true;
}

// "Nov" is at index 10 and gives 11; an unknown name gives -1 + 1 = 0, which is no month.
int MonthOf(std::string_view name) { return IndexOf(Culture::Invariant().abbreviatedMonthNames, name) + 1; }

// IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT".
std::optional<DateTimeOffset> ParseImfFixdate(std::string_view text) {
    // The length test must stay first, since the fixed positions after it are read unchecked.
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
        text.substr(25) != " GMT") {
        return std::nullopt;
    }
    HttpDateFields f;
    f.weekday = IndexOf(Culture::Invariant().abbreviatedDayNames, text.substr(0, 3));
    f.month = MonthOf(text.substr(8, 3));
    if (!TwoDigits(text, 5, f.day) || !FourDigitYear(text, 12, f.year) || !TimeOfDay(text, 17, f)) return std::nullopt;
    return MakeHttpDate(f);
}

// RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT". A two-digit year that would lie more than 50 years
// ahead of today is the latest past year with those digits.
std::optional<DateTimeOffset> ParseRfc850(std::string_view text) {
    const std::size_t comma = text.find(", ");
    if (comma == std::string_view::npos) return std::nullopt;
    // Full weekday names differ in length, so columns are counted from behind the comma. An
    // IMF-fixdate also has ", " but leaves 24 characters here, not 22.
    const std::string_view rest = text.substr(comma + 2);  // "06-Nov-94 08:49:37 GMT"
    if (rest.size() != 22 || rest[2] != '-' || rest[6] != '-' || rest[9] != ' ' || rest.substr(18) != " GMT")
        return std::nullopt;
    HttpDateFields f;
    f.weekday = IndexOf(Culture::Invariant().dayNames, text.substr(0, comma));
    f.month = MonthOf(rest.substr(3, 3));
    int twoDigits;
    if (!TwoDigits(rest, 0, f.day) || !TwoDigits(rest, 7, twoDigits) || !TimeOfDay(rest, 10, f)) return std::nullopt;
    // With a clock in 2026, "94" first becomes 2094, lies beyond 2076 and drops to 1994, while
    // "30" stays 2030. The year must be settled before MakeHttpDate, as the weekday depends on it.
    f.year = DateTime::UtcNow().Year() / 100 * 100 + twoDigits;
    if (MoreThan50YearsAhead(f)) f.year -= 100;
    return MakeHttpDate(f);
}

// asctime: "Sun Nov  6 08:49:37 1994" (a one-digit day after a space).
std::optional<DateTimeOffset> ParseAsctime(std::string_view text) {
    if (text.size() != 24 || text[3] != ' ' || text[7] != ' ' || text[10] != ' ' || text[19] != ' ') return std::nullopt;
    HttpDateFields f;
    f.weekday = IndexOf(Culture::Invariant().abbreviatedDayNames, text.substr(0, 3));
    f.month = MonthOf(text.substr(4, 3));
    // Day 6 is written " 6", which TwoDigits would refuse because of the blank.
    if (text[8] == ' ') {
        if (text[9] < '0' || text[9] > '9') return std::nullopt;
        f.day = text[9] - '0';
    } else if (!TwoDigits(text, 8, f.day)) {
        return std::nullopt;
    }
    if (!TimeOfDay(text, 11, f) || !FourDigitYear(text, 20, f.year)) return std::nullopt;
    return MakeHttpDate(f);
}

}  // namespace

std::optional<DateTimeOffset> DateTimeOffset::ParseHttpDate(std::string_view text) {
    text = Trim(text);
    if (auto date = ParseImfFixdate(text)) return date;
    if (auto date = ParseRfc850(text)) return date;
    return ParseAsctime(text);
}

std::optional<DateTimeOffset> DateTimeOffset::Parse(std::string_view text) {
    if (auto http = ParseHttpDate(text)) return http;
    detail::IsoParts parts;
    if (!detail::ParseIso(Trim(text), parts)) return std::nullopt;
    // The clock time is kept as written and not shifted: "00:04:47+02:00" stays 00:04:47 with a
    // two-hour offset. A missing offset becomes zero, hence UTC.
    return DateTimeOffset(DateTime(parts.clockTicks), TimeSpan(parts.offsetTicks.value_or(0)));
}

}  // namespace rt
