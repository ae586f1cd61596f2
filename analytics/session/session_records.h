#pragma once
// The session tracker's stored records: the versions the player has run, the lifetime activity
// (install date, play time, session count) and the install data. Stored by field name, wrapped in
// the store's {"value": ...} object.
//
// Threading: main thread only, like the tracker.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/date_time.h"
#include "platform/runtime/object.h"

namespace Quorim::Analytics {

struct FullVersion {
    std::string version;  // two to four dotted numbers
    std::int32_t buildNumber = 0;

    bool operator==(const FullVersion&) const = default;
    // Numeric, part by part; a missing part sorts below any present one, and a text that is not a
    // dotted version below every version that is.
    static bool VersionLess(const std::string& a, const std::string& b);
};

class PlayerActivity : public rt::Object {
public:
    static constexpr const char* KEY = "SessionTrackerService.PlayerActivity";

    std::vector<FullVersion> versionsHistory;  // legacy place of the history
    std::int64_t installDateTicks = 0;         // UTC file time
    float totalPlaytime = 0;
    std::int32_t nbSessions = 0;
};

class PlayerStaticData : public rt::Object {
public:
    static constexpr const char* KEY = "SessionTrackerService.PlayerStaticData";

    std::vector<FullVersion> versionHistory;  // oldest first, no two neighbours equal
    std::int64_t installDateTicks = 0;        // UTC file time
    std::int32_t installCount = 0;

    rt::DateTime InstallDateUtc() const;
    rt::DateTime InstallDate() const;  // local
    // Of the lowest entry in version order (the first of equal ones); empty / 0 without history.
    std::string InstallVersion() const;
    std::int32_t InstallBuildNumber() const;
    std::string LatestInstallVersion() const;
    std::int32_t LatestBuildNumber() const;

private:
    const FullVersion* Lowest() const;
};

}  // namespace Quorim::Analytics
