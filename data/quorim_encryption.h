#pragma once
// Pass-phrase text cipher: a text becomes self-contained Base64 text and back.
//
// Layout before Base64: 32-byte salt, 32-byte initialisation vector, then the UTF-8 text enciphered
// with Rijndael (256-bit block, 256-bit key) in CBC mode with PKCS#7 padding. The key is
// PBKDF2-HMAC-SHA1 of the pass phrase over the salt, 1000 iterations. Stored cipher texts depend on
// every one of these choices, so none of them may change.
//
// There is no message authentication: damage is detected only through the padding, so a wrong
// pass phrase or altered bytes fail with rt::CryptoError nearly always, but not always.
//
// Threading: Encrypt and Decrypt keep no state and may run on any thread; the pass phrase setting
// is guarded and may be changed from any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/crypto_error.h"

namespace Quorim::Encryption {

struct EncryptionVersion {
    static constexpr const char* Version = "2.0.1";
};

class QuorimEncryption {
public:
    static constexpr int KEY_SIZE = 256;  // bits of the derived key and of the cipher block
    static constexpr int DERIVATION_ITERATIONS = 1000;

    QuorimEncryption() = default;

    // The pass phrase both directions use. It has no built-in value: until the application sets
    // it, Encrypt and Decrypt throw rt::CryptoError rather than work under a known empty key.
    static std::string PASS_PHRASE();
    static void SetPassPhrase(std::string passPhrase);

    // Base64 cipher text of `plainText` (UTF-8) with a fresh random salt and vector.
    static std::string Encrypt(std::string_view plainText);
    // The text back. Throws std::invalid_argument when `cipherText` is not Base64, and
    // rt::CryptoError when it is too short, its length is not whole blocks, or the padding is
    // wrong (wrong pass phrase or damaged data). Ill-formed UTF-8 in the result becomes U+FFFD.
    static std::string Decrypt(std::string_view cipherText);

private:
    static std::vector<std::uint8_t> Generate256BitsOfRandomEntropy();
};

namespace detail {

// The deterministic core of Encrypt with a given salt and vector (32 bytes each), so tests can pin
// the format. Reusing a salt and vector pair leaks equal prefixes; production code calls Encrypt.
std::string EncryptWith(std::string_view plainText, std::string_view passPhrase,
                        std::span<const std::uint8_t> salt, std::span<const std::uint8_t> iv);
// Decrypt under an explicit pass phrase.
std::string DecryptWith(std::string_view cipherText, std::string_view passPhrase);

}  // namespace detail

}  // namespace Quorim::Encryption
