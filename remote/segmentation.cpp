/*
 * Decides which A/B group or baseline a player gets from the segmentation file. Parse builds the
 * file, Segment::GetCurrent describes the player, and SegmentFilter::Matches is the test that both
 * pickers share. PickAbGroup also reads and extends the pick history, so that a test is decided
 * once per player, while IsAbStillValid checks an earlier pick against the current file. The
 * segment, the scripted draw and the random engine are kept per process. Pointers handed out for
 * baselines, tests and groups point into the file's own lists and last only as long as those do.
 */
#include "remote/segmentation.h"

#include <mutex>
#include <random>

#include "backend/geo_location/geo_location_service.h"
#include "data/local/data_cache_local.h"
#include "data/online/a_date_service.h"
#include "foundation/json/json.h"
#include "platform/engine/preferences.h"
#include "platform/runtime/date_time_offset.h"
#include "platform/runtime/json_utility.h"
#include "remote/ab_group_pick_history.h"
#include "remote/remote_settings_config.h"
#include "services/application_id/application_id_settings.h"
#include "services/application_id/dotted_version.h"
#include "services/logging/drav_log.h"

namespace Quorim {
namespace {

using Logging::DravLog;

std::optional<Segment>& KeptSegment() {
    static std::optional<Segment> kept;
    return kept;
}

// An empty list contains nothing, so a filter that names no environment or no platform matches
// nobody.
bool Contains(const std::vector<std::string>& list, const std::string& value) {
    for (const std::string& entry : list)
        if (entry == value) return true;
    return false;
}

// Throws instead of falling back to a default, so one bad version text ends the whole pick that
// was evaluating the filter.
DottedVersion ParseVersion(const std::string& text) {
    auto parsed = DottedVersion::TryParse(text);
    if (!parsed) throw InvalidVersionText("Invalid version text \"" + text + "\"");
    return *parsed;
}

SegmentationFile::Draw& DrawSlot() {
    static SegmentationFile::Draw draw;
    return draw;
}

// Without settings the version is empty, which does not parse: a filter that gets as far as a
// version bound then throws.
std::string AppVersion() {
    auto settings = ApplicationIdSettings::Instance();
    return settings ? settings->_version : std::string();
}

std::int64_t NowUtcMs(ADateService* dateService) {
    if (dateService) return dateService->TimestampMillisecondsUtc();
    return rt::DateTimeOffset::UtcNow().ToUnixTimeMilliseconds();
}

}  // namespace

// ---- Segment ----

const Segment& Segment::GetCurrent(DataCacheLocalNS::DataCacheLocal* dataCacheLocal, GeoLocationService* geoLocation) {
    auto& kept = KeptSegment();
    // Once a segment is kept, the arguments are ignored. The first caller therefore settles the
    // country and the new-player flag for the run, and a reference obtained here must not be used
    // after a reset.
    if (kept) return *kept;
    Segment segment;
    segment.countryCode = geoLocation ? geoLocation->GetGeoLocationData().geoplugin_countryCode : WORLDWIDE_CODE;
    segment.appVersion = AppVersion();
    segment.environment = RemoteSettingsEnvironment::GetCurrent();
    segment.platform = "android";
    // A player is new while no pick history is stored. The flag is read once, so a history stored
    // later in the run does not change it.
    segment._isNewUser = !dataCacheLocal || !dataCacheLocal->HasDataKey(AbGroupPickHistory::CACHE_KEY);
    kept = std::move(segment);
    return *kept;
}

const Segment& Segment::GetCurrent(bool allowCache) {
    if (!allowCache) KeptSegment().reset();
    // A segment built here without services is kept too, and later calls that do pass services get
    // it back.
    return GetCurrent(nullptr, nullptr);
}

void Segment::ResetForTests() { KeptSegment().reset(); }

std::string Segment::ToString() const {
    return "[Segment]\n\tEnvironment: " + environment + "\n\tPlatform: " + platform + "\n\tAppVersion: " + appVersion +
           "\n\tCountryCode: " + countryCode + "\n\tIsNewUser: " + (_isNewUser ? "True" : "False");
}

// ---- Filters ----

int CompareVersions(const std::string& a, const std::string& b) {
    // Both texts are parsed before anything is compared, so a bad one throws whatever the other
    // holds. Parts compare as numbers: "1.10" is above "1.9", and "1.2" is below "1.2.0" because
    // its third part is missing.
    const DottedVersion x = ParseVersion(a);
    const DottedVersion y = ParseVersion(b);
    const int left[] = {x.major, x.minor, x.build, x.revision};
    const int right[] = {y.major, y.minor, y.build, y.revision};
    for (int i = 0; i < 4; ++i)
        if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    return 0;
}

bool SegmentFilter::Matches(const Segment& segment) const {
    // The lists are checked first, so a bad version bound in a filter for another platform or
    // environment is never parsed.
    if (!Contains(environments, segment.environment) || !Contains(platforms, segment.platform)) return false;
    if (!minVersion.empty() && CompareVersions(minVersion, segment.appVersion) > 0) return false;
    // Both bounds are inclusive, but a short bound is not a wildcard: with maxVersion "1.2",
    // version "1.2.5" is out.
    if (!maxVersion.empty() && CompareVersions(maxVersion, segment.appVersion) < 0) return false;
    const bool listed = Contains(countries, segment.countryCode);
    // By default the countries are exclusions, so an empty list lets everyone in. As a whitelist,
    // an empty list lets nobody in.
    return isCountriesWhitelist ? listed : !listed;
}

std::optional<std::string> SegmentFilter::GetEnvironmentType() const {
    const bool prod = Contains(environments, "prod");
    const bool dev = Contains(environments, "dev");
    if (prod && dev) return std::nullopt;
    if (prod) return PROD_LABEL;
    if (dev) return DEV_LABEL;
    return TEST_LABEL;
}

std::string Baseline::Name() const {
    std::vector<std::string> parts;
    const SegmentFilter& f = segmentFilter;
    if (f.platforms.size() == 1) parts.push_back(f.platforms[0] == "ios" ? "iOS" : "Android");
    if (auto label = f.GetEnvironmentType()) {
        // A test baseline is known by its tag alone; the platform part collected above is
        // discarded.
        if (*label == SegmentFilter::TEST_LABEL) return baselineTag;
        if (!label->empty()) parts.push_back(*label);
    }
    if (!f.minVersion.empty() && !f.maxVersion.empty()) parts.push_back("From " + f.minVersion + " to " + f.maxVersion);
    else if (!f.minVersion.empty()) parts.push_back("After " + f.minVersion);
    else if (!f.maxVersion.empty()) parts.push_back("Before " + f.maxVersion);
    std::string countries;
    if (!f.isCountriesWhitelist && !f.countries.empty()) countries = "WW \\";
    if (!f.countries.empty()) {
        std::string list;
        if (f.countries.size() <= 3) {
            for (const std::string& country : f.countries) list += (list.empty() ? "" : " & ") + country;
        } else {
            list = std::to_string(f.countries.size()) + " Countries";
        }
        countries += (countries.empty() ? "" : " ") + list;
    }
    if (!countries.empty()) parts.push_back(countries);
    if (parts.empty()) return "All";
    std::string name;
    for (const std::string& part : parts) name += (name.empty() ? "" : " | ") + part;
    return name;
}

std::optional<std::int64_t> AbTest::LaunchDateMs() const {
    if (launchDate.empty()) return std::nullopt;
    auto parsed = rt::DateTimeOffset::Parse(launchDate);
    // PickAbGroup treats a missing result as no launch condition, so a date that does not parse
    // does not hold the test back.
    if (!parsed) return std::nullopt;
    return parsed->ToUnixTimeMilliseconds();
}

// ---- The file ----

SegmentationFile SegmentationFile::Parse(const std::string& text) {
    SegmentationFile file = rt::JsonUtility::FromJson<SegmentationFile>(text);
    // The reader leaves an absent list empty; the rules tell "no list" from an empty one.
    JSONNodePtr root;
    try {
        root = JSON::Parse(text);
    } catch (const JSONParseException&) {
        root = nullptr;
    }
    auto object = root ? root->AsObject() : nullptr;
    auto isList = [&](const char* name) {
        JSONNodePtr member = object ? object->Find(name) : nullptr;
        // A member that is null or not an array counts as absent, just like a missing one.
        return member && member->IsArray();
    };
    file.hasBaselines = isList("baselines");
    file.hasAbTests = isList("abTests");
    return file;
}

const Baseline* SegmentationFile::PickBaseline(const Segment& segment, std::vector<std::string>& issues) const {
    return PickBaseline(hasBaselines ? &baselines : nullptr, segment, issues);
}

const Baseline* SegmentationFile::PickBaseline(const std::vector<Baseline>* baselines, const Segment& segment,
                                               std::vector<std::string>& issues) {
    // A forced baseline is matched by id only, without its filter. If the id is unknown, the issue
    // is noted and the normal choice below goes on.
    if (engine::Preferences::HasKey(RemoteSettingsKeys::FORCED_BASELINE)) {
        issues.push_back("FORCING_BASELINE");
        if (!baselines) {
            DravLog::Error("Cannot find Forced Baseline because this game has no Baselines.");
            issues.push_back("FORCED_BASELINE_NOT_FOUND_NULL_BASELINES");
            return nullptr;
        }
        const std::string forced = engine::Preferences::GetString(RemoteSettingsKeys::FORCED_BASELINE);
        for (const Baseline& baseline : *baselines)
            if (baseline.baselineId == forced) return &baseline;
        issues.push_back("FORCED_BASELINE_NOT_FOUND");
    }
    if (!baselines) {
        DravLog::Error("This game has no baseline setup. That's not normal.");
        issues.push_back("BASELINE_NOT_FOUND_NULL_BASELINES");
        return nullptr;
    }
    const Baseline* candidate = nullptr;
    for (const Baseline& baseline : *baselines) {
        // Only a strictly lower priority is skipped, so among equals the last match wins: with
        // matching priorities 5, 3, 5 the third baseline is returned.
        if (candidate && baseline.priority < candidate->priority) continue;
        if (baseline.segmentFilter.Matches(segment)) candidate = &baseline;
    }
    return candidate;
}

std::optional<AbGroupPick> SegmentationFile::PickAbGroup(DataCache* dataCache, ADateService* dateService,
                                                         AbGroupPickHistory& history, const Segment& segment,
                                                         std::vector<std::string>& issues) const {
    // Both keys must be set. A forced group skips the status, launch date, new-player and history
    // checks, but the test's filter must still match; the pick is not added to the history.
    if (engine::Preferences::HasKey(RemoteSettingsKeys::FORCED_AB_TEST) &&
        engine::Preferences::HasKey(RemoteSettingsKeys::FORCED_AB_GROUP)) {
        issues.push_back("FORCING_AB_TEST");
        const std::string testId = engine::Preferences::GetString(RemoteSettingsKeys::FORCED_AB_TEST);
        const std::string groupId = engine::Preferences::GetString(RemoteSettingsKeys::FORCED_AB_GROUP);
        if (!hasAbTests) {
            DravLog::Error("Cannot find Forced Ab Group because this game has no Ab Tests.");
            issues.push_back("FORCED_AB_TEST_NOT_FOUND_NULL_AB_TESTS");
            return std::nullopt;
        }
        for (const AbTest& test : abTests) {
            if (test.abTestId != testId || !test.segmentFilter.Matches(segment)) continue;
            for (const AbGroup& group : test.groups)
                if (group.groupId == groupId) return AbGroupPick(testId, groupId, NowUtcMs(dateService));
        }
        issues.push_back("FORCED_AB_TEST_NOT_FOUND");
    }
    if (!hasAbTests) return std::nullopt;
    // One roll from 0 to 99 serves all tests, each eligible one taking the next slice as wide as
    // its rate. With rates 20 and 30, a roll of 35 drops to 15 at the first test and to -15 at the
    // second, which is entered; 50 or more enters neither.
    int roll = DrawInt(100);
    std::optional<AbGroupPick> picked;
    const std::int64_t now = NowUtcMs(dateService);
    for (const AbTest& test : abTests) {
        if (!test.IsLive() || !test.segmentFilter.Matches(segment)) continue;
        if (test.onlyNewUsers && !segment._isNewUser) continue;
        // A test already in the history takes no slice of the roll, whether or not it gave a group
        // then.
        if (history.Contains(test.abTestId)) continue;
        if (auto launch = test.LaunchDateMs(); launch && *launch > now) continue;
        roll -= test.affectedPopulationRate;
        if (!picked && roll < 0) {
            int sum = 0;
            for (const AbGroup& group : test.groups) sum += group.weight;
            // Weights 1 and 3 give a draw from 0 to 3: 0 falls to -1 at the first group, while 2
            // goes to 1 and then -2, so the second group is taken.
            int number = sum > 0 ? DrawInt(sum) : 0;
            for (const AbGroup& group : test.groups) {
                number -= group.weight;
                if (number < 0) {
                    picked = AbGroupPick(test.abTestId, group.groupId, now);
                    history.Add(*picked);
                    break;
                }
            }
        } else {
            // Records a refusal, also for eligible tests that follow the picked one, so the player
            // does not enter them at a later start.
            history.Add(AbGroupPick(test.abTestId, "", now));
        }
    }
    // Stored even when nothing was picked, since the refusals have to last as well.
    AbGroupPickHistory::Set(dataCache, history);
    return picked;
}

bool SegmentationFile::IsAbStillValid(const std::optional<AbGroupPick>& pick, const Segment& segment,
                                      std::vector<std::string>& issues) const {
    // Status, launch date and rate are not looked at, so a player stays in a test that is no
    // longer live while the file lists it and its filter matches.
    if (!pick || !hasAbTests) return false;
    bool found = false;
    for (const AbTest& test : abTests) {
        if (test.abTestId != pick->abTestId) continue;
        found = true;
        if (test.segmentFilter.Matches(segment)) return true;
    }
    if (!found) issues.push_back("PICKED_AB_TEST_NOT_FOUND");
    return false;
}

bool SegmentationFile::TryGetAbGroup(const std::string& testId, const std::string& groupId, const Segment& segment,
                                     bool ignoreStatus, const AbTest** test, const AbGroup** group) const {
    if (!hasAbTests) {
        DravLog::Error("Cannot find Ab Group because this game has no Ab Tests.");
        return false;
    }
    for (const AbTest& candidate : abTests) {
        if ((!ignoreStatus && !candidate.IsLive()) || candidate.abTestId != testId ||
            !candidate.segmentFilter.Matches(segment))
            continue;
        // Set before the group is searched, so *test can be filled even when the result is false.
        // Either output pointer may be null.
        if (test) *test = &candidate;
        for (const AbGroup& g : candidate.groups) {
            if (g.groupId != groupId) continue;
            if (group) *group = &g;
            return true;
        }
    }
    return false;
}

bool SegmentationFile::TryGetBaseline(const std::string& baselineId, const Baseline** baseline) const {
    if (!hasBaselines) {
        DravLog::Error("Cannot find this baseline because this game has no Baselines.");
        return false;
    }
    for (const Baseline& candidate : baselines) {
        if (candidate.baselineId != baselineId) continue;
        if (baseline) *baseline = &candidate;
        return true;
    }
    return false;
}

namespace {
std::mutex& EngineMutex() {
    static std::mutex mutex;
    return mutex;
}
std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
}  // namespace

void SegmentationFile::SetDrawForTests(Draw draw) { DrawSlot() = std::move(draw); }

void SegmentationFile::SeedRandom(unsigned seed) {
    // Has no effect on draws while a scripted one is installed. The same seed can give other
    // numbers under another standard library, as the distribution's algorithm is not standardized.
    std::lock_guard lock(EngineMutex());
    Engine().seed(seed);
}

int SegmentationFile::DrawInt(int upperExclusive) {
    // Keeps the range below valid, since its upper bound is inclusive, and uses up no random
    // number.
    if (upperExclusive <= 0) return 0;
    if (auto& draw = DrawSlot()) return draw(upperExclusive);
    std::lock_guard lock(EngineMutex());
    return std::uniform_int_distribution<int>(0, upperExclusive - 1)(Engine());
}

}  // namespace Quorim
