#pragma once
// Guid: a 128-bit identifier. NewGuid() draws a random version-4 value from OpenSSL's CSPRNG.
//
// Threading: a plain value type; NewGuid() may be called from any thread.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Guid {
public:
    constexpr Guid() = default;
    explicit constexpr Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    static Guid NewGuid();  // throws std::runtime_error when the random source fails
    static constexpr Guid Empty() { return Guid(); }
    // Reads the "N", "D", "B" and "P" forms (hex digits in either case); empty when malformed.
    static std::optional<Guid> Parse(std::string_view text);

    // "N": 32 lower-case hex digits; "D" (default): 8-4-4-4-12 with hyphens; "B": {D}; "P": (D).
    // Throws std::invalid_argument for another format.
    std::string ToString(std::string_view format = "D") const;
    const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }

    constexpr auto operator<=>(const Guid&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};  // in text order
};

}  // namespace rt
