/*
 * Keeps item counts by id and tells listeners of changes. Between saves, _itemsDict holds the
 * counts and order_ the same ids in first-seen order, so the two must change together. The items
 * list is the serialized form: filled from them on saving, and turned back into them by
 * RebuildCounts after loading.
 */
#include "data/progression/user_inventory_progression.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>

#include "platform/engine/debug_log.h"

namespace Quorim::Data {

namespace {

// Removes the first match only, so a callback registered twice for one item needs two removals.
template <class List, class Item> void RemoveOne(List& list, const Item& item) {
    if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
}

// Keeps an exception in one callback from reaching AddToken's caller or stopping the callbacks
// after it.
template <class F> void Guarded(F&& call) {
    try {
        call();
    } catch (...) {
        engine::Debug::LogException(std::current_exception());
    }
}

}  // namespace

std::string UserInventoryProgression::GetSerializedData() {
    items.clear();
    items.reserve(order_.size());
    for (const std::string& id : order_) items.push_back({id, _itemsDict.at(id)});
    return AGameProgression::GetSerializedData();
}

void UserInventoryProgression::LoadData(const std::string& data) {
    AGameProgression::LoadData(data);
    // Must follow the base call, which fills items. Loading and resetting both drop the callbacks,
    // so listeners have to register afterwards.
    RebuildCounts();
    ClearCallbacks();
}

void UserInventoryProgression::ResetData() {
    items.clear();
    _itemsDict.clear();
    order_.clear();
    ClearCallbacks();
}

void UserInventoryProgression::RebuildCounts() {
    _itemsDict.clear();
    order_.clear();
    for (const ResourceItem& item : items) {
        // For a repeated id the last quantity wins and the first position stays: gold 3, then gold
        // 7, gives one entry of 7.
        if (_itemsDict.insert_or_assign(item.resourceId, item.quantity).second) order_.push_back(item.resourceId);
    }
}

void UserInventoryProgression::ClearCallbacks() {
    _itemChangedCallbacks.clear();
    _anyItemChangedCallbacks.clear();
}

int UserInventoryProgression::GetTokenCount(const std::string& id) const {
    auto it = _itemsDict.find(id);
    return it == _itemsDict.end() ? 0 : it->second;
}

void UserInventoryProgression::AddToken(const std::string& id, int amount) {
    auto [it, added] = _itemsDict.try_emplace(id, 0);
    if (added) order_.push_back(id);
    const int before = it->second;
    // The 64-bit sum cannot overflow, and the count is then held between 0 and the highest int.
    // With 5 held, removing 8 gives a sum of -3 and a count of 0, so listeners are told -5.
    const int64_t sum = static_cast<int64_t>(before) + amount;
    it->second = static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max()));
    Save();
    SendCallbacks(id, it->second - before);
}

void UserInventoryProgression::RemoveToken(const std::string& id, int amount) {
    // Negating the lowest int would overflow; no count can lose more than the highest anyway.
    AddToken(id, amount == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -amount);
}

void UserInventoryProgression::SendCallbacks(const std::string& id, int change) const {
    // Copies: a callback may register or unregister others.
    const auto any = _anyItemChangedCallbacks;
    for (const auto& callback : any) Guarded([&] { (*callback)(id, change); });
    // Looked up after the general callbacks have run, so a callback they register for this id
    // still gets this change.
    auto it = _itemChangedCallbacks.find(id);
    if (it == _itemChangedCallbacks.end()) return;
    const auto forItem = it->second;
    for (const auto& callback : forItem) Guarded([&] { (*callback)(change); });
}

void UserInventoryProgression::RegisterToItemChange(const std::string& id, ItemChangedCallback callback) {
    if (callback) _itemChangedCallbacks[id].push_back(std::move(callback));
}

void UserInventoryProgression::UnRegisterToItemChange(const std::string& id, const ItemChangedCallback& callback) {
    if (auto it = _itemChangedCallbacks.find(id); it != _itemChangedCallbacks.end()) RemoveOne(it->second, callback);
}

void UserInventoryProgression::RegisterToAnyItemChange(AnyItemChangedCallback callback) {
    // Unlike the per-item lists, this one does not take a callback it already holds.
    if (callback && std::find(_anyItemChangedCallbacks.begin(), _anyItemChangedCallbacks.end(), callback) ==
                        _anyItemChangedCallbacks.end())
        _anyItemChangedCallbacks.push_back(std::move(callback));
}

void UserInventoryProgression::UnRegisterToAnyItemChange(const AnyItemChangedCallback& callback) {
    RemoveOne(_anyItemChangedCallbacks, callback);
}

}  // namespace Quorim::Data
