/*
 * Checks how text becomes values and back: Parse and TryParse for numbers, bool, strings and
 * custom types, Decimal reading, printing and arithmetic, and enum helpers that rely on the type
 * registry. Parsing reaches a type through its TextConverter; TryParse reports the outcome as a
 * bool plus a value, limit or zero, while Parse returns a value or throws. Calls without a culture
 * argument depend on the current culture, so the tests that need another one set it through a
 * guard object. The enum tests have to register their types before using them.
 */
#include <cmath>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string_view>

#include "foundation/decimal.h"
#include "foundation/enum_extensions.h"
#include "foundation/string_parsing.h"
#include "platform/engine/random.h"
#include "platform/runtime/type_registry.h"
#include "support/culture_guard.h"

namespace parsing_test {

enum class Color { Red = 1, Green = 2, Blue = 4 };
enum class Nothing {};
enum class Aliased { First = 1, Same = 1, Last = 2 };

// A converter without limits: an out-of-range reading cannot saturate.
struct Meters {
    int value = 0;
};

}  // namespace parsing_test

// Forwards to the int converter, so 99999999999 overflows here just as it does for int. The
// specialization has to be declared before the first use that would instantiate the primary
// template for Meters.
template <>
struct Quorim::TextConverter<parsing_test::Meters> {
    static ConversionStatus Convert(std::string_view text, const rt::Culture& culture, parsing_test::Meters& out) {
        return TextConverter<int>::Convert(text, culture, out.value);
    }
};

namespace parsing_test {
namespace {

using Quorim::EnumUtils;
using Quorim::StringExtensions;

// Both tests that need the enums call this, since either may run alone, so repeating the
// registration must be harmless. Color is registered as 4, 1, 2; the ascending 1, 2, 4 expected
// later therefore cannot be plain registration order.
void RegisterEnums() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.ParsingTests");
    RT_ENUM(m, Color, "Quorim.ParsingTests.Color") RT_ENUM_VALUE(Blue) RT_ENUM_VALUE(Red) RT_ENUM_VALUE(Green) RT_END();
    RT_ENUM(m, Nothing, "Quorim.ParsingTests.Nothing") RT_END();
    RT_ENUM(m, Aliased, "Quorim.ParsingTests.Aliased")
        RT_ENUM_VALUE(First) RT_ENUM_VALUE(Same) RT_ENUM_VALUE(Last) RT_END();
}

// One row of a TryParse table. An empty optional stands for absent text, which is distinct from
// "". The value is compared on failing rows too, where it is the type's zero.
template <class T>
struct TryCase {
    std::optional<std::string_view> text;
    bool ok;
    T value;
};

template <class T>
void ExpectTryParse(std::initializer_list<TryCase<T>> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? std::string(*c.text) : std::string("<absent>"));
        T result{};
        EXPECT_EQ(StringExtensions::TryParse<T>(c.text, result), c.ok);
        EXPECT_EQ(result, c.value);
    }
}

// Overflow counts as success with the nearest limit: 2147483648 is one above the int32 maximum and
// reads as 2147483647. Malformed, empty and absent texts fail and leave zero.
TEST(StringExtensions, TryParseSaturatesOverflowToTheNearestLimit) {
    ExpectTryParse<std::int32_t>({
        {"42", true, 42},
        {" -17 ", true, -17},
        {"2147483648", true, std::numeric_limits<std::int32_t>::max()},
        {"-2147483649", true, std::numeric_limits<std::int32_t>::min()},
        {"12a", false, 0},
        {"", false, 0},
        {std::nullopt, false, 0},
    });
    // The lower limit of an unsigned type is 0, so a negative number saturates there instead of
    // wrapping to 255.
    ExpectTryParse<std::uint8_t>({{"300", true, 255}, {"255", true, 255}, {"-1", true, 0}});
    // The sign counts also after leading white space.
    ExpectTryParse<std::int8_t>({{"-129", true, -128}, {" -129", true, -128}, {"\t-129 ", true, -128}, {" 128", true, 127}});
    ExpectTryParse<std::uint32_t>({{"-1", true, 0u}, {"4294967296", true, 4294967295u}});
    ExpectTryParse<std::uint64_t>({{"-5", true, 0u}, {"18446744073709551616", true, UINT64_MAX}});
    ExpectTryParse<std::int16_t>({{"-40000", true, -32768}, {"1.5", false, 0}});
    // The negative limit is lowest(), because min() of a floating type is its smallest positive
    // normal value. "1,5" is refused here, yet the German culture test accepts it.
    ExpectTryParse<double>({
        {"1.5", true, 1.5},
        {"-2.5E-3", true, -0.0025},
        {"1e400", true, std::numeric_limits<double>::max()},
        {" -1e400", true, std::numeric_limits<double>::lowest()},
        {"1,5", false, 0},
    });
    // 1e39 fits a double but exceeds the float maximum of about 3.4e38, so the limit applied has
    // to be that of the target type.
    ExpectTryParse<float>({{"1e39", true, std::numeric_limits<float>::max()}, {"-1e39", true, std::numeric_limits<float>::lowest()}});
    ExpectTryParse<bool>({{"True", true, true}, {" false ", true, false}, {"yes", false, false}});
}

TEST(StringExtensions, TypesWithoutLimitsOrConverterReportFailure) {
    Meters m{5};
    EXPECT_TRUE(StringExtensions::TryParse<Meters>("12", m));
    EXPECT_EQ(m.value, 12);
    // m still holds 12 from the call above, so the 0 checked next shows that a failed call
    // overwrites the output instead of leaving it alone.
    EXPECT_FALSE(StringExtensions::TryParse<Meters>("99999999999", m));
    EXPECT_EQ(m.value, 0);
    struct NoConverter {
        int v = 7;
    };
    NoConverter n;
    EXPECT_FALSE(StringExtensions::TryParse<NoConverter>("1", n));
    // Without a converter Parse does not throw but returns a default-constructed object, whose
    // member initializer gives the 7.
    EXPECT_EQ(StringExtensions::Parse<NoConverter>("1").v, 7);
}

TEST(StringExtensions, ParseFailsOnBadTextAndGivesZeroForAbsentText) {
    EXPECT_EQ(StringExtensions::Parse<std::int32_t>(std::nullopt), 0);
    EXPECT_EQ(StringExtensions::Parse<std::int32_t>(" 77 "), 77);
    try {
        StringExtensions::Parse<std::int32_t>("12a");
        FAIL() << "expected a format error";
    } catch (const rt::FormatException& e) {
        EXPECT_STREQ(e.what(), "12a is not a valid value for Int32.");
    }
    // Parse never saturates in these cases: 3000000000 is above 2147483647 and throws, where
    // TryParse would report success with the limit.
    EXPECT_THROW(StringExtensions::Parse<std::int32_t>("3000000000"), rt::OverflowException);
    EXPECT_THROW(StringExtensions::Parse<std::uint8_t>("-1"), rt::OverflowException);
    EXPECT_EQ(StringExtensions::Parse<std::string>("as is"), "as is");
}

TEST(StringExtensions, NumbersFollowTheCurrentCulture) {
    // The calls below take no culture, so they must consult the current one, in which the comma is
    // the decimal separator.
    test_support::CultureGuard guard("de-DE");
    double d = 0;
    EXPECT_TRUE(StringExtensions::TryParse<double>("1,5", d));
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(StringExtensions::Parse<float>("-0,25"), -0.25f);
    EXPECT_THROW(StringExtensions::Parse<double>("1.5.5"), rt::FormatException);
}

TEST(Decimal, ReadsWritesAndSaturates) {
    using Quorim::Decimal;
    // The written text is compared only on Ok rows, so the other rows leave it empty.
    struct Case {
        const char* text;
        rt::ParseStatus status;
        const char* written;
    };
    // The largest magnitude is 2^96 - 1, with at most 28 fractional digits, and trailing zeros are
    // kept. Ties round to even: 1.5 and 2.5 units of the 28th digit both become 2. A rounded value
    // must still fit 96 bits, so 7.92281625142643375935439503355 loses two digits, not one. The
    // maximum plus .5 would round up past the limit and therefore overflows.
    const Case cases[] = {
        {"1.50", rt::ParseStatus::Ok, "1.50"},
        {" -0.001 ", rt::ParseStatus::Ok, "-0.001"},
        {"1,234.5", rt::ParseStatus::Ok, "1234.5"},
        {"79228162514264337593543950335", rt::ParseStatus::Ok, "79228162514264337593543950335"},
        {"79228162514264337593543950336", rt::ParseStatus::Overflow, ""},
        {"1e30", rt::ParseStatus::Format, ""},  // no exponent in the decimal styles
        {"0.00000000000000000000000000015", rt::ParseStatus::Ok, "0.0000000000000000000000000002"},
        {"0.00000000000000000000000000025", rt::ParseStatus::Ok, "0.0000000000000000000000000002"},
        {"7.9228162514264337593543950335", rt::ParseStatus::Ok, "7.9228162514264337593543950335"},
        {"7.92281625142643375935439503355", rt::ParseStatus::Ok, "7.922816251426433759354395034"},
        {"0.00", rt::ParseStatus::Ok, "0.00"},
        {"100", rt::ParseStatus::Ok, "100"},
        {"79228162514264337593543950335.5", rt::ParseStatus::Overflow, ""},
        {"abc", rt::ParseStatus::Format, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Decimal d;
        EXPECT_EQ(Decimal::Parse(c.text, d, rt::NumberStyles::Number, rt::Culture::Invariant()), c.status);
        if (c.status == rt::ParseStatus::Ok) {
            EXPECT_EQ(d.ToString(rt::Culture::Invariant()), c.written);
        }
    }
    // Comparison goes by numeric value and ignores the number of fractional digits: 15 equals
    // 15.000 although the two print differently.
    EXPECT_EQ(Decimal(15), StringExtensions::Parse<Decimal>("15.000"));
    EXPECT_LT(Decimal(-1), StringExtensions::Parse<Decimal>("-0.5"));
    Decimal d;
    EXPECT_TRUE(StringExtensions::TryParse<Decimal>("-1e3", d) == false);
    // TryParse saturates Decimal as it does the built-in numbers, to MinValue here and to the
    // maximum below, while an exponent is a format failure.
    EXPECT_TRUE(StringExtensions::TryParse<Decimal>(" -99999999999999999999999999999", d));
    EXPECT_EQ(d, Decimal::MinValue());
    EXPECT_TRUE(StringExtensions::TryParse<Decimal>("99999999999999999999999999999", d));
    EXPECT_EQ(d.ToString(rt::Culture::Invariant()), "79228162514264337593543950335");
    EXPECT_THROW(StringExtensions::Parse<Decimal>("1x"), rt::FormatException);
    // Declared this late because the texts above use the point as decimal separator. From here the
    // point groups digits and the comma starts the fraction; printing without a culture argument
    // follows the same setting but adds no grouping.
    test_support::CultureGuard guard("de-DE");
    EXPECT_EQ(StringExtensions::Parse<Decimal>("-1.234,50").ToString(), "-1234,50");
}

TEST(Decimal, AddsSubtractsAndConvertsToDouble) {
    using Quorim::Decimal;
    auto D = [](const char* text) { return StringExtensions::Parse<Decimal>(text); };
    auto Text = [](const Decimal& d) { return d.ToString(rt::Culture::Invariant()); };
    struct Case {
        const char* a;
        const char* b;
        const char* sum;  // "" when it is out of range
        const char* difference;
    };
    // A result takes the larger number of fractional digits, so 1.50 + 1.5 gives 3.00. When the
    // digits exceed 96 bits, fractional ones are rounded away: 8.9228162514264337593543950335 ends
    // in a tie after an odd 3 and becomes ...034. With no fraction left to drop, as in the maximum
    // plus 1, the addition throws.
    const Case cases[] = {
        {"1.5", "0.25", "1.75", "1.25"},
        {"0.1000000000000000000000000001", "0.25", "0.3500000000000000000000000001", "-0.1499999999999999999999999999"},
        {"79228162514264337593543950335", "1", "", "79228162514264337593543950334"},
        {"-79228162514264337593543950335", "-1", "", "-79228162514264337593543950334"},
        // Too many digits for 96 bits: fractional digits go first, half to even.
        {"7.9228162514264337593543950335", "1", "8.922816251426433759354395034", "6.9228162514264337593543950335"},
        {"1.50", "1.5", "3.00", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        if (*c.sum) {
            EXPECT_EQ(Text(D(c.a) + D(c.b)), c.sum);
        } else {
            EXPECT_THROW(D(c.a) + D(c.b), rt::OverflowException);
        }
        EXPECT_EQ(Text(D(c.a) - D(c.b)), c.difference);
    }
    // The double nearest to 0.1 is not exactly 0.1, so the conversion must round to a short
    // decimal instead of writing out the full binary value.
    EXPECT_EQ(Text(Decimal::FromDouble(0.1)), "0.1");
    EXPECT_EQ(Text(Decimal::FromDouble(-2.5e10)), "-25000000000");
    EXPECT_THROW(Decimal::FromDouble(1e30), rt::OverflowException);
    // NaN has no decimal counterpart and is reported with the same exception type as a number that
    // is too large.
    EXPECT_THROW(Decimal::FromDouble(std::nan("")), rt::OverflowException);
    EXPECT_EQ(D("-0.125").ToDouble(), -0.125);
    EXPECT_FLOAT_EQ(static_cast<float>(Decimal::MaxValue().ToDouble()), 7.9228163e28f);
}

TEST(EnumUtils, ValuesInAscendingOrderAndLoopElement) {
    RegisterEnums();
    const std::vector<Color> expected{Color::Red, Color::Green, Color::Blue};
    EXPECT_EQ(EnumUtils::GetValues<Color>(), expected);
    EXPECT_EQ(EnumUtils::GetEnumValues(Color::Blue), expected);
    EXPECT_EQ(EnumUtils::GetValuesAsList<Color>(), expected);
    // The index is reduced by a remainder that keeps its sign: 4 % 3 is 1 and gives Green, -3 % 3
    // is 0 and gives Red, but -1 % 3 stays -1 and throws below. An enum without values must throw
    // before any remainder by zero.
    const std::pair<int, Color> loops[] = {{0, Color::Red}, {4, Color::Green}, {5, Color::Blue}, {-3, Color::Red}};
    for (const auto& [index, value] : loops) EXPECT_EQ(EnumUtils::LoopElement<Color>(index), value) << index;
    EXPECT_THROW(EnumUtils::LoopElement<Color>(-1), std::out_of_range);
    EXPECT_THROW(EnumUtils::LoopElement<Nothing>(0), std::out_of_range);
    EXPECT_THROW(EnumUtils::RandomElement<Nothing>(), std::out_of_range);

    // The fixed seed makes the 64 draws repeatable, so the check that every value turns up cannot
    // fail by chance on some runs.
    engine::Random::InitState(1234);
    std::set<Color> drawn;
    for (int i = 0; i < 64; ++i) drawn.insert(EnumUtils::RandomElement<Color>());
    EXPECT_EQ(drawn, std::set<Color>(expected.begin(), expected.end()));
}

TEST(EnumUtils, HasFlag) {
    const struct {
        int me, flag;
        // All bits of flag must be set in me, not just one: 6 & 3 is 2, which differs from 3. A
        // zero flag is therefore contained in every value, even in 0.
        bool expected;
    } cases[] = {{6, 2, true}, {6, 3, false}, {0, 0, true}, {7, 0, true}, {-1, 0x40000000, true}, {1, -1, false}};
    for (const auto& c : cases) EXPECT_EQ(EnumUtils::HasFlag(c.me, c.flag), c.expected) << c.me << "," << c.flag;
}

TEST(StringToEnumCache, ExactCaseSensitiveLookup) {
    RegisterEnums();
    const Quorim::StringToEnumCache<Color> cache;
    Color c = Color::Blue;
    EXPECT_TRUE(cache.TryGet("Green", c));
    EXPECT_EQ(c, Color::Green);
    for (const char* miss : {"green", "GREEN", "", "Green "}) {
        // Reset before each lookup, so the check below proves that a miss writes the zero value,
        // which is none of the named colours, instead of keeping the old one.
        c = Color::Blue;
        EXPECT_FALSE(cache.TryGet(miss, c)) << miss;
        EXPECT_EQ(c, Color{});
    }
    // Two names sharing one value print the same name: the cache refuses them.
    EXPECT_THROW(Quorim::StringToEnumCache<Aliased>(), rt::ArgumentException);
}

}  // namespace
}  // namespace parsing_test
