/*
 * Parses dotted version text strictly and writes it back, with -1 marking numbers not given.
 */
#include "services/application_id/dotted_version.h"

#include <charconv>
#include <vector>

namespace Quorim {

std::optional<DottedVersion> DottedVersion::TryParse(std::string_view text) {
    std::vector<int> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first non-digit and still reports success, so the end check is
        // what refuses "2-beta". A number too large for int comes back as an error.
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) break;
        // After a trailing dot the next part is empty, so "1.2." is refused.
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    DottedVersion v{parts[0], parts[1]};
    // "1.14.0" has three parts: build becomes 0 and revision stays -1.
    if (parts.size() > 2) v.build = parts[2];
    if (parts.size() > 3) v.revision = parts[3];
    return v;
}

std::string DottedVersion::ToString() const {
    std::string text = std::to_string(major) + "." + std::to_string(minor);
    if (build >= 0) text += "." + std::to_string(build);
    if (build >= 0 && revision >= 0) text += "." + std::to_string(revision);
    return text;
}

}  // namespace Quorim
