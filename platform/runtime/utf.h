#pragma once
// UTF-8 / UTF-16 conversion, code-point iteration and simple Unicode case mapping.
//
// Invalid input never fails: each maximal ill-formed subsequence of UTF-8 (and each unpaired
// surrogate of UTF-16) becomes U+FFFD. Casing is the one-to-one simple mapping (no context rules,
// no expansion: "ß" stays), covering ASCII, Latin-1, Latin Extended-A, the common Latin
// Extended-B and Latin Extended Additional letters, Greek and Cyrillic; other code points are
// returned unchanged.
//
// Threading: pure functions; safe on any thread.

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes the code point at `pos` and moves `pos` past it; at the end returns U+FFFD without
// moving. A malformed sequence yields U+FFFD and skips its maximal ill-formed prefix.
char32_t NextCodePoint(std::string_view utf8, std::size_t& pos);
// Appends the UTF-8 form of `cp`; surrogates and values above U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);
bool IsValidUtf8(std::string_view utf8);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::u32string Utf8ToUtf32(std::string_view utf8);

char32_t ToLower(char32_t cp);
char32_t ToUpper(char32_t cp);
// Whole-text casing of UTF-8; malformed sequences come out as U+FFFD.
std::string ToLower(std::string_view utf8);
std::string ToUpper(std::string_view utf8);

}  // namespace rt
