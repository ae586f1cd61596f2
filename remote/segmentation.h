#pragma once
// The segmentation file: the baselines (one configuration per audience, chosen by priority) and
// the A/B tests (weighted groups, a share of the eligible players, a launch date, a status), the
// player's segment as the filters see it, and the rules that pick a group or a baseline.
//
// Text comparisons are exact. A version text that is not two to four dotted numbers throws
// InvalidVersionText; the remote settings treat that like an unreadable file.
// Main thread only (the segment is kept per process).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quorim {

class DataCache;
class GeoLocationService;
class ADateService;
struct AbGroupPick;
class AbGroupPickHistory;
namespace DataCacheLocalNS {
class DataCacheLocal;
}

struct InvalidVersionText : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ModuleConfigTuple {
    std::string moduleId;
    std::string moduleConfigId;
    int moduleConfigRevision = 0;
};

struct Segment {
    static constexpr const char* WORLDWIDE_CODE = "WW";

    std::string environment;
    std::string platform;
    std::string appVersion;
    std::string countryCode;
    bool _isNewUser = true;

    // The segment of this process: built on the first call, the same object afterwards.
    static const Segment& GetCurrent(DataCacheLocalNS::DataCacheLocal* dataCacheLocal, GeoLocationService* geoLocation);
    // The debug tools' form: drops the kept segment unless allowCache, then the kept one or one
    // built without services (country "WW", a new player).
    static const Segment& GetCurrent(bool allowCache);
    static void ResetForTests();

    bool IsSame(const Segment* other) const { return other && other->appVersion == appVersion; }
    std::string ToString() const;
};

struct SegmentFilter {
    static constexpr const char* PROD_LABEL = "Prod";
    static constexpr const char* DEV_LABEL = "Dev";
    static constexpr const char* TEST_LABEL = "Test";

    std::vector<std::string> environments;
    std::vector<std::string> platforms;
    std::string minVersion;
    std::string maxVersion;
    std::vector<std::string> countries;
    bool isCountriesWhitelist = false;

    bool Matches(const Segment& segment) const;
    // "Prod", "Dev", "Test", or none when both prod and dev are listed.
    std::optional<std::string> GetEnvironmentType() const;
};

// Dotted versions of two to four numbers, a missing part below 0: -1, 0 or 1. Throws
// InvalidVersionText for anything else.
int CompareVersions(const std::string& a, const std::string& b);

struct Baseline {
    std::string baselineId;
    SegmentFilter segmentFilter;
    int priority = 0;
    std::vector<ModuleConfigTuple> configs;
    std::string url;
    std::string baselineTag;

    // The debug tools' display name ("iOS | Prod | From 1.0 to 2.0 | FR & DE", "All").
    std::string Name() const;
};

struct AbGroup {
    std::string groupId;
    std::string name;
    int weight = 0;
    std::vector<ModuleConfigTuple> configs;
    std::string url;
};

struct AbTest {
    std::string abTestId;
    std::string name;
    bool onlyNewUsers = false;
    SegmentFilter segmentFilter;
    int affectedPopulationRate = 0;
    std::vector<AbGroup> groups;
    std::string status;
    std::string launchDate;

    bool IsLive() const { return status.empty() || status == "live"; }
    // Unix milliseconds of the launch date; none without one or when it does not parse.
    std::optional<std::int64_t> LaunchDateMs() const;
};

class SegmentationFile {
public:
    std::vector<Baseline> baselines;
    std::vector<AbTest> abTests;
    // Whether the lists were present in the file (an absent list is "no list", not an empty one).
    bool hasBaselines = false;
    bool hasAbTests = false;

    // Reads the file by field name; rt::ArgumentException for text the reader rejects.
    static SegmentationFile Parse(const std::string& text);

    const Baseline* PickBaseline(const Segment& segment, std::vector<std::string>& issues) const;
    static const Baseline* PickBaseline(const std::vector<Baseline>* baselines, const Segment& segment,
                                        std::vector<std::string>& issues);
    std::optional<AbGroupPick> PickAbGroup(DataCache* dataCache, ADateService* dateService, AbGroupPickHistory& history,
                                           const Segment& segment, std::vector<std::string>& issues) const;
    bool IsAbStillValid(const std::optional<AbGroupPick>& pick, const Segment& segment,
                        std::vector<std::string>& issues) const;
    bool TryGetAbGroup(const std::string& testId, const std::string& groupId, const Segment& segment,
                       bool ignoreStatus, const AbTest** test, const AbGroup** group) const;
    bool TryGetBaseline(const std::string& baselineId, const Baseline** baseline) const;

    // The draws: an integer in [0, upperExclusive). Tests replace it with a scripted one.
    using Draw = std::function<int(int upperExclusive)>;
    static void SetDrawForTests(Draw draw);
    // Makes the draws replay (the executable's --seed).
    static void SeedRandom(unsigned seed);
    static int DrawInt(int upperExclusive);
};

}  // namespace Quorim
