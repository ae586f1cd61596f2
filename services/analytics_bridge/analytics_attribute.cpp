/*
 * Binds the shared joining rule to plain key and text entries, dropping an absent value before the
 * rule sees it.
 */
#include "services/analytics_bridge/analytics_attribute.h"

namespace Quorim {

bool ParametersListExtensions::AddParameter(AnalyticsAttributeList& list, const std::string& key,
                                            const std::optional<std::string>& value, MODE mode, bool /*ignoreCollisions*/) {
    // An empty string is not none: it goes on and can be appended.
    if (!value) return false;
    return JoinParameter(
        list, key, *value, mode, [](const AnalyticsAttribute& a) -> const std::string& { return a.key; },
        [](const AnalyticsAttribute& a) { return &a.value; },
        [](const std::string& k, std::string v) { return AnalyticsAttribute{k, std::move(v)}; });
}

}  // namespace Quorim
