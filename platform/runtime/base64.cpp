/*
 * Converts between bytes and Base64 text by giving the bulk work to OpenSSL's EVP block functions
 * and doing the checks and length corrections around them. Decoding first copies the text without
 * white space, validates that copy, and only then lets OpenSSL convert it. The throwing decoder
 * wraps the one that returns false.
 */
#include "platform/runtime/base64.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace rt {
namespace {

// Also -1 for '=', so the caller has to deal with padding before it asks.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    // Every started group of three bytes takes four characters: 4 bytes give 4 * (6 / 3) = 8.
    // EVP_EncodeBlock also writes a NUL after them, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return out;
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool TryBase64Decode(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    std::string clean;
    clean.reserve(text.size());
    std::size_t padding = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
        } else if (padding > 0 || Sextet(c) < 0) {
            return false;  // data after padding, or outside the alphabet
        }
        clean += c;
    }
    if (clean.size() % 4 != 0 || padding > 2) return false;
    if (clean.empty()) return true;
    // The bits the padding leaves unused must be zero, so each text has exactly one decoding.
    const int last = Sextet(clean[clean.size() - 1 - padding]);
    // "QQ==" passes because Q is 16, whose low four bits are zero; "QR==" fails because R is 17.
    if ((padding == 1 && (last & 0x03) != 0) || (padding == 2 && (last & 0x0F) != 0)) return false;
    out.resize(clean.size() / 4 * 3);
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                        static_cast<int>(clean.size()));
    if (written < 0) {
        out.clear();
        return false;
    }
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" returns 3, and taking off 2 leaves the
    // one real byte.
    out.resize(static_cast<std::size_t>(written) - padding);
    return true;
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    if (!TryBase64Decode(text, out)) {
        throw std::invalid_argument(
            "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
            "characters, or an illegal character among the padding characters.");
    }
    return out;
}

}  // namespace rt
