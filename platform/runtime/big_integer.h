#pragma once
// BigInteger: an arbitrary-precision signed integer over GMP. Division and remainder truncate
// toward zero (the remainder takes the dividend's sign); dividing by zero throws std::domain_error.
//
// Threading: a plain value type.

#include <gmpxx.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/culture.h"
#include "platform/runtime/number_parse.h"

namespace rt {

class BigInteger {
public:
    BigInteger() = default;
    BigInteger(std::int64_t value);  // NOLINT: implicit like the built-in integers
    explicit BigInteger(mpz_class value) : value_(std::move(value)) {}

    static BigInteger Zero() { return BigInteger(); }
    static BigInteger One() { return BigInteger(1); }
    // Decimal text with the styles' white space and sign (an exponent or an all-zero fraction is
    // allowed when the styles allow them). Empty on malformed text.
    static std::optional<BigInteger> TryParse(std::string_view text, NumberStyles styles = NumberStyles::Integer,
                                              const Culture& culture = Culture::Current());
    // As TryParse; throws std::invalid_argument on malformed text.
    static BigInteger Parse(std::string_view text, NumberStyles styles = NumberStyles::Integer,
                            const Culture& culture = Culture::Current());
    static BigInteger Pow(const BigInteger& value, unsigned exponent);
    static BigInteger Abs(const BigInteger& value) { return BigInteger(mpz_class(abs(value.value_))); }

    int Sign() const { return sgn(value_); }
    bool IsZero() const { return Sign() == 0; }
    // Base-10 logarithm: -infinity for zero, NaN for a negative value.
    double Log10() const;
    double ToDouble() const { return value_.get_d(); }
    // Throws std::overflow_error when the value does not fit.
    std::int64_t ToInt64() const;
    const mpz_class& Value() const { return value_; }

    BigInteger operator-() const { return BigInteger(mpz_class(-value_)); }
    BigInteger operator+(const BigInteger& o) const { return BigInteger(mpz_class(value_ + o.value_)); }
    BigInteger operator-(const BigInteger& o) const { return BigInteger(mpz_class(value_ - o.value_)); }
    BigInteger operator*(const BigInteger& o) const { return BigInteger(mpz_class(value_ * o.value_)); }
    BigInteger operator/(const BigInteger& o) const;
    BigInteger operator%(const BigInteger& o) const;
    BigInteger& operator+=(const BigInteger& o) { return *this = *this + o; }
    BigInteger& operator-=(const BigInteger& o) { return *this = *this - o; }
    bool operator==(const BigInteger& o) const { return cmp(value_, o.value_) == 0; }
    std::strong_ordering operator<=>(const BigInteger& o) const { return cmp(value_, o.value_) <=> 0; }

    // Plain decimal digits with the culture's negative sign.
    std::string ToString(const Culture& culture = Culture::Current()) const;

private:
    mpz_class value_;
};

}  // namespace rt
