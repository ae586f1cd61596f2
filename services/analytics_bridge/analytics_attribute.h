#pragma once
// One key and text value of an analytics event (a parameter or an attribute), and the rule by
// which a value joins an event's list. Thread-compatible (plain values).
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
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

// The rule by which a value joins a keyed parameter list, for any entry type: a new key is
// appended; a held key keeps a non-empty value in KEEP_EXISTING mode; otherwise an equal text
// changes nothing and a different one replaces the entry, moving it to the end. `textOf` gives a
// held entry's text, or null for an entry whose value is absent. True when the list changed.
template <class Entry, class KeyOf, class TextOf, class Make>
bool JoinParameter(std::vector<Entry>& list, const std::string& key, std::string text, MODE mode, KeyOf keyOf,
                   TextOf textOf, Make make) {
    const auto held = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return keyOf(e) == key; });
    if (held != list.end()) {
        const std::string* heldText = textOf(*held);
        const bool heldEmpty = !heldText || heldText->empty();
        if (!heldEmpty && mode == MODE::KEEP_EXISTING) return false;
        if (heldText && *heldText == text) return false;
        list.erase(held);
    }
    list.push_back(make(key, std::move(text)));
    return true;
}

struct ParametersListExtensions {
    // `value` is the value's invariant text; none adds nothing. A new key is appended. A held key
    // keeps a non-empty value in KEEP_EXISTING mode; otherwise an equal value changes nothing and a
    // different one replaces it, moving the entry to the end. True when the list changed.
    // `ignoreCollisions` has no effect.
    static bool AddParameter(AnalyticsAttributeList& list, const std::string& key, const std::optional<std::string>& value,
                             MODE mode, bool ignoreCollisions = false);
};

}  // namespace Quorim
