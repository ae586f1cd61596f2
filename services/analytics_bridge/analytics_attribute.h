#pragma once
// One key and text value of an analytics event (a parameter or an attribute), and the rule by
// which a value joins an event's list. Thread-compatible (plain values).
#include <optional>
#include <string>
#include <vector>

namespace Quorim {

struct AnalyticsAttribute {
    std::string key;
    std::string value;

    bool operator==(const AnalyticsAttribute&) const = default;
};

using AnalyticsAttributeList = std::vector<AnalyticsAttribute>;

// What a value does to an entry already held under its key.
enum class MODE : int { KEEP_EXISTING = 0, KEEP_NEW = 1 };

struct ParametersListExtensions {
    // `value` is the value's invariant text; none adds nothing. A new key is appended. A held key
    // keeps a non-empty value in KEEP_EXISTING mode; otherwise an equal value changes nothing and a
    // different one replaces it, moving the entry to the end. True when the list changed.
    // `ignoreCollisions` has no effect.
    static bool AddParameter(AnalyticsAttributeList& list, const std::string& key, const std::optional<std::string>& value,
                             MODE mode, bool ignoreCollisions = false);
};

}  // namespace Quorim
