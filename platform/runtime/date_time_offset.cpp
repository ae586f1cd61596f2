#include "platform/runtime/date_time_offset.h"

#include <stdexcept>

namespace rt {
namespace {

constexpr std::int64_t kMaxOffsetTicks = 14 * TimeSpan::TicksPerHour;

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

int IndexOf(const auto& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

bool TwoDigits(std::string_view text, std::size_t pos, int& value) {
    if (text[pos] < '0' || text[pos] > '9' || text[pos + 1] < '0' || text[pos + 1] > '9') return false;
    value = (text[pos] - '0') * 10 + (text[pos + 1] - '0');
    return true;
}

}  // namespace

DateTimeOffset::DateTimeOffset(DateTime clockTime, TimeSpan offset)
    : clockTicks_(clockTime.Ticks()), offset_(ValidOffset(offset)) {
    DateTime(clockTicks_ - offset_.Ticks());  // the UTC instant must be representable
}

DateTimeOffset::DateTimeOffset(DateTime value)
    : DateTimeOffset(value, TimeSpan(value.Kind() == DateTimeKind::Utc ? 0 : detail::LocalOffsetAtLocal(value.Ticks()))) {}

DateTimeOffset DateTimeOffset::FromUnixTimeSeconds(std::int64_t seconds) {
    constexpr std::int64_t kMin = -DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
    constexpr std::int64_t kMax = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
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
    if (format.empty()) return ToString(culture);
    return detail::FormatDate(clockTicks_, DateTimeKind::Unspecified, &offset_, format, culture);
}

std::optional<DateTimeOffset> DateTimeOffset::ParseHttpDate(std::string_view text) {
    // Sun, 06 Nov 1994 08:49:37 GMT
    // 0123456789012345678901234567890
    text = Trim(text);
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
        text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT") {
        return std::nullopt;
    }
    const Culture& inv = Culture::Invariant();
    const int weekday = IndexOf(inv.abbreviatedDayNames, text.substr(0, 3));
    const int month = IndexOf(inv.abbreviatedMonthNames, text.substr(8, 3)) + 1;
    int day, yearHigh, yearLow, hour, minute, second;
    if (weekday < 0 || month < 1 || !TwoDigits(text, 5, day) || !TwoDigits(text, 12, yearHigh) ||
        !TwoDigits(text, 14, yearLow) || !TwoDigits(text, 17, hour) || !TwoDigits(text, 20, minute) ||
        !TwoDigits(text, 23, second)) {
        return std::nullopt;
    }
    try {
        const DateTime value(yearHigh * 100 + yearLow, month, day, hour, minute, second, 0, DateTimeKind::Utc);
        if (static_cast<int>(value.DayOfWeek()) != weekday) return std::nullopt;
        return DateTimeOffset(value, TimeSpan());
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

std::optional<DateTimeOffset> DateTimeOffset::Parse(std::string_view text) {
    if (auto http = ParseHttpDate(text)) return http;
    detail::IsoParts parts;
    if (!detail::ParseIso(Trim(text), parts)) return std::nullopt;
    return DateTimeOffset(DateTime(parts.clockTicks), TimeSpan(parts.offsetTicks.value_or(0)));
}

}  // namespace rt
