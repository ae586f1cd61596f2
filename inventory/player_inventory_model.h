#pragma once
// The player inventory's model: held resources (`PlayerInventory`), the catalogue read from the
// remote "shop" section (`ShopDto`), the settings object, the change listeners and the analytics
// report of every change.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/remote_urls/overridable_remote_asset.h"
#include "foundation/ordered_dictionary.h"
#include "platform/runtime/value.h"

namespace Quorim {

namespace Analytics {
class AnalyticsService;
}

struct Player_inventoryVersion {
    static constexpr const char* Version = "3.6.2-preview-develop.1";
};

struct ResourceItem {
    std::string resourceId;
    int quantity = 0;

    ResourceItem() = default;
    ResourceItem(std::string id, int amount) : resourceId(std::move(id)), quantity(amount) {}
    std::string ToString() const { return "resourceId: " + resourceId + ", quantity: " + std::to_string(quantity); }
};

class PlayerInventory {
public:
    std::vector<ResourceItem> items;

    PlayerInventory() = default;
    explicit PlayerInventory(std::vector<ResourceItem> list) { SetItems(std::move(list)); }

    // After reading: a later item with a repeated id replaces the earlier one in the index.
    void RebuildIndex();
    void Add(ResourceItem item);
    void Remove(const std::string& resourceId);
    void SetItems(std::vector<ResourceItem> list);
    bool IsEmpty() const { return items.empty(); }
    const std::vector<ResourceItem>& Items() const { return items; }
    ResourceItem* Find(const std::string& resourceId);
    const ResourceItem* Find(const std::string& resourceId) const;
    std::map<std::string, ResourceItem> ItemsMap() const;

private:
    std::unordered_map<std::string, std::size_t> index_;
};

struct Resource {
    std::string id;
    bool allowTracking = false;
    std::string resourceType;
    int initialQuantity = 0;
    // Worked out by ShopDto::BuildIndexes.
    std::string categoryId;
    std::string resourceId;

    std::string ToString() const;
};

struct ResourceCategory {
    std::string id;
    std::string categoryName;
    std::vector<Resource> items;

    std::string ToString() const;
};

class ShopDto {
public:
    std::vector<ResourceCategory> resources;

    // After reading: indexes the catalogue. A repeated category id or full resource id is skipped
    // with an error line.
    void BuildIndexes();
    // The resources in catalogue order (the indexed ones), their full ids, and lookups.
    std::vector<const Resource*> Resources() const;
    const std::vector<std::string>& ResourcesKeys() const { return keys_; }
    const Resource* Find(const std::string& resourceId) const;
    const std::vector<Resource>* FindCategory(const std::string& categoryId) const;
    // Read-only views of the two indexes (pointers into this catalogue).
    std::unordered_map<std::string, const Resource*> ResourcesById() const;
    std::unordered_map<std::string, const std::vector<Resource>*> ResourcesByCategory() const;
    std::string ToString() const;

private:
    // Positions, not pointers, so that a copy of the catalogue stays valid.
    using Position = std::pair<std::size_t, std::size_t>;
    std::unordered_map<std::string, Position> byId_;
    std::unordered_map<std::string, std::size_t> byCategory_;
    std::vector<std::string> keys_;
};

struct ShopRemoteSettingsDto {
    ShopDto shop;
};

class AInventoryComparer;

class PlayerInventorySettings : public OverridableRemoteAsset {
public:
    static constexpr const char* kFolderPath = "QuorimServices/AccountProgression";
    static constexpr const char* kFileName = "PlayerInventory";

    // Loaded once and kept (its stored URL override loading started); null when absent.
    static std::shared_ptr<PlayerInventorySettings> Instance();
    static void SetInstance(std::shared_ptr<PlayerInventorySettings> settings);

    bool SaveDataOnline = false;
    bool DebugApiCalls = false;
    int DebounceWindowMs = 300000;
    int DebounceMaxDelayMs = 600000;
    bool UseInventoryRoutes = false;
    std::shared_ptr<AInventoryComparer> InventoryComparer;  // none: the count comparison

protected:
    std::string OverridableUrl() const override { return ModuleUrlsInUse.player_inventory; }
};

// Listeners by resource id and for any resource; identity is the shared callback object.
class PlayerInventoryEvents {
public:
    using ItemCallback = std::shared_ptr<std::function<void(int delta, int balance)>>;
    using AnyItemCallback = std::shared_ptr<std::function<void(const std::string& id, int delta, int balance)>>;

    void RegisterToItemChange(const std::string& resourceId, ItemCallback callback);
    void UnRegisterToItemChange(const std::string& resourceId, const ItemCallback& callback);
    void RegisterToAnyItemChange(AnyItemCallback callback);
    void UnRegisterToAnyItemChange(const AnyItemCallback& callback);
    // Any-item callbacks first, then the resource's own; a callback that throws is logged.
    void OnItemChanged(const std::string& resourceId, int delta, int balance);

private:
    std::map<std::string, std::vector<ItemCallback>> byId_;
    std::vector<AnyItemCallback> any_;
};

// Extra report parameters, in the caller's order.
using InventoryContext = OrderedDictionary<std::string, rt::Value>;

class PlayerInventoryAnalytics {
public:
    PlayerInventoryAnalytics(Analytics::AnalyticsService* analytics, const ShopDto* catalogue)
        : analytics_(analytics), catalogue_(catalogue) {}
    virtual ~PlayerInventoryAnalytics() = default;
    // "resource_receive" or "resource_spend"; the context's entries come first, then the report's
    // own names in a fixed order (one the context also holds is taken out of the context's place).
    void OnItemChanged(const std::string& resourceId, int amount, int balance, const std::string& source,
                       const std::string& funnelId, const InventoryContext* context);

protected:
    // Hands the report to the hub (tests look at it here).
    virtual void Send(const std::string& eventName, float value, const InventoryContext& parameters);

private:
    Analytics::AnalyticsService* analytics_;
    const ShopDto* catalogue_;
};

}  // namespace Quorim
