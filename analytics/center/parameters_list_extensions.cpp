/*
 * Edits and searches an ordered list of key and value texts, in which an entry may be null-valued.
 * Lookups scan from the front, so the first entry with a key decides.
 */
#include "analytics/center/parameters_list_extensions.h"

#include <algorithm>
#include <optional>

#include "foundation/number_formatting.h"

namespace Quorim::Analytics {

bool ParametersListExtensions::AddParameter(AnalyticsParameters& list, const std::string& key, const rt::Value& value,
                                            MODE mode, bool /*ignoreCollisions*/) {
    std::optional<std::string> text = ObjectExtension::ToStringInvariantCulture(value);
    if (!text) return false;
    // The lambdas give JoinParameter the key, the value and a way to build an entry; a null
    // pointer tells a null-valued entry from one with empty text.
    return JoinParameter(
        list, key, std::move(*text), mode, [](const AnalyticsAttribute& a) -> const std::string& { return a.Key; },
        [](const AnalyticsAttribute& a) { return a.IsNull ? nullptr : &a.Value; },
        [](const std::string& k, std::string v) { return AnalyticsAttribute{k, std::move(v), false}; });
}

void ParametersListExtensions::RemoveNullValues(AnalyticsParameters& list) {
    std::erase_if(list, [](const AnalyticsAttribute& a) { return a.IsNull; });
}

bool ParametersListExtensions::ContainsParameter(const AnalyticsParameters& list, const std::string& key) {
    return std::any_of(list.begin(), list.end(), [&](const AnalyticsAttribute& a) { return a.Key == key; });
}

// The pointer leads into the list and must not be used after the list changes. A null-valued entry
// gives null here, while ContainsParameter answers true for it.
const std::string* ParametersListExtensions::FindValue(const AnalyticsParameters& list, const std::string& key) {
    for (const auto& a : list)
        if (a.Key == key) return a.IsNull ? nullptr : &a.Value;
    return nullptr;
}

}  // namespace Quorim::Analytics
