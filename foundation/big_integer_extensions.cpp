/*
 * Turns big integers into short suffixed texts and reads decimal texts back as rounded big
 * integers. Shortening cuts the number with exact integer arithmetic and goes through a float only
 * for the few leading digits to be shown. Reading splits the text at the separator, parses the
 * part before it and adjusts by one according to the digit after it. Both directions follow the
 * current culture.
 */
#include "foundation/big_integer_extensions.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/number_format.h"
#include "platform/runtime/number_parse.h"
#include "platform/runtime/value.h"

namespace Quorim {
namespace {

// The pieces are views into the caller's text, so they must not outlive it. There is at least one
// piece, even for an empty text, so pieces[0] is valid.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find(separator, start)) != std::string_view::npos; start = pos + 1) {
        pieces.push_back(text.substr(start, pos - start));
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

const std::vector<std::string>& BigIntegerExtensions::BigIntRepresentations() {
    static const std::vector<std::string> table = {"",  "k", "m", "b", "t",  "q",  "Q",  "s",  "S",  "o", "n",
                                                   "d", "U", "D", "Td", "qd", "Qd", "sd", "Sd", "od", "nd"};
    return table;
}

std::string BigIntegerExtensions::ShortString(const rt::BigInteger& bigNumber, int nbOfDecimals) {
    const rt::Culture& culture = rt::Culture::Current();
    if (bigNumber.Sign() <= 0) return bigNumber.ToString(culture);
    // The exact integer part of the base-10 logarithm: one less than the number of digits. (A
    // floating-point logarithm rounds 10^15 - 1 up to 15 and would show it as "0.9q".)
    const int magnitude = static_cast<int>(bigNumber.ToString(rt::Culture::Invariant()).size()) - 1;
    if (magnitude <= 2) return bigNumber.ToString(culture);
    const int groups = magnitude / 3;
    // Capping at 3 * groups keeps the exponent below from going negative before its cast to
    // unsigned. 12345 with five decimals asked gets three: divisor 1, shown as 12.345k.
    const int decimals = std::min(3 * groups, std::max(nbOfDecimals, 0));
    const rt::BigInteger divisor = rt::BigInteger::Pow(10, static_cast<unsigned>(3 * groups - decimals));
    // Leaves the digits to show as one integer: 1234567 with two decimals has groups 2 and divisor
    // 10^4, so leading is 123, shown becomes 1.23 and the text 1.23m.
    const rt::BigInteger leading = (bigNumber - bigNumber % divisor) / divisor;
    float shown = 0;
    rt::ParseNumber(leading.ToString(culture), shown, rt::NumberStyles::Float, culture);
    shown /= std::pow(10.0f, static_cast<float>(decimals));
    std::string text = rt::ToText(shown, culture);
    if (std::fabs(shown - std::trunc(shown)) < 0.00001f) text += ".0";
    const auto& suffixes = BigIntRepresentations();
    text += groups < static_cast<int>(suffixes.size()) ? suffixes[static_cast<std::size_t>(groups)] : suffixes.back();
    return text;
}

rt::BigInteger BigIntegerExtensions::ParseBigInt(const std::optional<std::string_view>& str) {
    if (!str) throw rt::ArgumentNullException("Value cannot be null. (Parameter 'str')");
    std::vector<std::string_view> pieces{*str};
    if (str->find('.') != std::string_view::npos) pieces = Split(*str, '.');
    if (str->find(',') != std::string_view::npos) pieces = Split(*str, ',');
    const std::string_view integerPart = pieces[0];
    const rt::Culture& culture = rt::Culture::Current();
    auto value = rt::BigInteger::TryParse(integerPart, rt::NumberStyles::Integer, culture);
    if (!value) throw rt::FormatException("Failed to parse BigInt : " + std::string(integerPart));
    // The empty check covers a text ending in its separator: "12." splits into "12" and "" and
    // stays 12.
    if (pieces.size() > 1 && !pieces[1].empty() && pieces[1][0] >= '5' && pieces[1][0] <= '9') {
        // Round away from zero; "-0.7" has an integer part of 0 but is negative.
        rt::detail::ScannedNumber scanned;
        // The sign is taken from the text because a parsed zero no longer carries one.
        rt::detail::ScanNumber(integerPart, rt::NumberStyles::Integer, culture, scanned);
        *value += scanned.negative ? rt::BigInteger(-1) : rt::BigInteger(1);
    }
    return std::move(*value);
}

std::vector<rt::BigInteger> BigIntegerExtensions::ParseBigInt(const std::vector<std::string>& stringsList) {
    std::vector<rt::BigInteger> values;
    values.reserve(stringsList.size());
    for (const auto& text : stringsList) values.push_back(ParseBigInt(std::string_view(text)));
    return values;
}

}  // namespace Quorim
