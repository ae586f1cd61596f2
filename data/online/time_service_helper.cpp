/*
 * Turns a number of seconds into countdown text, either as a new string or written into a caller's
 * UTF-16 buffer. The buffer variants check the length first, then advance one position through
 * Write and FillCharactersArrayWithTime, and close with Terminate. Unused leading digits become
 * zero-width spaces, so a field keeps its number of characters whatever its value.
 */
#include "data/online/time_service_helper.h"

#include "platform/runtime/value.h"

namespace Quorim {
namespace {

char16_t Digit(int value) { return static_cast<char16_t>(TimeServiceHelper::DIGIT_CHAR_OFFSET + value); }

// Does not check the space left; callers verify the whole length before the first write.
void Write(std::span<char16_t> buffer, int& position, std::u16string_view text) {
    for (char16_t c : text) buffer[static_cast<size_t>(position++)] = c;
}

void Terminate(std::span<char16_t> buffer, int position) {
    // A text that fills the buffer exactly gets no NUL, and readers then take the buffer's end as
    // the end of the text.
    if (static_cast<size_t>(position) < buffer.size()) buffer[static_cast<size_t>(position)] = 0;
}

}  // namespace

std::string TimeServiceHelper::FormatTimeShort(int seconds, const std::string& separator) {
    const int h = seconds / 3600;
    const int m = seconds % 3600 / 60;
    const int s = seconds % 60;
    // Numbers are not padded: with ":" as separator, 3661 gives "1:1:1" and 65 gives "1:5".
    std::string text = std::to_string(m) + separator + std::to_string(s);
    return seconds < 3600 ? text : std::to_string(h) + separator + text;
}

void TimeServiceHelper::FormatTimeShortNonAlloc(int seconds, std::span<char16_t> buffer,
                                                std::u16string_view separator, bool zeroLeftPadding) {
    if (!buffer.data() || buffer.size() < static_cast<size_t>(GetFormatTimeShortCharArrayLength(separator))) {
        throw rt::ArgumentException(
            "Failed to FormatTimeShortNonAlloc as the character array length is under GetFormatTimeShortCharArrayLength");
    }
    int position = 0;
    if (seconds < 3600) {
        // Below one hour the hours field is filled with invisible characters. They are not NUL, so
        // a reader looking for the end of the text passes over them.
        for (; position < 4; ++position) buffer[static_cast<size_t>(position)] = ZERO_WIDTH_SPACE_CHAR;
    } else {
        // Three digit cells hold at most 999 hours, and 3600000 seconds would be hour 1000.
        if (seconds >= 3600000) {
            throw rt::ArgumentException("Failed to FormatTimeShortNonAlloc, it does not support more than 999 hours");
        }
        const int hours = seconds / 3600;
        // The hundreds digit appears from 360000 seconds (100 hours). zeroLeftPadding affects only
        // the tens digit, so hour 5 is padded to "05", never "005".
        buffer[0] = seconds > 359999 ? Digit(hours / 100) : ZERO_WIDTH_SPACE_CHAR;
        buffer[1] = seconds > 35999 || zeroLeftPadding ? Digit(hours / 10 % 10) : ZERO_WIDTH_SPACE_CHAR;
        buffer[2] = Digit(hours % 10);
        position = 3;
        Write(buffer, position, separator);
    }
    FillCharactersArrayWithTime(buffer, position, seconds % 3600 / 60, separator, zeroLeftPadding);
    FillCharactersArrayWithTime(buffer, position, seconds % 60, u"", zeroLeftPadding);
    Terminate(buffer, position);
}

std::string TimeServiceHelper::FormatTime(int seconds, const std::string& days, const std::string& hours,
                                          const std::string& minutes, const std::string& secondsUnit) {
    auto two = [](int a, const std::string& ua, int b, const std::string& ub) {
        return std::to_string(a) + ua + " " + std::to_string(b) + ub;
    };
    // Only the two largest units are shown and the rest is cut off, not rounded: 90061 seconds is
    // 1 day and 1 hour, without the minute and second.
    if (seconds > 86399) return two(seconds / 86400, days, seconds % 86400 / 3600, hours);
    if (seconds >= 3600) return two(seconds / 3600, hours, seconds % 3600 / 60, minutes);
    return two(seconds / 60, minutes, seconds % 60, secondsUnit);
}

void TimeServiceHelper::FormatTimeNonAlloc(int seconds, std::span<char16_t> buffer, std::u16string_view days,
                                           std::u16string_view hours, std::u16string_view minutes,
                                           std::u16string_view secondsUnit, bool zeroLeftPadding) {
    if (!buffer.data()) throw rt::ArgumentException("Failed to FormatTimeNonAlloc as the character array is null");
    auto requireLength = [&](std::u16string_view a, std::u16string_view b) {
        // Six covers the longest case: three day digits, one space and two hour digits. With units
        // "d" and "h" the minimum is 8, which "001d 02h" fills completely.
        if (buffer.size() < a.size() + b.size() + 6) {
            throw rt::ArgumentException(
                "Failed to FormatTimeNonAlloc as the character array length is under GetFormatTimeCharArrayLength");
        }
    };
    int position = 0;
    if (seconds < 86400) {
        // The pair of units depends on the size: hours with minutes from 3600 seconds, otherwise
        // minutes with seconds. The length is checked for the chosen pair only.
        const bool withHours = seconds >= 3600;
        const std::u16string_view first = withHours ? hours : minutes;
        const std::u16string_view second = withHours ? minutes : secondsUnit;
        requireLength(first, second);
        FillCharactersArrayWithTime(buffer, position, withHours ? seconds / 3600 : seconds % 3600 / 60, first,
                                    zeroLeftPadding);
        Write(buffer, position, u" ");
        FillCharactersArrayWithTime(buffer, position, withHours ? seconds % 3600 / 60 : seconds % 60, second,
                                    zeroLeftPadding);
    } else {
        if (seconds >= 86400000) {
            throw rt::ArgumentException("Failed to FormatTimeNonAlloc, it does not support more than 999 days");
        }
        requireLength(days, hours);
        const int d = seconds / 86400;
        // Days are always written with three digits, whatever zeroLeftPadding says.
        buffer[0] = Digit(d / 100);
        buffer[1] = Digit(d / 10 % 10);
        buffer[2] = Digit(d % 10);
        position = 3;
        Write(buffer, position, days);
        Write(buffer, position, u" ");
        FillCharactersArrayWithTime(buffer, position, seconds % 86400 / 3600, hours, zeroLeftPadding);
    }
    Terminate(buffer, position);
}

std::string TimeServiceHelper::FormatDateEurope(rt::DateTime date) {
    return date.ToString("dd/MM/yyyy", rt::Culture::Current());
}

// Writes exactly two cells and then the unit, moving position past them. The value must lie in 0
// to 99; 7 becomes "07" with padding, or a zero-width space and "7" without.
void TimeServiceHelper::FillCharactersArrayWithTime(std::span<char16_t> buffer, int& position, int value,
                                                    std::u16string_view unit, bool zeroLeftPadding) {
    buffer[static_cast<size_t>(position++)] = value > 9 || zeroLeftPadding ? Digit(value / 10) : ZERO_WIDTH_SPACE_CHAR;
    buffer[static_cast<size_t>(position++)] = Digit(value % 10);
    Write(buffer, position, unit);
}

}  // namespace Quorim
