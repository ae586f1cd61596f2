#pragma once
// UserInventoryProgression: resource counts ("inventory": {"items":[{"resourceId":..,"quantity":..}]})
// with change callbacks per resource and for any resource. Counts never go below 0; callbacks are
// told the change that was applied (removing 5 from 3 reports -3).
//
// Callbacks are held by shared pointer; the pointer is their identity for unregistering.
// Threading: main thread only.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/progression/a_game_progression.h"

namespace Quorim::Data {

struct ResourceItem {
    std::string resourceId;
    int quantity = 0;
};

class UserInventoryProgression : public AGameProgression {
public:
    using ItemChangedCallback = std::shared_ptr<const std::function<void(int change)>>;
    using AnyItemChangedCallback = std::shared_ptr<const std::function<void(const std::string& id, int change)>>;

    static constexpr const char* SAVE_NAME = "inventory";

    // The stored form, rebuilt from the counts at each save.
    std::vector<ResourceItem> items;

    std::string SaveName() const override { return SAVE_NAME; }
    // Rebuilds `items` in the order the resources were first counted.
    std::string GetSerializedData() override;
    // Reads `items`, rebuilds the counts (a resource listed twice keeps its later count) and drops
    // every callback.
    void LoadData(const std::string& data) override;
    void ResetData() override;

    bool HasToken(const std::string& id) const { return _itemsDict.count(id) != 0; }
    int GetTokenCount(const std::string& id) const;
    void AddToken(const std::string& id, int amount);
    void RemoveToken(const std::string& id, int amount);

    // The same callback may be registered twice for one id; unregistering removes one occurrence.
    void RegisterToItemChange(const std::string& id, ItemChangedCallback callback);
    void UnRegisterToItemChange(const std::string& id, const ItemChangedCallback& callback);
    // Added once only.
    void RegisterToAnyItemChange(AnyItemChangedCallback callback);
    void UnRegisterToAnyItemChange(const AnyItemChangedCallback& callback);

private:
    void RebuildCounts();
    void ClearCallbacks();
    void SendCallbacks(const std::string& id, int change) const;

    std::unordered_map<std::string, int> _itemsDict;
    std::vector<std::string> order_;  // resource ids in the order they were first counted
    std::unordered_map<std::string, std::vector<ItemChangedCallback>> _itemChangedCallbacks;
    std::vector<AnyItemChangedCallback> _anyItemChangedCallbacks;
};

}  // namespace Quorim::Data
