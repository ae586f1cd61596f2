#pragma once
// Base64 (RFC 4648 alphabet with "=" padding) over OpenSSL.
//
// Decoding is strict: white space (space, tab, CR, LF) is skipped, but any other character outside
// the alphabet, a length that is not a multiple of four, padding anywhere but the end, more than
// two padding characters, or non-zero bits in the unused tail is an error.
//
// Threading: pure functions; safe on any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);

// False on malformed text; `out` then holds nothing.
bool TryBase64Decode(std::string_view text, std::vector<std::uint8_t>& out);
// Throws std::invalid_argument on malformed text.
std::vector<std::uint8_t> Base64Decode(std::string_view text);

}  // namespace rt
