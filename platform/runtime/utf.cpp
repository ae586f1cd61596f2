/*
 * Decodes and encodes UTF-8, converts it to and from UTF-16 and to UTF-32, and maps case through
 * small tables. NextCodePoint is the shared decoder: the validator, the converters from UTF-8 and
 * the whole-text casing loop on it until `pos` reaches the end, relying on it to move at least one
 * byte while bytes remain. AppendUtf8 is the matching encoder and replaces what UTF-8 can't hold,
 * so its callers make no checks of their own. Both case directions share kCaseRanges, ToLower
 * adding the delta and ToUpper subtracting it, after a look in their own one-way table.
 */
#include "platform/runtime/utf.h"

#include <iterator>

namespace rt {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// A run of upper-case letters whose lower-case forms lie `delta` above; with step 2 only every
// other code point from `first` is upper case (alternating upper/lower pairs).
struct CaseRange {
    char32_t first;
    char32_t last;
    // May be negative: U+0178 with -121 gives U+00FF (376 - 121 = 255). The lookups cast it to
    // char32_t, where the sum wraps modulo 2^32 and still comes out right.
    int delta;
    // Used as a divisor in InRange, so it must not be 0.
    int step;
};

// The gaps matter: U+00D7 is left out between two ranges, so neither it nor U+00F7, 32 above it,
// changes case.
constexpr CaseRange kCaseRanges[] = {
    {0x0041, 0x005A, 32, 1},  {0x00C0, 0x00D6, 32, 1},  {0x00D8, 0x00DE, 32, 1},  {0x0100, 0x012E, 1, 2},
    {0x0132, 0x0136, 1, 2},   {0x0139, 0x0147, 1, 2},   {0x014A, 0x0176, 1, 2},   {0x0178, 0x0178, -121, 1},
    {0x0179, 0x017D, 1, 2},   {0x018E, 0x018E, 79, 1},  {0x018F, 0x018F, 202, 1}, {0x01C4, 0x01C4, 2, 1},
    {0x01C7, 0x01C7, 2, 1},   {0x01CA, 0x01CA, 2, 1},   {0x01CD, 0x01DB, 1, 2},   {0x01DE, 0x01EE, 1, 2},
    {0x01F1, 0x01F1, 2, 1},   {0x01F4, 0x01F4, 1, 1},   {0x01F8, 0x021E, 1, 2},   {0x0222, 0x0232, 1, 2},
    {0x0370, 0x0372, 1, 2},   {0x0376, 0x0376, 1, 1},   {0x0386, 0x0386, 38, 1},  {0x0388, 0x038A, 37, 1},
    {0x038C, 0x038C, 64, 1},  {0x038E, 0x038F, 63, 1},  {0x0391, 0x03A1, 32, 1},  {0x03A3, 0x03AB, 32, 1},
    {0x03D8, 0x03EE, 1, 2},   {0x0400, 0x040F, 80, 1},  {0x0410, 0x042F, 32, 1},  {0x0460, 0x0480, 1, 2},
    {0x048A, 0x04BE, 1, 2},   {0x04C0, 0x04C0, 15, 1},  {0x04C1, 0x04CD, 1, 2},   {0x04D0, 0x052E, 1, 2},
    {0x1E00, 0x1E94, 1, 2},   {0x1EA0, 0x1EFE, 1, 2},
};

// Mappings that only go one way (the reverse maps elsewhere or nowhere).
struct OneWay {
    char32_t from;
    char32_t to;
};
constexpr OneWay kLowerOnly[] = {{0x0130, 0x0069}, {0x01C5, 0x01C6}, {0x01C8, 0x01C9},
                                 {0x01CB, 0x01CC}, {0x01F2, 0x01F3}, {0x1E9E, 0x00DF}};
constexpr OneWay kUpperOnly[] = {{0x00B5, 0x039C}, {0x0131, 0x0049}, {0x017F, 0x0053}, {0x01C5, 0x01C4},
                                 {0x01C8, 0x01C7}, {0x01CB, 0x01CA}, {0x01F2, 0x01F1}, {0x03C2, 0x03A3}};

// `upper` may be a value that wrapped below zero in ToUpper; the bounds are tested first and
// reject it. With first 0x0100 and step 2, 0x0102 passes and 0x0101 fails.
bool InRange(const CaseRange& r, char32_t upper) {
    return upper >= r.first && upper <= r.last && (upper - r.first) % static_cast<char32_t>(r.step) == 0;
}

template <std::size_t N>
char32_t FindOneWay(const OneWay (&table)[N], char32_t cp) {
    for (const auto& m : table) {
        if (m.from == cp) return m.to;
    }
    // Zero means "not found", which works because no table entry maps to U+0000.
    return 0;
}

std::string MapText(std::string_view utf8, char32_t (*map)(char32_t)) {
    std::string out;
    // Only a starting size: U+0131 shrinks from two bytes to the one of "I", while a single bad
    // byte grows to the three of U+FFFD.
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) AppendUtf8(out, map(NextCodePoint(utf8, pos)));
    return out;
}

}  // namespace

char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
    if (pos >= s.size()) return kReplacementCharacter;
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int length;
    char32_t cp;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong forms of ASCII; F5 and up
    // would exceed U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;   // no overlong forms
        if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        ++pos;
        return kReplacementCharacter;
    }
    ++pos;
    for (int i = 1; i < length; ++i) {
        if (pos >= s.size()) return kReplacementCharacter;
        const auto b = static_cast<unsigned char>(s[pos]);
        // Only the second byte has a narrowed range. On a mismatch `pos` stays on the offending
        // byte, which the next call reads afresh: E2 82 41 gives U+FFFD, then "A".
        if (i == 1 ? (b < low || b > high) : !IsContinuation(b)) return kReplacementCharacter;
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
    }
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsValidUtf8(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        // Kept so that the bytes just consumed can tell a written U+FFFD from a decoding error, as
        // both return the same code point.
        const std::size_t start = pos;
        // U+FFFD is valid when it is really written as EF BF BD.
        if (NextCodePoint(utf8, pos) == kReplacementCharacter && utf8.substr(start, pos - start) != "\xEF\xBF\xBD") {
            return false;
        }
    }
    return true;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, pos);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction: the top ten bits give D83D, the low ten
            // DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            // The increment consumes the low surrogate as well, so the loop doesn't meet it again
            // as a lone one.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        }
        AppendUtf8(out, cp);  // a lone surrogate becomes U+FFFD here
    }
    return out;
}

std::u32string Utf8ToUtf32(std::string_view utf8) {
    std::u32string out;
    for (std::size_t pos = 0; pos < utf8.size();) out += NextCodePoint(utf8, pos);
    return out;
}

char32_t ToLower(char32_t cp) {
    if (const char32_t special = FindOneWay(kLowerOnly, cp)) return special;
    for (const auto& r : kCaseRanges) {
        if (InRange(r, cp)) return cp + static_cast<char32_t>(r.delta);
    }
    return cp;
}

char32_t ToUpper(char32_t cp) {
    if (const char32_t special = FindOneWay(kUpperOnly, cp)) return special;
    for (const auto& r : kCaseRanges) {
        // Undoes the delta first, then asks whether the result is an upper-case entry: 0x0101
        // gives 0x0100, a match, but 0x0102 gives 0x0101, which fails the step test.
        const char32_t upper = cp - static_cast<char32_t>(r.delta);
        if (InRange(r, upper)) return upper;
    }
    return cp;
}

std::string ToLower(std::string_view utf8) { return MapText(utf8, [](char32_t c) { return ToLower(c); }); }
std::string ToUpper(std::string_view utf8) { return MapText(utf8, [](char32_t c) { return ToUpper(c); }); }

}  // namespace rt
