#pragma once
// Decimal: a 96-bit unsigned integer, a sign and a power-of-ten scale from 0 to 28, the range of
// the debug editor's decimal fields: +-(2^96 - 1) with up to 28 fractional digits. Only reading,
// writing and comparing are needed, so that is all it does.
//
// Threading: a plain value type.

#include <compare>
#include <string>
#include <string_view>

#include "platform/runtime/big_integer.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/number_parse.h"

namespace Quorim {

class Decimal {
public:
    Decimal() = default;
    Decimal(std::int64_t value);  // NOLINT: implicit like the built-in integers

    static Decimal MaxValue();  // 79228162514264337593543950335
    static Decimal MinValue();  // -79228162514264337593543950335

    // Number text under the styles (default: white space, signs, decimal point, thousands).
    // More than 28 fractional digits round half to even; a magnitude above the range is Overflow.
    static rt::ParseStatus Parse(std::string_view text, Decimal& out, rt::NumberStyles styles = rt::NumberStyles::Number,
                                 const rt::Culture& culture = rt::Culture::Current());

    int Scale() const { return scale_; }
    // Digits with the scale kept ("1.50" stays "1.50"), in the culture's symbols.
    std::string ToString(const rt::Culture& culture = rt::Culture::Current()) const;

    // Numeric comparison: 1.50 equals 1.5.
    bool operator==(const Decimal& other) const { return (*this <=> other) == 0; }
    std::strong_ordering operator<=>(const Decimal& other) const;

private:
    Decimal(rt::BigInteger mantissa, int scale) : mantissa_(std::move(mantissa)), scale_(scale) {}

    rt::BigInteger mantissa_;  // signed; |mantissa| < 2^96
    int scale_ = 0;
};

}  // namespace Quorim
