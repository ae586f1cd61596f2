#pragma once
// Thin wrappers over OpenSSL 3: secure random bytes, PBKDF2, SHA-256 and HMAC-SHA256.
//
// Every failure throws rt::CryptoError carrying the library's own error text.
//
// Threading: pure functions; safe on any thread (OpenSSL 3 is thread-safe without set-up).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/crypto_error.h"

namespace rt {

using Sha256Digest = std::array<std::uint8_t, 32>;

// The bytes of a text, for the functions below.
inline std::span<const std::uint8_t> ByteView(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Fills `out` from the cryptographically secure generator.
void FillRandom(std::span<std::uint8_t> out);
std::vector<std::uint8_t> RandomBytes(std::size_t count);

// PBKDF2 (RFC 8018 / RFC 2898) with HMAC-SHA1; `iterations` >= 1.
std::vector<std::uint8_t> Pbkdf2HmacSha1(std::span<const std::uint8_t> password,
                                         std::span<const std::uint8_t> salt, int iterations,
                                         std::size_t length);

Sha256Digest Sha256(std::span<const std::uint8_t> data);
Sha256Digest HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data);

// Lower-case hexadecimal text of bytes.
std::string HexLower(std::span<const std::uint8_t> bytes);

}  // namespace rt
