/*
 * Keeps two records across sessions: the A/B pick history in the cloud cache and the picked
 * configuration in the local cache. The history works as a value: Get hands out a copy, changes
 * touch that copy alone, and Set writes it back whole. The configuration has one process-wide copy
 * in front of its store, so once that copy is filled, reads no longer go to the store.
 */
#include "remote/ab_group_pick_history.h"

#include <algorithm>

#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache.h"

namespace Quorim {
namespace {

std::optional<PickedConfig>& MemoryCopy() {
    static std::optional<PickedConfig> copy;
    return copy;
}

}  // namespace

AbGroupPickHistory AbGroupPickHistory::Get(DataCache* dataCache) {
    if (!dataCache || !dataCache->HasDataKey(CACHE_KEY)) return {};
    return dataCache->GetObject<AbGroupPickHistory>(CACHE_KEY, AbGroupPickHistory{}, true);
}

void AbGroupPickHistory::Set(DataCache* dataCache, const AbGroupPickHistory& history) {
    if (dataCache) dataCache->SetObject(CACHE_KEY, history, true, true, false);
}

bool AbGroupPickHistory::Contains(const std::string& testId) const {
    return std::any_of(abGroupPicks.begin(), abGroupPicks.end(),
                       [&](const AbGroupPick& pick) { return pick.abTestId == testId; });
}

void AbGroupPickHistory::SortNewestFirst() {
    // Picks with equal timestamps may end up in either order, since std::sort is not stable.
    std::sort(abGroupPicks.begin(), abGroupPicks.end(),
              [](const AbGroupPick& a, const AbGroupPick& b) { return a.timestamp > b.timestamp; });
}

std::optional<AbGroupPick> AbGroupPickHistory::GetPickedAbGroup() {
    SortNewestFirst();
    // With picks A (no group, 300), B (passed, 200) and C (not passed, 100) this answers C, while
    // GetLastAbGroup answers B.
    for (const AbGroupPick& pick : abGroupPicks)
        if (!pick.abGroupId.empty() && !pick.isPassed) return pick;
    return std::nullopt;
}

std::optional<AbGroupPick> AbGroupPickHistory::GetLastAbGroup() {
    SortNewestFirst();
    for (const AbGroupPick& pick : abGroupPicks)
        if (!pick.abGroupId.empty()) return pick;
    return std::nullopt;
}

void AbGroupPickHistory::CleanByMarkingAsPast(DataCache* dataCache, const std::optional<AbGroupPick>& pick) {
    if (!pick) return;
    SortNewestFirst();
    for (AbGroupPick& entry : abGroupPicks) {
        // Entries already past are skipped, so a repeated pair is marked one entry per call,
        // newest first. The store is written only when an entry changed.
        if (entry.abTestId == pick->abTestId && entry.abGroupId == pick->abGroupId && !entry.isPassed) {
            entry.SetAsPassed();
            Set(dataCache, *this);
            return;
        }
    }
}

void AbGroupPickHistory::CleanByMarkingAsPastStatic(DataCache* dataCache, const std::optional<AbGroupPick>& pick) {
    AbGroupPickHistory history = Get(dataCache);
    history.CleanByMarkingAsPast(dataCache, pick);
}

const char* ConfigTypeName(CONFIG_TYPE type) {
    switch (type) {
        case CONFIG_TYPE::BASELINE: return "BASELINE";
        case CONFIG_TYPE::AB_TEST: return "AB_TEST";
        default: return "NONE";
    }
}

std::optional<PickedConfig> PickedConfig::Get(DataCacheLocalNS::DataCacheLocal* dataCacheLocal) {
    auto& copy = MemoryCopy();
    if (copy) return copy;
    // An absence is not remembered, so a later call looks in the store again.
    if (!dataCacheLocal || !dataCacheLocal->HasDataKey(PICKED_CONFIG_CACHE_KEY)) return std::nullopt;
    copy = dataCacheLocal->GetObject<PickedConfig>(PICKED_CONFIG_CACHE_KEY, PickedConfig{}, true);
    return copy;
}

void PickedConfig::Set(DataCacheLocalNS::DataCacheLocal* dataCacheLocal, const PickedConfig& config) {
    // Memory comes first: with a null store the configuration still holds for the rest of the
    // process.
    MemoryCopy() = config;
    if (dataCacheLocal) dataCacheLocal->SetObject(PICKED_CONFIG_CACHE_KEY, config, true);
}

void PickedConfig::ResetForTests() { MemoryCopy().reset(); }

}  // namespace Quorim
