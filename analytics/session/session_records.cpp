/*
 * Derives install and latest-version data from the stored history. Install values come from the
 * lowest version, latest values from the last entry, so after a downgrade from 2.0 to 1.5 both
 * read 1.5.
 */
#include "analytics/session/session_records.h"

#include <array>

#include "services/application_id/dotted_version.h"

namespace Quorim::Analytics {
namespace {

std::optional<std::array<int, 4>> Parts(const std::string& text) {
    auto v = DottedVersion::TryParse(text);
    if (!v) return std::nullopt;
    return std::array<int, 4>{v->major, v->minor, v->build, v->revision};
}

}  // namespace

bool FullVersion::VersionLess(const std::string& a, const std::string& b) {
    auto pa = Parts(a), pb = Parts(b);
    // An unparsable text sorts below a parsable one; two unparsable texts are equal, false both
    // ways, which keeps the ordering strict.
    if (!pa || !pb) return !pa && pb;
    // For example, 1.2 becomes {1, 2, -1, -1} and sorts below 1.2.0, which is {1, 2, 0, -1}.
    return *pa < *pb;  // -1 marks a missing part, below every present one
}

// The upper bound leaves room for the file-time epoch offset, so the conversion cannot pass
// DateTime's maximum.
rt::DateTime PlayerStaticData::InstallDateUtc() const {
    // A damaged stored value reads as the earliest date rather than failing every reader.
    if (installDateTicks < 0 || installDateTicks > rt::DateTime::MaxTicks - rt::DateTime::FileTimeEpochTicks)
        return rt::DateTime::SpecifyKind(rt::DateTime::MinValue(), rt::DateTimeKind::Utc);
    return rt::DateTime::FromFileTimeUtc(installDateTicks);
}

rt::DateTime PlayerStaticData::InstallDate() const { return InstallDateUtc().ToLocalTime(); }

const FullVersion* PlayerStaticData::Lowest() const {
    const FullVersion* lowest = nullptr;
    for (const auto& v : versionHistory)
        if (!lowest || FullVersion::VersionLess(v.version, lowest->version)) lowest = &v;
    return lowest;
}

std::string PlayerStaticData::InstallVersion() const {
    const FullVersion* lowest = Lowest();
    return lowest ? lowest->version : std::string();
}
std::int32_t PlayerStaticData::InstallBuildNumber() const {
    const FullVersion* lowest = Lowest();
    return lowest ? lowest->buildNumber : 0;
}
std::string PlayerStaticData::LatestInstallVersion() const {
    return versionHistory.empty() ? std::string() : versionHistory.back().version;
}
std::int32_t PlayerStaticData::LatestBuildNumber() const {
    return versionHistory.empty() ? 0 : versionHistory.back().buildNumber;
}

}  // namespace Quorim::Analytics
