/*
 * Tests how numbers become text and how text becomes numbers under different cultures. The
 * formatting tables give one value with its invariant and its German text, so a separator taken
 * from the wrong culture shows at once. The parsing tables pair a text and its allowed styles with
 * a status, Ok, Format or Overflow, and the value left in the output. The last test joins both
 * halves by reading back what the formatter wrote. Calls without a culture argument use the
 * process-wide current one, which a guard swaps and restores.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/runtime/culture.h"
#include "platform/runtime/number_format.h"
#include "platform/runtime/number_parse.h"
#include "support/culture_guard.h"

namespace {

using rt::Culture;

// Get returns null for a name it does not know, so this relies on de-DE being known.
const Culture& De() { return *Culture::Get("de-DE"); }

struct DoubleCase {
    double value;
    // Significant digits, not decimals.
    int precision;
    const char* invariant;
    const char* comma;
};

TEST(NumberFormat, GeneralFormatInInvariantAndCommaCultures) {
    const double inf = std::numeric_limits<double>::infinity();
    // Exponent form is used once the decimal exponent reaches the precision or falls below -4.
    // With 7 digits 1234567 (exponent 6) stays plain and 12345678 (exponent 7) becomes
    // 1.234568E+07; 0.0001 stays plain and 0.00001 becomes 1E-05. Negative zero loses its sign,
    // and 0.1f widened to double still prints 0.1 because 7 digits hide the float's error.
    const DoubleCase cases[] = {
        {0.0, 15, "0", "0"},
        {-0.0, 15, "0", "0"},
        {5.0, 15, "5", "5"},
        {-1.5, 15, "-1.5", "-1,5"},
        {1.0 / 3.0, 15, "0.333333333333333", "0,333333333333333"},
        {1e15, 15, "1E+15", "1E+15"},
        {999999999999999.0, 15, "999999999999999", "999999999999999"},
        {9999999999999999.0, 15, "1E+16", "1E+16"},
        {123456789012345678.0, 15, "1.23456789012346E+17", "1,23456789012346E+17"},
        {0.0001, 15, "0.0001", "0,0001"},
        {0.00001, 15, "1E-05", "1E-05"},
        {-0.000012345, 15, "-1.2345E-05", "-1,2345E-05"},
        {1e-300, 15, "1E-300", "1E-300"},
        {0.1, 15, "0.1", "0,1"},
        {0.1 + 0.2, 15, "0.3", "0,3"},
        {0.1 + 0.2, 17, "0.30000000000000004", "0,30000000000000004"},
        {1e8, 7, "1E+08", "1E+08"},
        {1234567.0, 7, "1234567", "1234567"},
        {12345678.0, 7, "1.234568E+07", "1,234568E+07"},
        {static_cast<double>(0.1f), 7, "0.1", "0,1"},
        {static_cast<double>(3.4028235e38f), 7, "3.402823E+38", "3,402823E+38"},
        {std::nan(""), 15, "NaN", "NaN"},
        {inf, 15, "Infinity", "Infinity"},
        {-inf, 7, "-Infinity", "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invariant);
        EXPECT_EQ(rt::FormatDouble(c.value, c.precision, Culture::Invariant()), c.invariant);
        EXPECT_EQ(rt::FormatDouble(c.value, c.precision, De()), c.comma);
    }
}

struct FormatCase {
    double value;
    const char* format;
    // Null marks the row where only the length of the text is checked.
    const char* invariant;
    const char* comma;
};

TEST(NumberFormat, StandardFormatStrings) {
    // R writes the shortest digits that read back as the same double, while G99 shows the stored
    // binary value in full. N groups thousands and defaults to two decimals. A negative value that
    // rounds to zero drops its sign, so -0.001 under F2 is 0.00.
    const FormatCase cases[] = {
        {1234.5678, "", "1234.5678", "1234,5678"},
        {1234.5678, "G3", "1.23E+03", "1,23E+03"},
        {1234.5678, "F2", "1234.57", "1234,57"},
        {1234.5678, "F0", "1235", "1235"},
        {1234.5678, "N", "1,234.57", "1.234,57"},
        {-1234567.891, "N1", "-1,234,567.9", "-1.234.567,9"},
        {-0.001, "F2", "0.00", "0,00"},
        {0.1 + 0.2, "R", "0.30000000000000004", "0,30000000000000004"},
        {1.7976931348623157e308, "F99", nullptr, nullptr},
        {0.1, "G99", "0.1000000000000000055511151231257827021181583404541015625", "0,1000000000000000055511151231257827021181583404541015625"},
        {1e15, "R", "1E+15", "1E+15"},
        {123456789012345678.0, "R", "1.2345678901234568E+17", "1,2345678901234568E+17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        if (!c.invariant) {  // only checks that the longest texts fit
            // The largest double has 309 digits before the point; the separator and 99 decimals
            // bring the text to 409 characters.
            EXPECT_EQ(rt::FormatDouble(c.value, c.format, Culture::Invariant()).size(), 309u + 1 + 99);
            continue;
        }
        EXPECT_EQ(rt::FormatDouble(c.value, c.format, Culture::Invariant()), c.invariant);
        EXPECT_EQ(rt::FormatDouble(c.value, c.format, De()), c.comma);
    }
    // An unknown format letter and a precision that is not a number are both refused.
    EXPECT_THROW(rt::FormatDouble(1.0, "Q", Culture::Invariant()), std::invalid_argument);
    EXPECT_THROW(rt::FormatDouble(1.0, "Fx", Culture::Invariant()), std::invalid_argument);
}

TEST(NumberFormat, IntegersAndBooleans) {
    EXPECT_EQ(rt::ToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(rt::ToText(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(rt::ToText(std::int32_t{-42}), "-42");
    EXPECT_EQ(rt::ToText(-7LL), "-7");
    // An 8-bit value must print as a number, not as the character with that code.
    EXPECT_EQ(rt::ToText(std::uint8_t{200}), "200");
    EXPECT_EQ(rt::ToText(std::int16_t{-300}, De()), "-300");
    // D3 pads with zeros to at least three digits.
    EXPECT_EQ(rt::FormatInteger(7, "D3", Culture::Invariant()), "007");
    EXPECT_EQ(rt::FormatInteger(-1234567, "N0", De()), "-1.234.567");
    EXPECT_EQ(rt::FormatInteger(1234, "N", Culture::Invariant()), "1,234.00");
    EXPECT_EQ(rt::ToText(true), "True");
    EXPECT_EQ(rt::ToText(false), "False");
}

TEST(Culture, CurrentIsProcessWideAndDrivesDefaultText) {
    // Holds only while no earlier test in the process leaves another culture current.
    EXPECT_EQ(&Culture::Current(), &Culture::Invariant());
    EXPECT_EQ(Culture::Get("xx-XX"), nullptr);
    {
        test_support::CultureGuard guard("fr-FR");
        EXPECT_EQ(Culture::Current().name, "fr-FR");
        EXPECT_EQ(rt::ToText(1.5), "1,5");
        EXPECT_EQ(rt::ToText(0.1f), "0,1");
        // French groups digits with U+202F, a narrow no-break space, so the expected text is not
        // plain ASCII.
        EXPECT_EQ(rt::FormatInteger(1234567, "N0", Culture::Current()), "1\u202f234\u202f567");
        // A culture passed explicitly wins over the current one.
        EXPECT_EQ(rt::FormatDouble(1.5, 15, Culture::Invariant()), "1.5");
    }
    EXPECT_EQ(rt::ToText(1.5), "1.5");
}

using rt::NumberStyles;
using rt::ParseStatus;

struct IntParseCase {
    const char* text;
    NumberStyles styles;
    ParseStatus status;
    // What the output must hold afterwards; 0 in the rows that fail.
    std::int64_t value;
};

TEST(NumberParse, Int32StylesAndClassification) {
    const auto I = NumberStyles::Integer;
    const auto N = NumberStyles::Number;
    const auto E = NumberStyles::Integer | NumberStyles::AllowExponent;
    // Overflow means a well-formed number outside the range, and Format a text that is no integer
    // under the given styles. So 1e10 overflows 32 bits, while 1,234.50 is a Format error because
    // its fraction is not zero. Leading zeros do not count towards the range, and a zero mantissa
    // stays zero whatever its exponent.
    const IntParseCase cases[] = {
        {"42", I, ParseStatus::Ok, 42},
        {"  -17\t", I, ParseStatus::Ok, -17},
        {"+5", I, ParseStatus::Ok, 5},
        {"-0", I, ParseStatus::Ok, 0},
        {"2147483647", I, ParseStatus::Ok, 2147483647},
        {"-2147483648", I, ParseStatus::Ok, -2147483648LL},
        {"2147483648", I, ParseStatus::Overflow, 0},
        {"-2147483649", I, ParseStatus::Overflow, 0},
        {"000000000000000000000000012", I, ParseStatus::Ok, 12},
        {"99999999999999999999999", I, ParseStatus::Overflow, 0},
        {"12a", I, ParseStatus::Format, 0},
        {"", I, ParseStatus::Format, 0},
        {"-", I, ParseStatus::Format, 0},
        {"- 5", I, ParseStatus::Format, 0},
        {"5-", I, ParseStatus::Format, 0},
        {"5-", N, ParseStatus::Ok, -5},
        {" 5", NumberStyles::None, ParseStatus::Format, 0},
        {"1,234", I, ParseStatus::Format, 0},
        {"1,234.00", N, ParseStatus::Ok, 1234},
        {"1,234.50", N, ParseStatus::Format, 0},
        {",1", N, ParseStatus::Format, 0},
        {"1e3", I, ParseStatus::Format, 0},
        {"1e3", E, ParseStatus::Ok, 1000},
        {"1e10", E, ParseStatus::Overflow, 0},
        {"0e999999999999", E, ParseStatus::Ok, 0},
        {"1e", E, ParseStatus::Format, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::int32_t value = 0;
        EXPECT_EQ(rt::ParseNumber(c.text, value, c.styles, Culture::Invariant()), c.status);
        EXPECT_EQ(value, c.value);
    }
}

TEST(NumberParse, WidthsAndSignedness) {
    std::uint8_t u8 = 0;
    EXPECT_EQ(rt::ParseNumber("255", u8), ParseStatus::Ok);
    EXPECT_EQ(u8, 255);
    EXPECT_EQ(rt::ParseNumber("256", u8), ParseStatus::Overflow);
    std::int8_t i8 = 0;
    EXPECT_EQ(rt::ParseNumber(" -128", i8), ParseStatus::Ok);
    EXPECT_EQ(i8, -128);
    EXPECT_EQ(rt::ParseNumber("-129", i8), ParseStatus::Overflow);
    std::uint32_t u32 = 7;
    // -1 is a well-formed number below the unsigned range, hence Overflow rather than Format; -0
    // is simply zero and fits.
    EXPECT_EQ(rt::ParseNumber("-1", u32), ParseStatus::Overflow);
    EXPECT_EQ(rt::ParseNumber("-0", u32), ParseStatus::Ok);
    EXPECT_EQ(u32, 0u);
    std::int64_t i64 = 0;
    // The magnitude 2^63 fits only with a minus sign, so the range check has to take the sign into
    // account. The same digits without it overflow two lines below.
    EXPECT_EQ(rt::ParseNumber("-9223372036854775808", i64), ParseStatus::Ok);
    EXPECT_EQ(i64, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(rt::ParseNumber("9223372036854775808", i64), ParseStatus::Overflow);
    std::uint64_t u64 = 0;
    EXPECT_EQ(rt::ParseNumber("18446744073709551615", u64), ParseStatus::Ok);
    EXPECT_EQ(u64, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(rt::ParseNumber("18446744073709551616", u64), ParseStatus::Overflow);
}

struct FloatParseCase {
    const char* text;
    const Culture* culture;
    ParseStatus status;
    double value;
};

TEST(NumberParse, DoublesInInvariantAndCommaCultures) {
    const Culture* inv = &Culture::Invariant();
    const Culture* de = &De();
    // Overflow and underflow differ: 1e400 is reported as Overflow, while 1e-400 becomes 0 with
    // Ok. The positions of group separators are not checked, which is how 1,5 reads as 15 in the
    // invariant culture.
    const FloatParseCase cases[] = {
        {"1.5", inv, ParseStatus::Ok, 1.5},
        {"1,5", de, ParseStatus::Ok, 1.5},
        {"1,5", inv, ParseStatus::Ok, 15},  // the comma is the invariant group separator
        {"1.234,5", de, ParseStatus::Ok, 1234.5},
        {" -1.2345E-05 ", inv, ParseStatus::Ok, -1.2345e-05},
        {"-1,2345E-05", de, ParseStatus::Ok, -1.2345e-05},
        {"1E+15", inv, ParseStatus::Ok, 1e15},
        {"0.333333333333333", inv, ParseStatus::Ok, 0.333333333333333},
        {".5", inv, ParseStatus::Ok, 0.5},
        {"5.", inv, ParseStatus::Ok, 5.0},
        {"1e400", inv, ParseStatus::Overflow, 0},
        {"-1e400", inv, ParseStatus::Overflow, 0},
        {"1e-400", inv, ParseStatus::Ok, 0.0},
        {"1.7976931348623157E+308", inv, ParseStatus::Ok, std::numeric_limits<double>::max()},
        {"Infinity", inv, ParseStatus::Ok, std::numeric_limits<double>::infinity()},
        {"-Infinity", inv, ParseStatus::Ok, -std::numeric_limits<double>::infinity()},
        {"abc", inv, ParseStatus::Format, 0},
        {"1.2.3", inv, ParseStatus::Format, 0},
        {"", inv, ParseStatus::Format, 0},
        {".", inv, ParseStatus::Format, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = 0;
        EXPECT_EQ(rt::ParseNumber(c.text, value, NumberStyles::Float | NumberStyles::AllowThousands, *c.culture),
                  c.status);
        // Exact comparison: the parser must yield the very double the compiler made from the
        // literal.
        EXPECT_EQ(value, c.value);
    }
    // Kept out of the table because NaN never equals itself and the comparison there would fail.
    double nan = 0;
    EXPECT_EQ(rt::ParseNumber("NaN", nan), ParseStatus::Ok);
    EXPECT_TRUE(std::isnan(nan));
}

TEST(NumberParse, FloatRangeAndRoundTripOfFormattedText) {
    float f = 0;
    EXPECT_EQ(rt::ParseNumber("3.4028235E+38", f), ParseStatus::Ok);
    EXPECT_EQ(f, std::numeric_limits<float>::max());
    // 3.5E+38 is a fine double but above the float maximum, so the limit is that of the target
    // type.
    EXPECT_EQ(rt::ParseNumber("3.5E+38", f), ParseStatus::Overflow);
    // Text written by the formatter reads back in the same culture.
    for (const double v : {0.1, -1234.5678, 1e-7, 6.02214076e23}) {
        for (const Culture* c : {&Culture::Invariant(), &De(), Culture::Get("fr-FR")}) {
            double back = 0;
            // Float does not allow group separators, and none are needed since R writes none. The
            // shortest round-trip digits make exact equality possible below.
            EXPECT_EQ(rt::ParseNumber(rt::FormatDouble(v, "R", *c), back, NumberStyles::Float, *c), ParseStatus::Ok);
            EXPECT_EQ(back, v);
        }
    }
}

}  // namespace
