/*
 * Holds a number as a signed integer mantissa and a power-of-ten scale, working in big integers so
 * that intermediate values may pass 96 bits. Parsing and addition both end in one step that rounds
 * away fractional digits until the mantissa fits; when it cannot, parsing returns a status and
 * addition throws. Comparison and addition first bring both operands to a common scale.
 * Conversions to and from double go through invariant text, reusing the parser and the formatter.
 */
#include "foundation/decimal.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/number_format.h"
#include "platform/runtime/value.h"

namespace Quorim {
namespace {

constexpr int kMaxScale = 28;

const rt::BigInteger& Limit() {
    static const rt::BigInteger limit = rt::BigInteger::Pow(2, 96) - 1;
    return limit;
}

// value / 10^digits rounded half to even (value >= 0).
rt::BigInteger DropDigits(const rt::BigInteger& value, unsigned digits) {
    // With one digit dropped, 25 leaves a tie on an even quotient and stays 2, while 35 ties on an
    // odd one and becomes 4.
    const rt::BigInteger divisor = rt::BigInteger::Pow(10, digits);
    rt::BigInteger quotient = value / divisor;
    const rt::BigInteger twice = (value % divisor) * 2;
    if (twice > divisor || (twice == divisor && quotient % 2 == 1)) quotient += 1;
    return quotient;
}

// Gives up fractional digits until |mantissa| fits in 96 bits; false when it cannot.
bool Fit(rt::BigInteger& mantissa, int& scale) {
    const bool negative = mantissa.Sign() < 0;
    // Works on the magnitude because DropDigits needs a non-negative value.
    rt::BigInteger magnitude = rt::BigInteger::Abs(mantissa);
    while (magnitude > Limit() && scale > 0) {
        magnitude = DropDigits(magnitude, 1);
        --scale;
    }
    // On failure the mantissa is unchanged, but scale has already come down to 0.
    if (magnitude > Limit()) return false;
    mantissa = negative ? -magnitude : magnitude;
    return true;
}

// Needs to >= from, since a negative difference would wrap in the unsigned cast.
rt::BigInteger Scaled(const rt::BigInteger& mantissa, int from, int to) {
    return mantissa * rt::BigInteger::Pow(10, static_cast<unsigned>(to - from));
}

}  // namespace

Decimal::Decimal(std::int64_t value) : mantissa_(value) {}

Decimal Decimal::MaxValue() { return Decimal(Limit(), 0); }
Decimal Decimal::MinValue() { return Decimal(-Limit(), 0); }

rt::ParseStatus Decimal::Parse(std::string_view text, Decimal& out, rt::NumberStyles styles, const rt::Culture& culture) {
    rt::detail::ScannedNumber s;
    if (!rt::detail::ScanNumber(text, styles, culture, s)) return rt::ParseStatus::Format;
    // Keep the scale as written: "1.50" has two fractional digits.
    s.digits.append(static_cast<std::size_t>(s.trailingZeros), '0');
    s.exponent -= s.trailingZeros;
    if (s.digits.empty()) {
        out = Decimal(rt::BigInteger(), static_cast<int>(std::min<long>(std::max<long>(-s.exponent, 0), kMaxScale)));
        return rt::ParseStatus::Ok;
    }
    // Digits before the decimal point: "150" with exponent -2 gives 1. The two checks below also
    // bound the powers of ten computed later.
    const long integerDigits = static_cast<long>(s.digits.size()) + s.exponent;
    if (integerDigits > 29) return rt::ParseStatus::Overflow;  // at least 10^29 > 2^96
    if (integerDigits < -kMaxScale) {                           // rounds to zero
        out = Decimal();
        return rt::ParseStatus::Ok;
    }
    rt::BigInteger mantissa = rt::BigInteger::Parse(s.digits, rt::NumberStyles::None, rt::Culture::Invariant());
    int scale = 0;
    if (s.exponent >= 0) {
        mantissa = mantissa * rt::BigInteger::Pow(10, static_cast<unsigned>(s.exponent));
    } else if (-s.exponent > kMaxScale) {
        // Digits "6" with exponent -29 drop one digit and round up to mantissa 1 at scale 28.
        mantissa = DropDigits(mantissa, static_cast<unsigned>(-s.exponent - kMaxScale));
        scale = kMaxScale;
    } else {
        scale = static_cast<int>(-s.exponent);
    }
    if (!Fit(mantissa, scale)) return rt::ParseStatus::Overflow;
    // The sign is applied last, so the rounding above sees only magnitudes.
    out = Decimal(s.negative ? -mantissa : mantissa, scale);
    return rt::ParseStatus::Ok;
}

std::string Decimal::ToString(const rt::Culture& culture) const {
    std::string digits = rt::BigInteger::Abs(mantissa_).ToString(rt::Culture::Invariant());
    // Pads so that at least one digit stands before the separator: mantissa 5 at scale 2 becomes
    // "005" and prints as 0.05.
    if (static_cast<int>(digits.size()) <= scale_) digits.insert(0, static_cast<std::size_t>(scale_) + 1 - digits.size(), '0');
    std::string out = mantissa_.Sign() < 0 ? culture.negativeSign : std::string();
    out += digits.substr(0, digits.size() - static_cast<std::size_t>(scale_));
    if (scale_ > 0) out += culture.decimalSeparator + digits.substr(digits.size() - static_cast<std::size_t>(scale_));
    return out;
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const {
    // Bring both to the larger scale; the values stay exact.
    const int scale = std::max(scale_, other.scale_);
    // 1.5 and 1.50 both become 150 at scale 2, so they compare equal.
    return Scaled(mantissa_, scale_, scale) <=> Scaled(other.mantissa_, other.scale_, scale);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    int scale = std::max(a.scale_, b.scale_);
    // 1.5 + 0.25 is 150 + 25 at scale 2, giving 1.75.
    rt::BigInteger sum = Scaled(a.mantissa_, a.scale_, scale) + Scaled(b.mantissa_, b.scale_, scale);
    if (!Fit(sum, scale)) throw rt::OverflowException("Value was either too large or too small for a Decimal.");
    return Decimal(std::move(sum), scale);
}

Decimal Decimal::FromDouble(double value) {
    Decimal out;
    if (!std::isfinite(value) ||
        Parse(rt::ToText(value, rt::Culture::Invariant()), out, rt::NumberStyles::Float, rt::Culture::Invariant()) != rt::ParseStatus::Ok)
        throw rt::OverflowException("Value was either too large or too small for a Decimal.");
    return out;
}

double Decimal::ToDouble() const {
    double out = 0;
    rt::ParseNumber(ToString(rt::Culture::Invariant()), out, rt::NumberStyles::Float, rt::Culture::Invariant());
    return out;
}

}  // namespace Quorim
