#pragma once
// Short texts of arbitrary-precision integers with a magnitude suffix (1.5k, 2.5m, ...), and the
// reverse reading of decimal text rounded to the nearest integer.
//
// Threading: the suffix table is built once on first use (thread-safe static) and then only read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/big_integer.h"

namespace Quorim {

class BigIntegerExtensions {
public:
    // Index g stands for a factor of 10^(3g): "", "k", "m", "b", "t", "q", "Q", "s", "S", "o", "n",
    // "d", "U", "D", "Td", "qd", "Qd", "sd", "Sd", "od", "nd" (case-sensitive).
    static const std::vector<std::string>& BigIntRepresentations();

    // Below 1000, and for negative numbers, the plain decimal text (exact powers of ten start their
    // own group: 1000 gives "1.0k"). Otherwise the leading digits
    // with up to `nbOfDecimals` digits below the thousands group, cut (never carried up), as the
    // current culture writes a float, ".0" added when the shown number is whole, then the suffix
    // ("nd" for every group above the table). A negative `nbOfDecimals` counts as 0.
    static std::string ShortString(const rt::BigInteger& bigNumber, int nbOfDecimals);

    // The integer part of a decimal text ("." or "," as the separator; with both, the "," split
    // wins and "1,234.5" reads 1), rounded half away from zero by the first fractional digit:
    // 12.5 -> 13, 12.49 -> 12, -12.5 -> -13, -0.7 -> -1. Throws rt::FormatException
    // "Failed to parse BigInt : <integer part>" when the integer part is not an integer, and
    // rt::ArgumentNullException for an absent text.
    static rt::BigInteger ParseBigInt(const std::optional<std::string_view>& str);
    // Each text in order; the first that cannot be read fails the call.
    static std::vector<rt::BigInteger> ParseBigInt(const std::vector<std::string>& stringsList);
};

}  // namespace Quorim
