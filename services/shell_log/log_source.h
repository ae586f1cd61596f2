#pragma once
// The fixed tags of the tagged log facade and its line kinds.
#include <string>

namespace Quorim {

enum class LogSource : int {
    ABTesting = 0,
    Ads = 1,
    Analytics = 2,
    ChestRoom = 3,
    CrossPromotion = 4,
    GDPR = 5,
    IAP = 6,
    Notifications = 7,
    PatternManager = 8,
    PopupsManager = 9,
    Sequence = 10,
    Shell = 11,
    Shop = 12,
    Web = 13,
};
inline constexpr int kLogSourceCount = 14;

enum class ShellLogType : int { Log = 0, Warning = 1, Error = 2 };

// The enumerator's name ("ChestRoom"); its tag text is that name in lower case.
const char* LogSourceName(LogSource source);
std::string LogSourceTag(LogSource source);

}  // namespace Quorim
