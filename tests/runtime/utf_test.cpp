/*
 * Checks conversion between UTF-8, UTF-16 and UTF-32, the handling of malformed input, and simple
 * case mapping. Valid text has to survive a round trip unchanged, while bad input is neither
 * dropped nor reported by an exception but turned into U+FFFD. The number of replacements matters
 * as much as their presence, so expected strings are compared in full.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/utf.h"

namespace {

TEST(Utf, RoundTripsValidText) {
    // The last sample is U+FFFD itself, which is valid text. Finding that character in a result
    // therefore does not prove that the input was malformed.
    const std::string samples[] = {"", "plain ascii", "caf\u00e9 \u00fcber", "\u0394\u03b5\u03bb\u03c4\u03b1",
                                   "\u041f\u0440\u0438\u0432\u0435\u0442", "\u20ac \U0001F600 \U0010FFFF", "\xEF\xBF\xBD"};
    for (const auto& s : samples) {
        EXPECT_TRUE(rt::IsValidUtf8(s)) << s;
        EXPECT_EQ(rt::Utf16ToUtf8(rt::Utf8ToUtf16(s)), s) << s;
    }
    // Above U+FFFF a code point becomes a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper
    // ten bits give 0xD800 + 0x3D = 0xD83D and whose lower ten give 0xDC00 + 0x200 = 0xDE00.
    EXPECT_EQ(rt::Utf8ToUtf16("\U0001F600"), std::u16string(u"\xD83D\xDE00"));
    EXPECT_EQ(rt::Utf8ToUtf32("a\u00e9\U0001F600"), std::u32string(U"a\u00e9\U0001F600"));
}

TEST(Utf, InvalidSequencesBecomeReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"a\x80z", "a" + fffd + "z"},                    // stray continuation byte
        {"\xC3", fffd},                                  // truncated at the end
        {"\xC3z", fffd + "z"},                           // truncated before ASCII
        {"\xC0\xAF", fffd + fffd},                       // overlong form
        {"\xE0\x80\xAF", fffd + fffd + fffd},            // overlong three-byte form
        {"\xED\xA0\x80", fffd + fffd + fffd},            // encoded surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd}, // above U+10FFFF
        {"\xE2\x82", fffd},                              // maximal prefix counts once
        {"\xF0\x9F\x98", fffd},
        {"\xFF\xFE", fffd + fffd},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(rt::IsValidUtf8(c.input));
        EXPECT_EQ(rt::Utf16ToUtf8(rt::Utf8ToUtf16(c.input)), c.expected);
    }
    // Unpaired surrogates in UTF-16.
    EXPECT_EQ(rt::Utf16ToUtf8(std::u16string(u"a\xD800z")), "a" + fffd + "z");
    // A low surrogate followed by a high one is no pair, so each is replaced on its own.
    EXPECT_EQ(rt::Utf16ToUtf8(std::u16string(u"\xDC00\xD83D")), fffd + fffd);
    std::string appended;
    rt::AppendUtf8(appended, 0xD800);
    rt::AppendUtf8(appended, 0x110000);
    EXPECT_EQ(appended, fffd + fffd);
}

TEST(Utf, CodePointIteration) {
    const std::string text = "A\u00e9\u20ac\U0001F600\x80";
    std::u32string seen;
    // The loop has no step of its own: NextCodePoint moves pos forward. It must do so for a
    // malformed byte too, or the loop would not end at the final \x80. The 1 + 2 + 3 + 4 + 1 bytes
    // give five code points.
    for (std::size_t pos = 0; pos < text.size();) seen += rt::NextCodePoint(text, pos);
    EXPECT_EQ(seen, std::u32string(U"A\u00e9\u20ac\U0001F600\uFFFD"));
}

TEST(Utf, SimpleCaseMapping) {
    struct Pair {
        char32_t upper;
        char32_t lower;
    };
    // The distance between the cases varies: 32 for A, 1 for 0x0100, and 0x0178 has its lower case
    // at the smaller value 0x00FF. No single offset covers the table.
    const Pair pairs[] = {
        {U'A', U'a'},         {U'Z', U'z'},         {0x00C0, 0x00E0}, {0x00DE, 0x00FE}, {0x0100, 0x0101},
        {0x0139, 0x013A},     {0x0178, 0x00FF},     {0x017D, 0x017E}, {0x01CD, 0x01CE}, {0x018F, 0x0259},
        {0x1E00, 0x1E01}, {0x1EA0, 0x1EA1},  {0x0391, 0x03B1}, {0x03A3, 0x03C3}, {0x03A9, 0x03C9},
        {0x0386, 0x03AC},     {0x038F, 0x03CE},     {0x0400, 0x0450}, {0x0410, 0x0430}, {0x042F, 0x044F},
        {0x0462, 0x0463},     {0x04C1, 0x04C2},     {0x04D0, 0x04D1},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(rt::ToLower(p.upper), p.lower) << std::hex << static_cast<std::uint32_t>(p.upper);
        EXPECT_EQ(rt::ToUpper(p.lower), p.upper) << std::hex << static_cast<std::uint32_t>(p.lower);
        EXPECT_EQ(rt::ToLower(p.lower), p.lower);
        EXPECT_EQ(rt::ToUpper(p.upper), p.upper);
    }
    // One-way and unmapped code points.
    EXPECT_EQ(rt::ToUpper(char32_t{0x00DF}), char32_t{0x00DF});  // sharp s has no single upper case
    EXPECT_EQ(rt::ToUpper(char32_t{0x00D7}), char32_t{0x00D7});  // multiplication sign
    EXPECT_EQ(rt::ToLower(char32_t{0x00D7}), char32_t{0x00D7});
    // Does not reverse: 0x03A3 goes back to 0x03C3, as the table above has it, not to 0x03C2.
    EXPECT_EQ(rt::ToUpper(char32_t{0x03C2}), char32_t{0x03A3});  // final sigma
    EXPECT_EQ(rt::ToUpper(char32_t{0x0131}), char32_t{U'I'});
    EXPECT_EQ(rt::ToLower(char32_t{0x0130}), char32_t{U'i'});
    // A title-case letter, which both mappings change: down to 0x01C6 and up to 0x01C4.
    EXPECT_EQ(rt::ToLower(char32_t{0x01C5}), char32_t{0x01C6});
    EXPECT_EQ(rt::ToUpper(char32_t{0x01C5}), char32_t{0x01C4});
    EXPECT_EQ(rt::ToLower(char32_t{0x4E2D}), char32_t{0x4E2D});

    EXPECT_EQ(rt::ToLower("Gr\u00dc\u00dfe \u0391\u0398\u0397\u039d\u0391 \u041c\u041e\u0421\u041a\u0412\u0410 \u0150"),
              "gr\u00fc\u00dfe \u03b1\u03b8\u03b7\u03bd\u03b1 \u043c\u043e\u0441\u043a\u0432\u0430 \u0151");
    EXPECT_EQ(rt::ToUpper("stra\u00dfe \u00e9t\u00e9 \u00ff"), "STRA\u00dfE \u00c9T\u00c9 \u0178");
    // Mapping a string also repairs it, so the output can be longer than the input: two bytes
    // become four here.
    EXPECT_EQ(rt::ToLower("A\x80"), "a\xEF\xBF\xBD");
}

}  // namespace
