#pragma once
// Number text in a given culture, following the standard numeric formats the
// game's data formats rely on: "G<n>" general (exponent as "E+15"/"E-05"), "R" shortest
// round-trip, "F<n>" fixed, "N<n>" grouped, "D<n>" zero-padded integers.
//
// Threading: all functions are pure; safe on any thread.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/culture.h"

namespace rt {

// "G<precision>" text of a double: at most `precision` significant digits (0 means 15), trailing
// zeros dropped, exponent form when the rounded decimal exponent is -5 or less, or at least the
// precision. NaN/Infinity use the culture's symbols. Negative zero prints as "0".
std::string FormatDouble(double value, int precision, const Culture& culture);

// A double with a standard format string: "" or "G" (= G15), "G<n>", "R" (shortest text that reads
// back to the same double), "F<n>", "N<n>" (n defaults to 2 for F and N). Unknown formats throw
// std::invalid_argument.
std::string FormatDouble(double value, std::string_view format, const Culture& culture);

// Default text forms, as a value's ToString() gives them in the given culture.
inline std::string ToText(double value, const Culture& culture = Culture::Current()) {
    return FormatDouble(value, 15, culture);
}
inline std::string ToText(float value, const Culture& culture = Culture::Current()) {
    return FormatDouble(static_cast<double>(value), 7, culture);
}
std::string SignedText(std::int64_t value, const Culture& culture);
std::string UnsignedText(std::uint64_t value, const Culture& culture);
// Integers of every width: plain digits, the culture's negative sign.
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string ToText(T value, const Culture& culture = Culture::Current()) {
    if constexpr (std::is_signed_v<T>) {
        return SignedText(static_cast<std::int64_t>(value), culture);
    } else {
        return UnsignedText(static_cast<std::uint64_t>(value), culture);
    }
}
inline std::string ToText(bool value) { return value ? "True" : "False"; }

// An integer with a standard format string: "" or "G" or "D" (plain), "D<n>" (at least n digits),
// "N<n>" (grouped, n decimals, default 2), "F<n>". Unknown formats throw std::invalid_argument.
std::string FormatInteger(std::int64_t value, std::string_view format, const Culture& culture);

}  // namespace rt
