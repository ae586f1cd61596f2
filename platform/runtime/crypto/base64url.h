#pragma once
// The unpadded URL-safe Base64 of RFC 4648 (section 5), as JSON Web Tokens carry their parts.
// Threading: pure functions.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Standard Base64 cut before the first "=", then "+" as "-" and "/" as "_".
std::string Base64UrlEncode(std::span<const std::uint8_t> bytes);
std::string Base64UrlEncode(std::string_view bytes);
// The bytes of an unpadded (or padded) URL-safe text; false for any other character.
bool TryBase64UrlDecode(std::string_view text, std::vector<std::uint8_t>& out);

}  // namespace rt
