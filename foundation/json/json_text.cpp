#include "foundation/json/json_text.h"

#include <array>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/runtime/number_format.h"
#include "platform/runtime/number_parse.h"

namespace Quorim::JsonText {
namespace {

constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}


// The "%.15g" text from the shortest round-trip digits, which to_chars finds far faster than a
// fixed precision. Up to 15 shortest digits are the 15-digit rounding itself (any decimal of 15
// digits or fewer survives a double and back). With 16 or 17 they round to 15 the same way the
// exact value does, except when they end in a lone 5 at the 16th digit: there the exact value may
// fall on either side of the tie, and false sends the caller the exact way. Subnormal values hold
// fewer than 15 digits, so they go the exact way too.
char* WriteRoundedShortest(char* out, double value) {
    if (std::fabs(value) < std::numeric_limits<double>::min()) return nullptr;
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char* p = buf;
    const char* end = res.ptr;
    const bool negative = *p == '-';
    if (negative) ++p;
    // "d.ddde+XX" or "de+XX": the exponent mark is among the last five characters.
    const char* mark = end - 1;
    while (*mark != 'e') --mark;
    char digits[20];
    digits[0] = *p;
    int count = 1;
    if (mark - p > 1) {
        const auto more = static_cast<int>(mark - p - 2);
        std::memcpy(digits + 1, p + 2, static_cast<std::size_t>(more));
        count += more;
    }
    p = mark;
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    if (count > 15) {
        if (count == 16 && digits[15] == '5') return nullptr;
        const bool up = digits[15] >= '5';
        count = 15;
        if (up) {
            int i = 14;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits[0] = '1';
                count = 1;
                ++exponent;
            }
        }
    }
    while (count > 1 && digits[count - 1] == '0') --count;

    if (negative) *out++ = '-';
    const auto put = [&out](const char* from, int n) {
        std::memcpy(out, from, static_cast<std::size_t>(n));
        out += n;
    };
    const auto zeros = [&out](int n) {
        std::memset(out, '0', static_cast<std::size_t>(n));
        out += n;
    };
    if (exponent < -4 || exponent >= 15) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            put(digits + 1, count - 1);
        }
        *out++ = 'E';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) *out++ = '0';
        out = std::to_chars(out, out + 8, magnitude).ptr;
    } else if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        zeros(-exponent - 1);
        put(digits, count);
    } else {
        const int whole = exponent + 1;
        if (count <= whole) {
            put(digits, count);
            zeros(whole - count);
        } else {
            put(digits, whole);
            *out++ = '.';
            put(digits + whole, count - whole);
        }
    }
    return out;
}

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Eight digits, leading zeros included, as four pairs that do not wait on each other.
char* WriteEightDigits(char* out, std::uint32_t value) {
    const std::uint32_t high = value / 10000;
    const std::uint32_t low = value % 10000;
    std::memcpy(out, kPairs + 2 * (high / 100), 2);
    std::memcpy(out + 2, kPairs + 2 * (high % 100), 2);
    std::memcpy(out + 4, kPairs + 2 * (low / 100), 2);
    std::memcpy(out + 6, kPairs + 2 * (low % 100), 2);
    return out + 8;
}

// A whole number below 10^16: its last eight digits apart from the rest, which halves the chain of
// divisions a long number (a timestamp, an id) takes digit pair by digit pair.
char* WriteWhole(char* out, std::uint64_t value) {
    if (value < 100000000) return std::to_chars(out, out + 8, static_cast<std::uint32_t>(value)).ptr;
    out = std::to_chars(out, out + 8, static_cast<std::uint32_t>(value / 100000000)).ptr;
    return WriteEightDigits(out, static_cast<std::uint32_t>(value % 100000000));
}

}  // namespace

char* WriteNumber(char* out, double value) {
    // Integral values within 2^53 are exact in a double; writing them whole keeps ids and
    // timestamps intact. Negative zero is integral too and prints as "0", as the general format does.
    if (std::fabs(value) <= kExactIntegerLimit && std::trunc(value) == value) {
        auto whole = static_cast<std::int64_t>(value);
        if (whole < 0) {
            *out++ = '-';
            whole = -whole;
        }
        return WriteWhole(out, static_cast<std::uint64_t>(whole));
    }
    if (!std::isfinite(value)) {
        const std::string text = rt::FormatDouble(value, 15, rt::Culture::Invariant());
        const std::size_t n = std::min(text.size(), kNumberRoom);
        std::memcpy(out, text.data(), n);
        return out + n;
    }
    if (char* end = WriteRoundedShortest(out, value)) return end;
    // The invariant "G15" text is the C "%.15g" layout with an upper-case exponent mark; to_chars
    // gives that several times faster than the general formatter, and a test holds the two equal.
    char* const end = std::to_chars(out, out + kNumberRoom, value, std::chars_format::general, 15).ptr;
    for (char* p = out; p != end; ++p) {
        if (*p == 'e') *p = 'E';
    }
    return end;
}

void AppendNumber(std::string& out, double value) {
    char buf[kNumberRoom];
    out.append(buf, WriteNumber(buf, value));
}

std::string NumberText(double value) {
    std::string out;
    AppendNumber(out, value);
    return out;
}

namespace {
// The second character of each escaped character's two-character escape, 0 for those written as
// they are.
constexpr auto kEscapes = [] {
    std::array<char, 256> table{};
    table[static_cast<unsigned char>('"')] = '"';
    table[static_cast<unsigned char>('\\')] = '\\';
    table[static_cast<unsigned char>('\b')] = 'b';
    table[static_cast<unsigned char>('\t')] = 't';
    table[static_cast<unsigned char>('\n')] = 'n';
    table[static_cast<unsigned char>('\f')] = 'f';
    table[static_cast<unsigned char>('\r')] = 'r';
    return table;
}();

// The characters from `p` up to the first one that may need an escape ('"', '\\' or below 0x20;
// the table decides), or `end`. Sixteen at a time where the processor allows; loads stay inside
// [p, end).
const char* PlainRunEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i control = _mm_set1_epi8(0x1F);
    const auto candidates = [&](__m128i chunk) {
        const __m128i low = _mm_cmpeq_epi8(_mm_max_epu8(chunk, control), control);
        return _mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)), low));
    };
    const auto size = end - p;
    if (size >= 8 && size < 16) {
        // A short text (most names and many values) is checked whole as its first and last
        // eight characters, which may overlap.
        const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(end - 8));
        if (candidates(_mm_unpacklo_epi64(first, last)) == 0) return end;
    }
    while (end - p >= 16) {
        const int mask = candidates(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
    if (size >= 16 && p != end) {
        // The rest, under sixteen, as the end of the last sixteen characters.
        const auto rest = end - p;
        const int mask = candidates(_mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16))) >> (16 - rest);
        return mask == 0 ? end : p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (p != end && static_cast<unsigned char>(*p) >= 0x20 && *p != '"' && *p != '\\') ++p;
    return p;
}

// Whether any of the eight characters may need an escape: below 0x20, '"' or '\\' (the usual
// tests for a byte below a bound, exact for whether there is one).
bool MayNeedEscape(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto below = [](std::uint64_t x, std::uint64_t bound) { return (x - kOnes * bound) & ~x & kHighs; };
    return (below(word, 0x20) | below(word ^ (kOnes * '"'), 1) | below(word ^ (kOnes * '\\'), 1)) != 0;
}

}  // namespace

char* WriteEscaped(char* out, std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    // Most names and many values are short and need no escape: such a text is checked as two
    // words that may overlap and copied as they are, with no loop and no call.
    const std::size_t size = text.size();
    if (size >= 8 && size <= 16) {
        std::uint64_t first, last;
        std::memcpy(&first, p, 8);
        std::memcpy(&last, end - 8, 8);
        if (!MayNeedEscape(first) && !MayNeedEscape(last)) {
            std::memcpy(out, &first, 8);
            std::memcpy(out + size - 8, &last, 8);
            return out + size;
        }
    } else if (size >= 4 && size < 8) {
        std::uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, end - 4, 4);
        if (!MayNeedEscape(first | static_cast<std::uint64_t>(last) << 32)) {
            std::memcpy(out, &first, 4);
            std::memcpy(out + size - 4, &last, 4);
            return out + size;
        }
    }
    while (p != end) {
        const char* const run = PlainRunEnd(p, end);
        std::memcpy(out, p, static_cast<std::size_t>(run - p));
        out += run - p;
        if (run == end) break;
        const char letter = kEscapes[static_cast<unsigned char>(*run)];
        if (letter != 0) {
            *out++ = '\\';
            *out++ = letter;
        } else {
            *out++ = *run;
        }
        p = run + 1;
    }
    return out;
}

void AppendEscaped(std::string& out, std::string_view text) {
    char buf[128];
    if (text.size() <= sizeof buf / 2) {
        out.append(buf, WriteEscaped(buf, text));
        return;
    }
    const std::size_t at = out.size();
    out.resize(at + 2 * text.size());
    out.resize(static_cast<std::size_t>(WriteEscaped(out.data() + at, text) - out.data()));
}

bool TryParseDouble(std::string_view text, double& out) {
    // Fast path for the plain forms the writer produces: digits with an optional minus sign,
    // fraction and exponent, read exactly as the general reader would.
    if (!text.empty() && (IsDigit(text.front()) || (text.size() > 1 && text.front() == '-' && IsDigit(text[1])))) {
        // Integers of up to 15 digits (most numbers: ids, counts, timestamps) are exact in a
        // double, so summing their digits gives what the general reader would.
        const bool negative = text.front() == '-';
        const std::size_t digits = text.size() - (negative ? 1 : 0);
        if (digits <= 15) {
            std::int64_t whole = 0;
            std::size_t i = negative ? 1 : 0;
            while (i < text.size() && IsDigit(text[i])) whole = whole * 10 + (text[i++] - '0');
            if (i == text.size()) {
                out = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
                return true;
            }
        }
        double value = 0;
        auto res = std::from_chars(text.data(), text.data() + text.size(), value);
        if (res.ec == std::errc() && res.ptr == text.data() + text.size()) {
            out = value;
            return true;
        }
    }
    return rt::ParseNumber(text, out, rt::NumberStyles::Float, rt::Culture::Invariant()) == rt::ParseStatus::Ok;
}

bool TryParseLong(std::string_view text, std::int64_t& out) {
    return rt::ParseNumber(text, out, rt::NumberStyles::Integer, rt::Culture::Invariant()) == rt::ParseStatus::Ok;
}

bool TryParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) {
        out = true;
        return true;
    }
    if (EqualsIgnoreCase(text, "false")) {
        out = false;
        return true;
    }
    return false;
}

std::int64_t TruncateToLong(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace Quorim::JsonText
