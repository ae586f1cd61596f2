/*
 * Wraps one-shot OpenSSL calls for random bytes, key derivation, digests and keyed digests, and
 * turns bytes into hex text. Each wrapper checks its sizes, passes empty input as a valid pointer
 * with length 0, and sends a failed library call through Fail, which throws with OpenSSL's queued
 * error text. No state is kept between calls here apart from OpenSSL's own error queue.
 */
#include "platform/runtime/crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <climits>
#include <string>

namespace rt {

void ThrowCryptoFailure(const char* what) {
    std::string text = std::string(what) + " failed";
    // A code of 0 means nothing was queued; the message then ends after "failed".
    if (const unsigned long code = ERR_get_error(); code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text += ": ";
        text += buffer;
    }
    ERR_clear_error();
    throw CryptoError(text);
}

namespace {

[[noreturn]] void Fail(const char* what) { ThrowCryptoFailure(what); }

// The OpenSSL parameters fed from here are int; a plain cast of a size above INT_MAX could turn
// negative, so such input is refused first.
int CheckedLength(std::size_t size, const char* what) {
    if (size > static_cast<std::size_t>(INT_MAX)) throw CryptoError(std::string(what) + ": input too large");
    return static_cast<int>(size);
}

// OpenSSL takes no null pointer for an empty buffer in some entry points.
const unsigned char* Data(std::span<const std::uint8_t> bytes) {
    static const unsigned char kEmpty = 0;
    return bytes.empty() ? &kEmpty : bytes.data();
}

}  // namespace

void FillRandom(std::span<std::uint8_t> out) {
    if (out.empty()) return;
    // Any result but 1 throws, so a buffer that was not properly filled is not handed back as
    // random.
    if (RAND_bytes(out.data(), CheckedLength(out.size(), "random bytes")) != 1) Fail("random bytes");
}

std::vector<std::uint8_t> RandomBytes(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    FillRandom(out);
    return out;
}

std::vector<std::uint8_t> Pbkdf2HmacSha1(std::span<const std::uint8_t> password,
                                         std::span<const std::uint8_t> salt, int iterations,
                                         std::size_t length) {
    if (iterations < 1) throw CryptoError("PBKDF2: iteration count must be at least 1");
    std::vector<std::uint8_t> out(length);
    // Zero length gives an empty key without calling OpenSSL, but a bad iteration count has
    // already been rejected by then.
    if (length == 0) return out;
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(Data(password)),
                          CheckedLength(password.size(), "PBKDF2"), Data(salt),
                          CheckedLength(salt.size(), "PBKDF2"), iterations, EVP_sha1(),
                          CheckedLength(length, "PBKDF2"), out.data()) != 1) {
        Fail("PBKDF2");
    }
    return out;
}

Sha256Digest Sha256(std::span<const std::uint8_t> data) {
    Sha256Digest out{};
    unsigned int written = 0;
    // Success also requires that exactly the 32 bytes of the array were written.
    if (EVP_Digest(Data(data), data.size(), out.data(), &written, EVP_sha256(), nullptr) != 1 ||
        written != out.size()) {
        Fail("SHA-256");
    }
    return out;
}

Sha256Digest HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
    Sha256Digest out{};
    unsigned int written = 0;
    if (HMAC(EVP_sha256(), Data(key), CheckedLength(key.size(), "HMAC-SHA256"), Data(data), data.size(),
             out.data(), &written) == nullptr ||
        written != out.size()) {
        Fail("HMAC-SHA256");
    }
    return out;
}

std::string HexLower(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        // High half first: 0xAF gives "af".
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

}  // namespace rt
