/*
 * Implements the BigInteger operations that take more than a single GMP expression: parsing,
 * powers, logarithms, narrowing to 64 bits, division and text output. The arithmetic builds its
 * result in a fresh mpz_class and moves it out, so operands stay unchanged. Parsing leaves culture
 * and style rules to ScanNumber and only turns the returned digits, exponent and sign into a
 * value.
 */
#include "platform/runtime/big_integer.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace rt {

// GMP's native signed type is long; the 64-bit conversions below rely on it being 64 bits wide.
static_assert(sizeof(long) == sizeof(std::int64_t));

BigInteger::BigInteger(std::int64_t value) : value_(static_cast<long>(value)) {}

std::optional<BigInteger> BigInteger::TryParse(std::string_view text, NumberStyles styles, const Culture& culture) {
    detail::ScannedNumber s;
    if (!detail::ScanNumber(text, styles, culture, s) || s.exponent < 0) return std::nullopt;
    // No digits stands for zero. Returning here also matters because mpz_class throws on an empty
    // string.
    if (s.digits.empty()) return BigInteger();
    mpz_class value(s.digits, 10);
    // Digits "12" with exponent 3 become 12 * 1000 = 12000.
    if (s.exponent > 0) {
        mpz_class scale;
        mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(s.exponent));
        value *= scale;
    }
    if (s.negative) value = -value;
    return BigInteger(std::move(value));
}

BigInteger BigInteger::Parse(std::string_view text, NumberStyles styles, const Culture& culture) {
    auto value = TryParse(text, styles, culture);
    if (!value) throw std::invalid_argument("The value could not be parsed.");
    return std::move(*value);
}

BigInteger BigInteger::Pow(const BigInteger& value, unsigned exponent) {
    mpz_class result;
    mpz_pow_ui(result.get_mpz_t(), value.value_.get_mpz_t(), exponent);
    return BigInteger(std::move(result));
}

double BigInteger::Log10() const {
    if (Sign() == 0) return -std::numeric_limits<double>::infinity();
    if (Sign() < 0) return std::numeric_limits<double>::quiet_NaN();
    // Values a double holds exactly take the direct route, so exact powers of ten give whole logs.
    if (mpz_sizeinbase(value_.get_mpz_t(), 2) <= 53) return std::log10(value_.get_d());
    long exponent = 0;
    // The value is mantissa * 2^exponent with the mantissa in [0.5, 1), so numbers beyond a
    // double's range still work: 2^100 gives 0.5 and 101, hence log10(0.5) + 101 * log10(2), about
    // 30.103.
    const double mantissa = mpz_get_d_2exp(&exponent, value_.get_mpz_t());
    return std::log10(mantissa) + static_cast<double>(exponent) * std::log10(2.0);
}

std::int64_t BigInteger::ToInt64() const {
    // get_si would silently return only the low bits of a value that does not fit.
    if (!value_.fits_slong_p()) {
        throw std::overflow_error("Value was either too large or too small for an Int64.");
    }
    return value_.get_si();
}

BigInteger BigInteger::operator/(const BigInteger& o) const {
    // GMP raises a fatal signal on a zero divisor rather than a C++ exception, so it has to be
    // caught beforehand.
    if (o.IsZero()) throw std::domain_error("Attempted to divide by zero.");
    mpz_class q;
    mpz_tdiv_q(q.get_mpz_t(), value_.get_mpz_t(), o.value_.get_mpz_t());
    return BigInteger(std::move(q));
}

BigInteger BigInteger::operator%(const BigInteger& o) const {
    if (o.IsZero()) throw std::domain_error("Attempted to divide by zero.");
    mpz_class r;
    // Pairs with operator/: -7 / 2 is -3 and -7 % 2 is -1, so quotient * divisor + remainder
    // restores the dividend.
    mpz_tdiv_r(r.get_mpz_t(), value_.get_mpz_t(), o.value_.get_mpz_t());
    return BigInteger(std::move(r));
}

std::string BigInteger::ToString(const Culture& culture) const {
    if (Sign() >= 0) return value_.get_str(10);
    // The value is negated first so that GMP's own '-' does not follow the culture's sign.
    return culture.negativeSign + mpz_class(-value_).get_str(10);
}

}  // namespace rt
