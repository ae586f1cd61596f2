#pragma once
// A version made of two to four dotted numbers: major.minor[.build[.revision]]. Plain value.
#include <optional>
#include <string>
#include <string_view>

namespace Quorim {

struct DottedVersion {
    int major = 0;
    int minor = 0;
    int build = -1;     // -1: not given
    int revision = -1;  // -1: not given

    // Two to four non-negative decimal numbers separated by dots; none for anything else.
    static std::optional<DottedVersion> TryParse(std::string_view text);
    // The numbers that were given, dotted ("1.14", "1.14.0").
    std::string ToString() const;

    bool operator==(const DottedVersion&) const = default;
};

}  // namespace Quorim
