#include "services/analytics_bridge/analytics_attribute.h"

#include <algorithm>

namespace Quorim {

bool ParametersListExtensions::AddParameter(AnalyticsAttributeList& list, const std::string& key,
                                            const std::optional<std::string>& value, MODE mode, bool /*ignoreCollisions*/) {
    if (!value) return false;
    const auto held = std::find_if(list.begin(), list.end(), [&](const AnalyticsAttribute& a) { return a.key == key; });
    if (held == list.end()) {
        list.push_back({key, *value});
        return true;
    }
    if (mode == MODE::KEEP_EXISTING && !held->value.empty()) return false;
    if (held->value == *value) return false;
    list.erase(held);
    list.push_back({key, *value});
    return true;
}

}  // namespace Quorim
