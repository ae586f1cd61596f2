#pragma once
// One key/value text pair of an analytics record, and the ordered lists records keep them in.
//
// A list owns its entries by value: copying a list or a record copies its entries, so changing one
// list never changes another. A value may be absent (null) until normalisation removes it; the
// stored form cannot tell an absent value from an empty text, so a reloaded record has "".
//
// Threading: plain value types.
#include <cstdint>
#include <string>
#include <vector>

#include "services/analytics_bridge/analytics_attribute.h"

namespace Quorim::Analytics {

struct AnalyticsAttribute {
    std::string Key;
    std::string Value;
    bool IsNull = false;  // not stored

    bool operator==(const AnalyticsAttribute&) const = default;
};

using AnalyticsParameters = std::vector<AnalyticsAttribute>;

// How AddParameter treats a key already present (one rule for the hub and the services below it).
using MODE = ::Quorim::MODE;

// The keys the hub itself writes.
struct EventParametersKeys {
    static constexpr const char* OCCURENCE = "occurence";
    static constexpr const char* ID = "id";
    static constexpr const char* IS_QUORIMER = "is_quorimer";
    static constexpr const char* SYSTEM_SESSION_ID = "system_session_id";
    static constexpr const char* IS_FRESH_INSTALL = "is_fresh_install";
    static constexpr const char* IS_EARLY_EVENT = "is_early_event";
};

}  // namespace Quorim::Analytics
