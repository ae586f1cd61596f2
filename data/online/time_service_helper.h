#pragma once
// Countdown text from a number of seconds: as a new string, or without allocating into a caller's
// UTF-16 buffer whose unused leading digits are zero-width spaces, so that a label keeps its width
// as digits come and go. Also the European date form. Stateless; any thread.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/date_time.h"

namespace Quorim {

class TimeServiceHelper {
public:
    static constexpr const char* DATETIME_FORMAT = "yyyy-MM-dd'T'HH:mm:ss.ffff";
    static constexpr char16_t DIGIT_CHAR_OFFSET = 48;         // '0'
    static constexpr char16_t ZERO_WIDTH_SPACE_CHAR = 8203;   // U+200B

    // "m:s" below one hour, else "h:m:s" (no padding): 65 with ":" gives "1:5".
    static std::string FormatTimeShort(int seconds, const std::string& separator);
    // Into `buffer` (at least GetFormatTimeShortCharArrayLength long), up to 999:59:59; a NUL
    // follows when room is left. rt::ArgumentException for a missing or short buffer or more hours.
    static void FormatTimeShortNonAlloc(int seconds, std::span<char16_t> buffer, std::u16string_view separator,
                                        bool zeroLeftPadding);
    static int GetFormatTimeShortCharArrayLength(std::u16string_view separator) {
        return 2 * static_cast<int>(separator.size()) + 7;
    }

    // The two largest units, separated by a space: "1d 1h", "2h 5m", "59m 59s".
    static std::string FormatTime(int seconds, const std::string& days, const std::string& hours,
                                  const std::string& minutes, const std::string& secondsUnit);
    // Into `buffer`, days as three zero-padded digits, up to 999 days; a NUL follows when room is
    // left. rt::ArgumentException for a missing or short buffer or more days.
    static void FormatTimeNonAlloc(int seconds, std::span<char16_t> buffer, std::u16string_view days,
                                   std::u16string_view hours, std::u16string_view minutes,
                                   std::u16string_view secondsUnit, bool zeroLeftPadding);
    static int GetFormatTimeCharArrayLength(std::u16string_view days, std::u16string_view hours,
                                            std::u16string_view minutes, std::u16string_view secondsUnit) {
        return static_cast<int>(days.size() + hours.size() + minutes.size() + secondsUnit.size()) + 6;
    }

    // "dd/MM/yyyy" in the current culture (its date separator applies).
    static std::string FormatDateEurope(rt::DateTime date);

    // A value 0 to 99 as two characters (a zero-width space for a suppressed tens digit), then the
    // unit; `position` moves past what was written.
    static void FillCharactersArrayWithTime(std::span<char16_t> buffer, int& position, int value,
                                            std::u16string_view unit, bool zeroLeftPadding);
};

}  // namespace Quorim
