#pragma once
// Culture-aware reading of numbers with number styles, telling a text that is not a
// number (Format) apart from a number outside the target type's range (Overflow).
//
// Threading: all functions are pure; safe on any thread.

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/runtime/culture.h"

namespace rt {

enum class NumberStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    Integer = AllowLeadingWhite | AllowTrailingWhite | AllowLeadingSign,
    Float = Integer | AllowDecimalPoint | AllowExponent,
    Number = Integer | AllowTrailingSign | AllowDecimalPoint | AllowThousands,
};
constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) {
    return (static_cast<unsigned>(styles) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

enum class ParseStatus { Ok, Format, Overflow };

namespace detail {
// A number text taken apart: significant digits without leading or trailing zeros ("" for zero)
// and the decimal exponent of the last digit, so value = digits * 10^exponent. `trailingZeros`
// counts the zeros moved from the digits into the exponent (they matter where the written scale
// is kept, as in "1.50").
struct ScannedNumber {
    bool negative = false;
    std::string digits;
    long exponent = 0;
    long trailingZeros = 0;
};
// False when the text is not a number under the styles.
bool ScanNumber(std::string_view text, NumberStyles styles, const Culture& culture, ScannedNumber& out);
}  // namespace detail

// The pieces of a number text once its syntax is checked: the sign and the integer magnitude.
// A fractional part that is not all zeros is a Format failure for integers.
ParseStatus ParseIntegerMagnitude(std::string_view text, NumberStyles styles, const Culture& culture,
                                  bool& negative, std::uint64_t& magnitude);

// Integers of any width, signed or unsigned (not bool). On failure `out` is left unchanged.
// A negative text for an unsigned type is an Overflow, except for zero ("-0").
template <std::integral T>
    requires(!std::same_as<T, bool>)
ParseStatus ParseNumber(std::string_view text, T& out, NumberStyles styles = NumberStyles::Integer,
                        const Culture& culture = Culture::Current()) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    const ParseStatus status = ParseIntegerMagnitude(text, styles, culture, negative, magnitude);
    if (status != ParseStatus::Ok) return status;
    using Limits = std::numeric_limits<T>;
    if (negative && magnitude != 0) {
        if constexpr (Limits::is_signed) {
            const auto limit = static_cast<std::uint64_t>(-(static_cast<std::int64_t>(Limits::min()) + 1)) + 1;
            if (magnitude > limit) return ParseStatus::Overflow;
            out = static_cast<T>(-static_cast<std::int64_t>(magnitude - 1) - 1);
            return ParseStatus::Ok;
        } else {
            return ParseStatus::Overflow;
        }
    }
    if (magnitude > static_cast<std::uint64_t>(Limits::max())) return ParseStatus::Overflow;
    out = static_cast<T>(magnitude);
    return ParseStatus::Ok;
}

// Floating point. A finite number beyond the type's largest finite value is an Overflow; one
// below its smallest reads as (signed) zero. The culture's NaN and infinity symbols are accepted.
ParseStatus ParseNumber(std::string_view text, double& out,
                        NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands,
                        const Culture& culture = Culture::Current());
ParseStatus ParseNumber(std::string_view text, float& out,
                        NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands,
                        const Culture& culture = Culture::Current());

}  // namespace rt
