#pragma once
// How many records each bridge has handed to its SDK, by kind: plain events, ad revenues and
// conversions (the crash reporter's non-fatal reports count as its events). Counted when the SDK
// call is made, so an SDK that never starts shows nothing.
//
// Thread-safe.
#include <cstddef>
#include <string>
#include <vector>

namespace Quorim::Analytics {

class SdkTally {
public:
    enum class Kind { Event, Revenue, Conversion };
    struct Line {
        std::string sdk;
        std::size_t events = 0;
        std::size_t revenues = 0;
        std::size_t conversions = 0;
    };

    static void Count(const std::string& sdk, Kind kind);
    // One line per SDK in `order` (zeros for one that received nothing).
    static std::vector<Line> Lines(const std::vector<std::string>& order);
    // "sdk: <name> events <n> revenues <n> conversions <n>"
    static std::string Text(const Line& line);
    static void ResetForTests();
};

}  // namespace Quorim::Analytics
