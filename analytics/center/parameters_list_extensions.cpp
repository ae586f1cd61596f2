#include "analytics/center/parameters_list_extensions.h"

#include <algorithm>
#include <optional>

#include "foundation/number_formatting.h"

namespace Quorim::Analytics {

bool ParametersListExtensions::AddParameter(AnalyticsParameters& list, const std::string& key, const rt::Value& value,
                                            MODE mode, bool /*ignoreCollisions*/) {
    std::optional<std::string> text = ObjectExtension::ToStringInvariantCulture(value);
    if (!text) return false;
    auto it = std::find_if(list.begin(), list.end(), [&](const AnalyticsAttribute& a) { return a.Key == key; });
    if (it != list.end()) {
        const bool heldEmpty = it->IsNull || it->Value.empty();
        if (!heldEmpty && mode == MODE::KEEP_EXISTING) return false;
        if (!it->IsNull && it->Value == *text) return false;
        list.erase(it);
    }
    list.push_back(AnalyticsAttribute{key, std::move(*text), false});
    return true;
}

void ParametersListExtensions::RemoveNullValues(AnalyticsParameters& list) {
    std::erase_if(list, [](const AnalyticsAttribute& a) { return a.IsNull; });
}

bool ParametersListExtensions::ContainsParameter(const AnalyticsParameters& list, const std::string& key) {
    return std::any_of(list.begin(), list.end(), [&](const AnalyticsAttribute& a) { return a.Key == key; });
}

const std::string* ParametersListExtensions::FindValue(const AnalyticsParameters& list, const std::string& key) {
    for (const auto& a : list)
        if (a.Key == key) return a.IsNull ? nullptr : &a.Value;
    return nullptr;
}

}  // namespace Quorim::Analytics
