/*
 * Checks how values, dates and very large integers become text and how decimal text becomes a big
 * integer. The tests switch the current culture through a scoped guard to separate output that
 * must ignore it from output that follows it. Plain values always use the invariant form, whereas
 * the shortened big numbers take their decimal separator from the current culture. Parsing accepts
 * both a point and a comma and rounds on the first decimal digit.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "foundation/big_integer_extensions.h"
#include "foundation/number_formatting.h"
#include "platform/runtime/type_registry.h"
#include "support/culture_guard.h"

namespace formatting_test {

enum class Result { Success = 0, Failed = 1 };

namespace {

using Quorim::BigIntegerExtensions;
using Quorim::ObjectExtension;
using rt::BigInteger;

// A comma-decimal culture that also writes its minus sign as U+2212.
const rt::Culture& OddCulture() {
    // Built once, on first use. The shared de-DE culture is copied before it is changed, so other
    // users of it are not affected.
    static const rt::Culture culture = [] {
        rt::Culture c = *rt::Culture::Get("de-DE");
        c.name = "xx-MINUS";
        c.negativeSign = "\u2212";
        return c;
    }();
    return culture;
}

TEST(ObjectExtension, NumbersAreInvariantWhateverTheCurrentCulture) {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.FormattingTests");
    // Registers the names of the enum's values before the cases are built; one of them expects the
    // text "Failed".
    RT_ENUM(m, Result, "Quorim.FormattingTests.Result") RT_ENUM_VALUE(Success) RT_ENUM_VALUE(Failed) RT_END();
    const rt::DateTimeOffset dto(rt::DateTime(2026, 12, 18, 0, 4, 47), rt::TimeSpan());
    struct Case {
        rt::Value value;
        const char* expected;
    };
    // A float turns to exponent form at 1e8 and below 0.0001, and a double at 1e15. A third is
    // written with 15 significant digits.
    const Case cases[] = {
        {rt::Value(0.1f), "0.1"},
        {rt::Value(-1.5f), "-1.5"},
        {rt::Value(1e8f), "1E+08"},
        {rt::Value(0.0001f), "0.0001"},
        {rt::Value(0.00001f), "1E-05"},
        {rt::Value(std::numeric_limits<float>::quiet_NaN()), "NaN"},
        {rt::Value(-std::numeric_limits<float>::infinity()), "-Infinity"},
        {rt::Value(1.5), "1.5"},
        {rt::Value(-1.0 / 3.0), "-0.333333333333333"},
        {rt::Value(1e15), "1E+15"},
        {rt::Value(std::int32_t{-42}), "-42"},
        {rt::Value(std::int64_t{-1234567890123}), "-1234567890123"},
        {rt::Value(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {rt::Value(std::int8_t{-8}), "-8"},
        {rt::Value(true), "True"},
        {rt::Value(false), "False"},
        {rt::Value("text"), "text"},
        {rt::ToValue(Result::Failed), "Failed"},
        {rt::Value(rt::BoxedValue{nullptr, std::any(dto)}), "12/18/2026 00:04:47 +00:00"},
        {rt::Value(rt::BoxedValue{nullptr, std::any(rt::DateTime(2026, 1, 2, 3, 4, 5))}), "01/02/2026 03:04:05"},
    };
    for (const rt::Culture* culture : {&rt::Culture::Invariant(), rt::Culture::Get("de-DE"), &OddCulture()}) {
        // Lives for one pass of the loop, so each culture is undone before the next is set.
        test_support::CultureGuard guard(*culture);
        for (const auto& c : cases) {
            SCOPED_TRACE(culture->name + " " + c.expected);
            EXPECT_EQ(ObjectExtension::ToStringInvariantCulture(c.value), std::optional<std::string>(c.expected));
        }
        // An empty value gives no text at all, which differs from an empty string.
        EXPECT_EQ(ObjectExtension::ToStringInvariantCulture(rt::Value()), std::nullopt);
        EXPECT_EQ(ObjectExtension::ToStringInvariantCulture(dto), "12/18/2026 00:04:47 +00:00");
    }
}

TEST(BigIntegerExtensions, ShortString) {
    EXPECT_EQ(BigIntegerExtensions::BigIntRepresentations().size(), 21u);
    EXPECT_EQ(BigIntegerExtensions::BigIntRepresentations()[14], "Td");
    struct Case {
        BigInteger number;
        int decimals;
        const char* expected;
    };
    // Values below 1000, negative ones included, are written in full. Above that the number is cut
    // to the asked decimals: 1234567 with two gives 1.23m, and one less than 10^15 stays 999.9t.
    // Zero or negative decimals still print ".0", so 12345 gives 12.0k.
    const Case cases[] = {
        {BigInteger(0), 1, "0"},
        {BigInteger(-5000), 1, "-5000"},
        {BigInteger(999), 1, "999"},
        {BigInteger(1000), 1, "1.0k"},
        {BigInteger(1500), 1, "1.5k"},
        {BigInteger::Pow(10, 15) - 1, 1, "999.9t"},
        {BigInteger::Pow(10, 15), 1, "1.0q"},
        {BigInteger(1999), 1, "1.9k"},  // cut, never carried up
        {BigInteger(2500000), 1, "2.5m"},
        {BigInteger(1234567), 2, "1.23m"},
        {BigInteger(12345), 0, "12.0k"},
        {BigInteger(12345), -3, "12.0k"},
        {BigInteger(3000000000), 2, "3.0b"},
        {BigInteger::Pow(10, 18) * 7, 1, "7.0Q"},
        {BigInteger::Pow(10, 21) * 4, 1, "4.0s"},
        {BigInteger::Pow(10, 24) * 4, 1, "4.0S"},
        {BigInteger::Pow(10, 60) * 5, 1, "5.0nd"},
        {BigInteger::Pow(10, 63), 1, "1.0nd"},
        {BigInteger::Pow(10, 64), 1, "10.0nd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(BigIntegerExtensions::ShortString(c.number, c.decimals), c.expected);
    }
    test_support::CultureGuard guard("de-DE");
    // The separator follows the current culture when decimals are asked for; with zero decimals,
    // as in the next check, the ".0" keeps its point.
    EXPECT_EQ(BigIntegerExtensions::ShortString(BigInteger(1500), 1), "1,5k");
    EXPECT_EQ(BigIntegerExtensions::ShortString(BigInteger(12345), 0), "12.0k");
}

TEST(BigIntegerExtensions, ParseBigIntRoundsHalfAwayFromZero) {
    struct Case {
        const char* text;
        std::int64_t expected;
    };
    // The first point or comma ends the whole part, and only the next character decides: 12.49
    // sees 4 and stays 12, "1,234.5" sees 2 and gives 1, and "12.x9" has no digit there and stays
    // 12. In "-0.7" the whole part is zero, so the sign must come from the text to reach -1.
    const Case cases[] = {
        {"42", 42},     {" 7 ", 7},      {"12.5", 13},     {"12.49", 12},   {"7,6", 8},    {"1,234.5", 1},
        {"12.", 12},    {"12.x9", 12},   {"0.5", 1},       {"-12.5", -13},  {"-12.7", -13}, {"-12.4", -12},
        {"-0.7", -1},   {"-0.2", 0},     {"+3.9", 4},      {"1.2.9", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BigIntegerExtensions::ParseBigInt(std::string_view(c.text)), BigInteger(c.expected));
    }
    // Far beyond 64 bits, so the rounding has to be done on the big integer itself.
    EXPECT_EQ(BigIntegerExtensions::ParseBigInt(std::string_view("123456789012345678901234567890.5")).ToString(),
              "123456789012345678901234567891");
    for (const char* bad : {"abc", ".5", "1 2.5", "1e3"}) {
        try {
            BigIntegerExtensions::ParseBigInt(std::string_view(bad));
            // Reached only when the parse did not throw.
            ADD_FAILURE() << bad;
        } catch (const rt::FormatException& e) {
            const std::string text(bad);
            // The message quotes just the part before the point: "1 2.5" is reported as "1 2", and
            // ".5" as nothing.
            EXPECT_EQ(e.what(), "Failed to parse BigInt : " + text.substr(0, text.find('.')));
        }
    }
    EXPECT_THROW(BigIntegerExtensions::ParseBigInt(std::nullopt), rt::ArgumentNullException);

    const auto list = BigIntegerExtensions::ParseBigInt(std::vector<std::string>{"1", "2.5", "-3,5"});
    EXPECT_EQ(list, (std::vector<BigInteger>{BigInteger(1), BigInteger(3), BigInteger(-4)}));
    // One bad item fails the whole list; the good ones before it are not returned.
    EXPECT_THROW(BigIntegerExtensions::ParseBigInt(std::vector<std::string>{"1", "x", "2"}), rt::FormatException);
}

}  // namespace
}  // namespace formatting_test
