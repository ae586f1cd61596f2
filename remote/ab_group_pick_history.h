#pragma once
// The A/B pick history (every test settled for the player, entered with a group or stayed out,
// cloud-saved so it follows the account) and the picked configuration (which baseline or group
// supplied the last start-up's document, read by every analytics event).
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "remote/segmentation.h"

namespace Quorim {

class DataCache;
namespace DataCacheLocalNS {
class DataCacheLocal;
}

struct AbGroupPick {
    std::string abTestId;
    std::string abGroupId;  // empty: the player stays out of the test
    bool isPassed = false;
    std::int64_t timestamp = 0;

    AbGroupPick() = default;
    AbGroupPick(std::string testId, std::string groupId, std::int64_t at)
        : abTestId(std::move(testId)), abGroupId(std::move(groupId)), timestamp(at) {}

    const std::string& AbTestId() const { return abTestId; }
    const std::string& AbGroupId() const { return abGroupId; }
    bool IsPassed() const { return isPassed; }
    std::int64_t Timestamp() const { return timestamp; }
    void SetAsPassed() { isPassed = true; }
};

class AbGroupPickHistory {
public:
    static constexpr const char* CACHE_KEY = "RemoteSettingsAbGroupPickHistory";

    std::vector<AbGroupPick> abGroupPicks;

    static AbGroupPickHistory Get(DataCache* dataCache);
    static void Set(DataCache* dataCache, const AbGroupPickHistory& history);

    void Add(AbGroupPick pick) { abGroupPicks.push_back(std::move(pick)); }
    bool Contains(const std::string& testId) const;
    // The newest entry with a group that is not past.
    std::optional<AbGroupPick> GetPickedAbGroup();
    // The newest entry with a group, past or not.
    std::optional<AbGroupPick> GetLastAbGroup();
    void CleanByMarkingAsPast(DataCache* dataCache, const std::optional<AbGroupPick>& pick);
    static void CleanByMarkingAsPastStatic(DataCache* dataCache, const std::optional<AbGroupPick>& pick);

private:
    void SortNewestFirst();
};

enum class CONFIG_TYPE : int { NONE = 0, BASELINE = 1, AB_TEST = 2 };
const char* ConfigTypeName(CONFIG_TYPE type);

struct PickedConfig {
    static constexpr const char* PICKED_CONFIG_CACHE_KEY = "RemoteSettingsPickedConfig";

    CONFIG_TYPE configType = CONFIG_TYPE::NONE;
    std::string baselineId;
    std::string abTestId;
    std::string abGroupId;
    std::string localCacheKey;
    std::string remoteUrl;
    std::string etag;
    std::vector<ModuleConfigTuple> moduleConfigTuples;

    std::string ConfigTypeString() const { return ConfigTypeName(configType); }
    std::string ConfigId() const {
        return configType == CONFIG_TYPE::BASELINE ? baselineId : abTestId + "/" + abGroupId;
    }

    // The in-memory copy, else the stored record (kept in memory); none when nothing is stored.
    static std::optional<PickedConfig> Get(DataCacheLocalNS::DataCacheLocal* dataCacheLocal);
    static void Set(DataCacheLocalNS::DataCacheLocal* dataCacheLocal, const PickedConfig& config);
    // Forgets the in-memory copy, as a new process would.
    static void ResetForTests();
};

}  // namespace Quorim
