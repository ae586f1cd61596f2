#pragma once
// Decimal: a 96-bit unsigned integer, a sign and a power-of-ten scale from 0 to 28, the range of
// the debug editor's decimal fields: +-(2^96 - 1) with up to 28 fractional digits. It reads,
// writes, compares, adds and subtracts (what the editor's field and step buttons need), and
// converts to and from double for the editor's single-precision limits.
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

    // The double's default text (15 significant digits) read back: 0.1 gives 0.1. A magnitude above the range,
    // or a value that is not finite, is rt::OverflowException.
    static Decimal FromDouble(double value);
    // The nearest double.
    double ToDouble() const;

    int Scale() const { return scale_; }
    // Digits with the scale kept ("1.50" stays "1.50"), in the culture's symbols.
    std::string ToString(const rt::Culture& culture = rt::Culture::Current()) const;

    // Numeric comparison: 1.50 equals 1.5.
    bool operator==(const Decimal& other) const { return (*this <=> other) == 0; }
    std::strong_ordering operator<=>(const Decimal& other) const;

    // Exact at the larger scale of the two; a result that needs more than 96 bits gives up
    // fractional digits (half to even) and is rt::OverflowException when none are left.
    Decimal operator-() const { return Decimal(-mantissa_, scale_); }
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + -b; }

private:
    Decimal(rt::BigInteger mantissa, int scale) : mantissa_(std::move(mantissa)), scale_(scale) {}

    rt::BigInteger mantissa_;  // signed; |mantissa| < 2^96
    int scale_ = 0;
};

}  // namespace Quorim
