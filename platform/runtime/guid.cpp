#include "platform/runtime/guid.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace rt {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Guid Guid::NewGuid() {
    std::array<std::uint8_t, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("The random number generator failed to produce a Guid.");
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        text = text.substr(1, 36);
    }
    const bool hyphens = text.size() == 36;
    if (!hyphens && text.size() != 32) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (text[pos++] != '-') return std::nullopt;
        }
        const int high = HexValue(text[pos++]);
        const int low = HexValue(text[pos++]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Guid(bytes);
}

std::string Guid::ToString(std::string_view format) const {
    static constexpr char kHex[] = "0123456789abcdef";
    const bool plain = format == "N" || format == "n";
    const bool braces = format == "B" || format == "b";
    const bool parens = format == "P" || format == "p";
    if (!plain && !braces && !parens && !format.empty() && format != "D" && format != "d") {
        throw std::invalid_argument("Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\" or \"b\".");
    }
    std::string out;
    if (braces) out += '{';
    if (parens) out += '(';
    for (std::size_t i = 0; i < 16; ++i) {
        if (!plain && (i == 4 || i == 6 || i == 8 || i == 10)) out += '-';
        out += kHex[bytes_[i] >> 4];
        out += kHex[bytes_[i] & 0x0F];
    }
    if (braces) out += '}';
    if (parens) out += ')';
    return out;
}

}  // namespace rt
