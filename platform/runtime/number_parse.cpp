/*
 * Numbers are read in two stages. ScanNumber walks the text once under the styles and the
 * culture's symbols and leaves a sign, a bare digit string and a decimal exponent. The parsers
 * rebuild a plain culture-free string from those pieces and hand it to std::from_chars, so culture
 * matters only in the scan and in the special symbols. The double parser turns to the NaN and
 * infinity symbols only after the scan has failed, and the float parser narrows the double result.
 */
#include "platform/runtime/number_parse.h"

#include <charconv>
#include <cmath>
#include <string>

namespace rt {
namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// An empty prefix never matches. Otherwise an empty group separator would match in ScanNumber's
// loop, consume nothing and spin without end.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

// Reads a sign at the front of `rest`; true when one was taken.
bool TakeSign(std::string_view& rest, const Culture& culture, bool& negative) {
    // `negative` is only ever set here, never cleared, so the caller must start it at false.
    if (StartsWith(rest, culture.negativeSign)) {
        rest.remove_prefix(culture.negativeSign.size());
        negative = true;
        return true;
    }
    if (StartsWith(rest, culture.positiveSign)) {
        rest.remove_prefix(culture.positiveSign.size());
        return true;
    }
    return false;
}

void TrimWhite(std::string_view& text, NumberStyles styles) {
    if (HasStyle(styles, NumberStyles::AllowLeadingWhite)) {
        while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    }
    if (HasStyle(styles, NumberStyles::AllowTrailingWhite)) {
        while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    }
}

}  // namespace

namespace detail {

// `out` must arrive freshly constructed, because digits are appended to it and the exponent is
// adjusted in place. After a false return it may hold a half-read number.
bool ScanNumber(std::string_view text, NumberStyles styles, const Culture& culture, ScannedNumber& out) {
    TrimWhite(text, styles);
    bool signed_ = HasStyle(styles, NumberStyles::AllowLeadingSign) && TakeSign(text, culture, out.negative);
    bool anyDigit = false;
    bool inFraction = false;
    constexpr long kExponentCap = 100000;  // far beyond any representable value; avoids overflow
    while (!text.empty()) {
        const char c = text.front();
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            // Leading zeros are dropped but still count for the scale: "0.05" lowers the exponent
            // twice and gives digits "5" with exponent -2.
            if (c != '0' || !out.digits.empty()) out.digits.push_back(c);
            if (inFraction) --out.exponent;
            text.remove_prefix(1);
        } else if (!inFraction && HasStyle(styles, NumberStyles::AllowDecimalPoint) &&
                   StartsWith(text, culture.decimalSeparator)) {
            inFraction = true;
            text.remove_prefix(culture.decimalSeparator.size());
        } else if (!inFraction && anyDigit && HasStyle(styles, NumberStyles::AllowThousands) &&
                   StartsWith(text, culture.groupSeparator)) {
            // Separators are skipped wherever they stand between the first digit and the decimal
            // separator; group sizes are not checked, so "1,2,3" reads as 123 where the comma
            // groups.
            text.remove_prefix(culture.groupSeparator.size());
        } else {
            break;
        }
    }
    if (!anyDigit) return false;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E') &&
        HasStyle(styles, NumberStyles::AllowExponent)) {
        std::string_view rest = text.substr(1);
        bool expNegative = false;
        TakeSign(rest, culture, expNegative);
        // Once the marker is taken a digit has to follow, so "1e" and "1e+" fail.
        if (rest.empty() || rest.front() < '0' || rest.front() > '9') return false;
        long e = 0;
        while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
            // Digits past the cap are consumed but no longer added, so `e` stays below 1000000 and
            // the text still counts as fully read.
            if (e < kExponentCap) e = e * 10 + (rest.front() - '0');
            rest.remove_prefix(1);
        }
        out.exponent += expNegative ? -e : e;
        text = rest;
    }
    // A trailing sign is tried only when no leading one was taken; in "-5-" the last sign stays
    // unread and the final emptiness check fails.
    if (!signed_ && HasStyle(styles, NumberStyles::AllowTrailingSign)) TakeSign(text, culture, out.negative);
    // Trailing zeros of the digit string move into the exponent.
    while (!out.digits.empty() && out.digits.back() == '0') {
        out.digits.pop_back();
        ++out.exponent;
        ++out.trailingZeros;
    }
    return text.empty();
}

}  // namespace detail

namespace {

ParseStatus ParseSpecial(std::string_view text, NumberStyles styles, const Culture& culture, double& out) {
    TrimWhite(text, styles);
    if (text == culture.nanSymbol) {
        out = std::numeric_limits<double>::quiet_NaN();
    } else if (text == culture.positiveInfinity) {
        out = std::numeric_limits<double>::infinity();
    } else if (text == culture.negativeInfinity) {
        out = -std::numeric_limits<double>::infinity();
    } else {
        return ParseStatus::Format;
    }
    return ParseStatus::Ok;
}

}  // namespace

ParseStatus ParseIntegerMagnitude(std::string_view text, NumberStyles styles, const Culture& culture,
                                  bool& negative, std::uint64_t& magnitude) {
    detail::ScannedNumber s;
    if (!detail::ScanNumber(text, styles, culture, s)) return ParseStatus::Format;
    negative = s.negative;
    magnitude = 0;
    // Zero has to leave before the exponent test: "0.00" scans to no digits with exponent -2 and
    // is still a valid integer.
    if (s.digits.empty()) return ParseStatus::Ok;
    if (s.exponent < 0) return ParseStatus::Format;  // a nonzero fraction
    // The largest 64-bit value has 20 digits. Testing the length first also keeps a huge exponent
    // from building a huge string of zeros.
    if (s.digits.size() + static_cast<std::size_t>(s.exponent) > 20) return ParseStatus::Overflow;
    std::string whole = s.digits + std::string(static_cast<std::size_t>(s.exponent), '0');
    auto res = std::from_chars(whole.data(), whole.data() + whole.size(), magnitude);
    return res.ec == std::errc() ? ParseStatus::Ok : ParseStatus::Overflow;
}

ParseStatus ParseNumber(std::string_view text, double& out, NumberStyles styles, const Culture& culture) {
    detail::ScannedNumber s;
    if (!detail::ScanNumber(text, styles, culture, s)) return ParseSpecial(text, styles, culture, out);
    double value = 0.0;
    if (!s.digits.empty()) {
        const std::string canonical = s.digits + "e" + std::to_string(s.exponent);
        auto res = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
        if (res.ec == std::errc::result_out_of_range) {
            // Out of range either way: too large overflows, too small reads as zero.
            const long magnitudeExponent = s.exponent + static_cast<long>(s.digits.size());
            // The value lies below 10^magnitudeExponent. "1e400" gives 400 + 1 = 401 and
            // overflows; "1e-400" gives -399 and becomes zero.
            if (magnitudeExponent > 0) return ParseStatus::Overflow;
            value = 0.0;
        } else if (res.ec != std::errc()) {
            return ParseStatus::Format;
        }
    }
    // The sign goes on last, so "-0" and negative underflow give -0.0.
    out = s.negative ? -value : value;
    return ParseStatus::Ok;
}

ParseStatus ParseNumber(std::string_view text, float& out, NumberStyles styles, const Culture& culture) {
    double value = 0.0;
    const ParseStatus status = ParseNumber(text, value, styles, culture);
    if (status != ParseStatus::Ok) return status;
    // Values from half an ulp above the largest float on would round to infinity.
    if (std::isfinite(value) && std::fabs(value) >= 0x1.ffffffp127) {
        // Infinity and NaN read from the culture's symbols are not finite, so they skip this test
        // and reach the cast.
        return ParseStatus::Overflow;
    }
    out = static_cast<float>(value);
    return ParseStatus::Ok;
}

}  // namespace rt
