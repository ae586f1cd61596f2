/*
 * Tests arbitrary-size integers through their text, arithmetic, comparison and logarithm. Values
 * beyond 64 bits are built with Pow or parsed from long strings, and results are mostly compared
 * as decimal text or with another BigInteger. Failures come in two forms: TryParse returns an
 * empty optional, while Parse, division by zero and narrowing throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/runtime/big_integer.h"
#include "support/culture_guard.h"

namespace {

using rt::BigInteger;
using rt::Culture;

TEST(BigInteger, ParseAndText) {
    struct Case {
        const char* text;
        const char* expected;  // null when the text is rejected
    };
    const Case cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"  +123 ", "123"},
        {"-98765432109876543210987654321", "-98765432109876543210987654321"},
        {"000123", "123"},
        {"", nullptr},
        {"12a", nullptr},
        {"1.5", nullptr},
        {"- 1", nullptr},
        {"1e3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = BigInteger::TryParse(c.text, rt::NumberStyles::Integer, Culture::Invariant());
        if (c.expected) {
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(value->ToString(Culture::Invariant()), c.expected);
        } else {
            EXPECT_FALSE(value.has_value());
        }
    }
    EXPECT_THROW(BigInteger::Parse("x"), std::invalid_argument);
    // The same text is rejected under Integer in the table above; Float admits the exponent.
    EXPECT_EQ(BigInteger::Parse("1e3", rt::NumberStyles::Float).ToString(), "1000");
    EXPECT_EQ(BigInteger(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
}

TEST(BigInteger, ArithmeticCompareAndDivision) {
    // 10^30 is far above the 64-bit maximum of about 9.2 * 10^18, which is why ToInt64 must throw
    // below.
    const BigInteger big = BigInteger::Pow(10, 30);
    EXPECT_EQ((big + 1).ToString(), "1000000000000000000000000000001");
    EXPECT_EQ((big * big / big), big);
    EXPECT_EQ((big - big * 2).Sign(), -1);
    EXPECT_LT(BigInteger(-5), BigInteger(3));
    EXPECT_GT(big, BigInteger(std::numeric_limits<std::int64_t>::max()));
    // Truncating division: the remainder takes the dividend's sign.
    EXPECT_EQ(BigInteger(-7) / 2, BigInteger(-3));
    EXPECT_EQ(BigInteger(-7) % 2, BigInteger(-1));
    // 7 = (-3) * (-2) + 1, so a negative divisor leaves the remainder positive.
    EXPECT_EQ(BigInteger(7) % -2, BigInteger(1));
    EXPECT_THROW(big / 0, std::domain_error);
    EXPECT_THROW(big % 0, std::domain_error);
    EXPECT_EQ(BigInteger::Abs(-big), big);
    EXPECT_EQ(BigInteger(42).ToInt64(), 42);
    EXPECT_THROW(big.ToInt64(), std::overflow_error);
}

TEST(BigInteger, Log10AndCultureSign) {
    EXPECT_DOUBLE_EQ(BigInteger(1000).Log10(), 3.0);
    // 10^400 is larger than the greatest double, so the logarithm cannot come from converting the
    // whole value to double first.
    EXPECT_NEAR(BigInteger::Pow(10, 400).Log10(), 400.0, 1e-9);
    EXPECT_EQ(BigInteger().Log10(), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(BigInteger(-1).Log10()));
    // A copy, so the shared invariant culture keeps its own sign.
    Culture minus = Culture::Invariant();
    minus.negativeSign = "\u2212";
    EXPECT_EQ(BigInteger(-12).ToString(minus), "\u221212");
    EXPECT_EQ(BigInteger::Parse("\u221212", rt::NumberStyles::Integer, minus), BigInteger(-12));
}

}  // namespace
