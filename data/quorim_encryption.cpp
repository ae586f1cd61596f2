#include "data/quorim_encryption.h"

#include <mutex>
#include <string>
#include <stdexcept>
#include <utility>

#include <openssl/crypto.h>

#include "platform/runtime/base64.h"
#include "platform/runtime/crypto.h"
#include "platform/runtime/rijndael.h"
#include "platform/runtime/utf.h"

namespace Quorim::Encryption {
namespace {

constexpr std::size_t kBytes = QuorimEncryption::KEY_SIZE / 8;  // salt, vector, key and block

// The pass phrase setting; a function-local static so it exists before any static initialiser uses it.
struct PassPhraseSetting {
    std::mutex mutex;
    std::string value;
};

PassPhraseSetting& Setting() {
    static PassPhraseSetting setting;
    return setting;
}

std::string RequiredPassPhrase() {
    std::string passPhrase = QuorimEncryption::PASS_PHRASE();
    if (passPhrase.empty()) throw rt::CryptoError("QuorimEncryption: the pass phrase is not set");
    return passPhrase;
}

// The key schedule built from PBKDF2; the raw key bytes are wiped as soon as it is expanded.
rt::Rijndael MakeCipher(std::string_view passPhrase, std::span<const std::uint8_t> salt) {
    std::vector<std::uint8_t> key = rt::Pbkdf2HmacSha1(rt::ByteView(passPhrase), salt,
                                                       QuorimEncryption::DERIVATION_ITERATIONS, kBytes);
    rt::Rijndael cipher(key, kBytes);
    OPENSSL_cleanse(key.data(), key.size());
    return cipher;
}

// Mirrors decoding bytes as UTF-8: a well-formed text passes untouched, anything else is repaired
// code point by code point with U+FFFD.
std::string Utf8Text(const std::vector<std::uint8_t>& bytes) {
    std::string text(bytes.begin(), bytes.end());
    if (rt::IsValidUtf8(text)) return text;
    std::string repaired;
    for (std::size_t pos = 0; pos < text.size();) rt::AppendUtf8(repaired, rt::NextCodePoint(text, pos));
    return repaired;
}

}  // namespace

std::string QuorimEncryption::PASS_PHRASE() {
    PassPhraseSetting& setting = Setting();
    std::lock_guard lock(setting.mutex);
    return setting.value;
}

void QuorimEncryption::SetPassPhrase(std::string passPhrase) {
    PassPhraseSetting& setting = Setting();
    std::lock_guard lock(setting.mutex);
    setting.value = std::move(passPhrase);
}

std::vector<std::uint8_t> QuorimEncryption::Generate256BitsOfRandomEntropy() { return rt::RandomBytes(kBytes); }

std::string QuorimEncryption::Encrypt(std::string_view plainText) {
    const std::string passPhrase = RequiredPassPhrase();
    const std::vector<std::uint8_t> salt = Generate256BitsOfRandomEntropy();
    const std::vector<std::uint8_t> iv = Generate256BitsOfRandomEntropy();
    return detail::EncryptWith(plainText, passPhrase, salt, iv);
}

std::string QuorimEncryption::Decrypt(std::string_view cipherText) {
    return detail::DecryptWith(cipherText, RequiredPassPhrase());
}

namespace detail {

std::string EncryptWith(std::string_view plainText, std::string_view passPhrase,
                        std::span<const std::uint8_t> salt, std::span<const std::uint8_t> iv) {
    if (salt.size() != kBytes || iv.size() != kBytes) {
        throw rt::CryptoError("QuorimEncryption: salt and vector must be 32 bytes each");
    }
    const std::vector<std::uint8_t> encrypted =
        rt::CbcEncrypt(MakeCipher(passPhrase, salt), iv, rt::ByteView(plainText));
    std::vector<std::uint8_t> message;
    message.reserve(2 * kBytes + encrypted.size());
    message.insert(message.end(), salt.begin(), salt.end());
    message.insert(message.end(), iv.begin(), iv.end());
    message.insert(message.end(), encrypted.begin(), encrypted.end());
    return rt::Base64Encode(message);
}

std::string DecryptWith(std::string_view cipherText, std::string_view passPhrase) {
    std::vector<std::uint8_t> message;
    if (!rt::TryBase64Decode(cipherText, message)) {
        throw std::invalid_argument("QuorimEncryption: the cipher text is not valid Base64");
    }
    // Salt, vector and at least one block; anything shorter was never made by Encrypt.
    if (message.size() < 3 * kBytes) {
        throw rt::CryptoError("QuorimEncryption: the cipher text is too short (" + std::to_string(message.size()) +
                              " bytes, at least 96 expected)");
    }
    const std::span<const std::uint8_t> all(message);
    const std::span<const std::uint8_t> salt = all.subspan(0, kBytes);
    const std::span<const std::uint8_t> iv = all.subspan(kBytes, kBytes);
    // The whole encrypted part is deciphered at once, so the text can never come back cut short.
    std::vector<std::uint8_t> plain = rt::CbcDecrypt(MakeCipher(passPhrase, salt), iv, all.subspan(2 * kBytes));
    std::string text = Utf8Text(plain);
    OPENSSL_cleanse(plain.data(), plain.size());
    return text;
}

}  // namespace detail

}  // namespace Quorim::Encryption
