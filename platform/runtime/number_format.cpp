/*
 * Turns doubles and 64-bit integers into text by first producing plain digits and then laying them
 * out with the culture's signs, separators and symbols. General and round-trip formats of doubles
 * go through Decompose and LayoutGeneral, while fixed and grouped formats go through LayoutFixed,
 * which integers share. The sign is split off beforehand, so the digit helpers work on magnitudes
 * and the layout step decides whether a sign shows. Format strings are parsed before the value is
 * examined.
 */
#include "platform/runtime/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace rt {
namespace {

// Decimal digits of a finite value's magnitude in scientific form: "d1d2...dn" and the exponent of
// d1, trailing zeros removed. `precision` 0 asks for the shortest round-trip digits.
struct Digits {
    std::string digits;
    // Power of ten of the first digit: 3 for 1234.5, -4 for 0.00012.
    int exponent = 0;
};

// Rounding happens here, so the exponent is the one after rounding: 999.9 at precision 3 prints as
// 1.00e+03 and yields digits "1" with exponent 3. The layout choice depends on that.
Digits Decompose(double magnitude, int precision) {
    char buf[160];  // "d." + up to 99 digits + "e+308"
    int len;
    if (precision <= 0) {
        auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
        len = static_cast<int>(res.ptr - buf);
    } else {
        len = std::snprintf(buf, sizeof buf, "%.*e", precision - 1, magnitude);
    }
    std::string_view text(buf, static_cast<std::size_t>(len));
    const auto e = text.find('e');
    Digits d;
    for (char ch : text.substr(0, e)) {
        if (ch != '.') d.digits.push_back(ch);
    }
    d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

std::string Special(double value, const Culture& culture) {
    if (std::isnan(value)) return culture.nanSymbol;
    return value > 0 ? culture.positiveInfinity : culture.negativeInfinity;
}

// Lays out significant digits in the general format: plain when -4 <= exponent < threshold.
std::string LayoutGeneral(bool negative, const Digits& d, int threshold, const Culture& culture) {
    std::string out;
    // Zero leaves before the sign is added, so negative zero gets no minus.
    if (d.digits == "0") return "0";
    if (negative) out += culture.negativeSign;
    const int n = static_cast<int>(d.digits.size());
    // Digits "123" with exponent 3 and threshold 3 take this branch and give 1.23E+03; with
    // threshold 4 they would give 1230.
    if (d.exponent >= threshold || d.exponent < -4) {
        out += d.digits[0];
        if (n > 1) {
            out += culture.decimalSeparator;
            out.append(d.digits, 1);
        }
        out += 'E';
        out += d.exponent < 0 ? culture.negativeSign : culture.positiveSign;
        const int e = std::abs(d.exponent);
        if (e < 10) out += '0';
        out += std::to_string(e);
    } else if (d.exponent < 0) {
        out += '0';
        out += culture.decimalSeparator;
        // Exponent -4 with digits "12" needs three zeros after the separator: 0.00012.
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
    } else {
        const int intDigits = d.exponent + 1;
        if (n <= intDigits) {
            out += d.digits;
            // Puts back zeros that Decompose trimmed: digits "12" with exponent 3 fill four
            // integer places, giving 1200.
            out.append(static_cast<std::size_t>(intDigits - n), '0');
        } else {
            out.append(d.digits, 0, static_cast<std::size_t>(intDigits));
            out += culture.decimalSeparator;
            out.append(d.digits, static_cast<std::size_t>(intDigits));
        }
    }
    return out;
}

// Inserts the culture's group separator every three digits of the integer part `digits`.
std::string Group(std::string_view digits, const Culture& culture) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Counts from the right end: for "1234567" the remaining length is 6 at i = 1 and 3 at i =
        // 4, giving 1|234|567. The i > 0 test prevents a leading separator when the length is a
        // multiple of three.
        if (i > 0 && (n - i) % 3 == 0) out += culture.groupSeparator;
        out += digits[i];
    }
    return out;
}

// "ddd.ddd" (C locale, no sign) re-laid in the culture, grouped on request; the sign is kept only
// when a nonzero digit shows.
std::string LayoutFixed(bool negative, std::string_view plain, bool grouped, const Culture& culture) {
    const auto dot = plain.find('.');
    std::string_view intPart = plain.substr(0, dot);
    std::string out;
    // The test looks at the rounded text, so -0.001 with two decimals prints as 0.00 without a
    // sign.
    if (negative && plain.find_first_of("123456789") != std::string_view::npos) out += culture.negativeSign;
    out += grouped ? Group(intPart, culture) : std::string(intPart);
    if (dot != std::string_view::npos) {
        out += culture.decimalSeparator;
        out.append(plain.substr(dot + 1));
    }
    return out;
}

// Splits "X<n>" into the letter and the count (or `fallback` when no digits follow).
bool ParseFormat(std::string_view format, char& letter, int& count, int fallback) {
    if (format.empty()) {
        letter = 'G';
        count = fallback;
        return true;
    }
    // Clearing bit 0x20 upper-cases an ASCII letter, so "n2" and "N2" are the same format.
    letter = static_cast<char>(format[0] & ~0x20);
    count = fallback;
    if (format.size() == 1) return true;
    auto res = std::from_chars(format.data() + 1, format.data() + format.size(), count);
    // The whole rest must be a number from 0 to 99, so "F2x", "F-1" and "F100" fail. The upper
    // limit also keeps the output within the fixed buffers of Decompose and FixedText.
    return res.ec == std::errc() && res.ptr == format.data() + format.size() && count >= 0 && count <= 99;
}

[[noreturn]] void BadFormat(std::string_view format) {
    throw std::invalid_argument("Format specifier was invalid: " + std::string(format));
}

std::string FixedText(double magnitude, int decimals) {
    char buf[512];  // up to 309 integer digits, the point and 99 decimals
    const int len = std::snprintf(buf, sizeof buf, "%.*f", decimals, magnitude);
    return std::string(buf, static_cast<std::size_t>(len));
}

}  // namespace

std::string FormatDouble(double value, int precision, const Culture& culture) {
    if (!std::isfinite(value)) return Special(value, culture);
    // Must be replaced before Decompose, which reads 0 as a request for the shortest digits.
    if (precision <= 0) precision = 15;
    if (precision > 99) precision = 99;
    return LayoutGeneral(std::signbit(value), Decompose(std::fabs(value), precision), precision, culture);
}

std::string FormatDouble(double value, std::string_view format, const Culture& culture) {
    char letter;
    int count;
    // The fallback -1 means no count was given, which keeps "F" (two decimals) distinct from "F0"
    // (none).
    if (!ParseFormat(format, letter, count, -1)) BadFormat(format);
    if (!std::isfinite(value)) return Special(value, culture);
    switch (letter) {
        case 'G':
            return FormatDouble(value, count < 0 ? 15 : count, culture);
        case 'R':
            if (format.size() != 1) BadFormat(format);
            // The digits may run to 17, but the exponent form still starts at 15: 1e15 gives
            // 1E+15.
            return LayoutGeneral(std::signbit(value), Decompose(std::fabs(value), 0), 15, culture);
        case 'F':
        case 'N':
            return LayoutFixed(std::signbit(value), FixedText(std::fabs(value), count < 0 ? 2 : count),
                               letter == 'N', culture);
        default:
            BadFormat(format);
    }
}

std::string SignedText(std::int64_t value, const Culture& culture) { return FormatInteger(value, "G", culture); }

std::string UnsignedText(std::uint64_t value, const Culture&) { return std::to_string(value); }

std::string FormatInteger(std::int64_t value, std::string_view format, const Culture& culture) {
    char letter;
    int count;
    if (!ParseFormat(format, letter, count, -1)) BadFormat(format);
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also covers the smallest int64, whose magnitude
    // 9223372036854775808 does not fit the signed type.
    const auto magnitude = negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(value)
                                    : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    switch (letter) {
        case 'G':
        case 'D':
            // The sign is not part of the width: -42 with "D5" gives -00042. A missing count is -1
            // and never pads.
            if (count > static_cast<int>(digits.size())) {
                digits.insert(0, static_cast<std::size_t>(count) - digits.size(), '0');
            }
            return (negative ? culture.negativeSign : std::string()) + digits;
        case 'F':
        case 'N':
            if (count < 0) count = 2;
            // The '.' is only a marker that LayoutFixed replaces with the culture's separator:
            // 1234 with "N" is passed on as "1234.00".
            if (count > 0) digits += '.' + std::string(static_cast<std::size_t>(count), '0');
            return LayoutFixed(negative, digits, letter == 'N', culture);
        default:
            BadFormat(format);
    }
}

}  // namespace rt
