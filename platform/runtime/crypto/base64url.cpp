/*
 * Converts between bytes and URL-safe Base64 by swapping two characters and the padding around the
 * standard codec.
 */
#include "platform/runtime/crypto/base64url.h"

#include "platform/runtime/base64.h"

namespace rt {

std::string Base64UrlEncode(std::span<const std::uint8_t> bytes) {
    std::string text = Base64Encode(bytes);
    if (const auto pad = text.find('='); pad != std::string::npos) text.resize(pad);
    for (char& c : text) {
        if (c == '+') c = '-';
        else if (c == '/') c = '_';
    }
    return text;
}

std::string Base64UrlEncode(std::string_view bytes) {
    return Base64UrlEncode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool TryBase64UrlDecode(std::string_view text, std::vector<std::uint8_t>& out) {
    std::string standard;
    standard.reserve(text.size() + 3);
    for (char c : text) {
        if (c == '+' || c == '/') return false;  // the standard alphabet is not this form
        standard.push_back(c == '-' ? '+' : c == '_' ? '/' : c);
    }
    // Restores the padding the standard decoder is given: 6 characters get "==", 8 get none. Text
    // that already holds a "=" is passed on as it stands.
    if (standard.find('=') == std::string::npos) standard.append((4 - standard.size() % 4) % 4, '=');
    return TryBase64Decode(standard, out);
}

}  // namespace rt
