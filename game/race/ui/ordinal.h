#pragma once
// English ordinal suffix of a race place, used by the rank texts, the runners' labels and the end panel.
#include <string>

namespace Quorim {

// "ST" for 1, 21, 31...; "ND" for 2, 22...; "RD" for 3, 23...; "TH" otherwise, and for 11, 12 and 13
// (also 111, 112, 113...). Negative places take the suffix of their magnitude.
inline std::string OrdinalSuffix(int place) {
    long long p = place < 0 ? -static_cast<long long>(place) : place;
    const long long lastDigit = p % 10;
    const long long lastTwo = p % 100;
    if (lastDigit == 1 && lastTwo != 11) return "ST";
    if (lastDigit == 2 && lastTwo != 12) return "ND";
    if (lastDigit == 3 && lastTwo != 13) return "RD";
    return "TH";
}

}  // namespace Quorim
