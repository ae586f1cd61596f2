#pragma once
// The operations on a record's parameter list. Keys compare as ordinal texts.
//
// Threading: stateless; the caller owns the list.
#include <string>

#include "analytics/center/analytics_attribute.h"
#include "platform/runtime/value.h"

namespace Quorim::Analytics {

class ParametersListExtensions {
public:
    // A null value adds nothing (false). Otherwise the value becomes its invariant-culture text;
    // a key not yet present is appended (true). A present key keeps a non-empty value under
    // KEEP_EXISTING (false); otherwise an equal text changes nothing (false) and a different one
    // replaces the entry, which moves to the end (true). `ignoreCollisions` has no effect.
    static bool AddParameter(AnalyticsParameters& list, const std::string& key, const rt::Value& value, MODE mode,
                             bool ignoreCollisions = false);
    // Removes every null-valued entry; empty texts stay.
    static void RemoveNullValues(AnalyticsParameters& list);
    static bool ContainsParameter(const AnalyticsParameters& list, const std::string& key);
    // The value text of the first entry with that key; null when absent or null-valued.
    static const std::string* FindValue(const AnalyticsParameters& list, const std::string& key);
};

}  // namespace Quorim::Analytics
