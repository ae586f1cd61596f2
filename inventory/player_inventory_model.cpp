/*
 * Held resources and the catalogue sit in plain vectors, and lookups go through hash maps of
 * positions into them, so an index must be refreshed whenever its vector is reordered or shrunk.
 * Catalogue ids are put together while indexing, and the analytics report looks resources up by
 * that full id. The settings sit in one process-wide slot filled on first use. A quantity change
 * has two separate exits, one calling the listeners and one building an ordered parameter set for
 * the analytics service. Neither calls the other, so the caller has to run both.
 */
#include "inventory/player_inventory_model.h"

#include <algorithm>

#include "analytics/center/analytics_service.h"
#include "services/config/config_getter.h"
#include "services/logging/drav_log.h"

namespace Quorim {

using Logging::DravLog;

// ---- PlayerInventory ----

void PlayerInventory::RebuildIndex() {
    // Without the clear, ids of erased items would keep positions that now belong to other items
    // or lie past the end.
    index_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) index_[items[i].resourceId] = i;
}

// Appending moves no existing position, so one index entry is enough and no rebuild is needed. The
// vector may reallocate, which invalidates pointers handed out earlier by Find.
void PlayerInventory::Add(ResourceItem item) {
    items.push_back(std::move(item));
    // The id is read back from the stored element because the parameter has already been moved
    // from.
    index_[items.back().resourceId] = items.size() - 1;
}

void PlayerInventory::Remove(const std::string& resourceId) {
    auto it = std::find_if(items.begin(), items.end(), [&](const ResourceItem& i) { return i.resourceId == resourceId; });
    if (it == items.end()) return;
    items.erase(it);
    // Erasing shifts every later item down by one: with a, b, c held, removing a moves b from
    // position 1 to 0, so the old index would point at the wrong items.
    RebuildIndex();
}

void PlayerInventory::SetItems(std::vector<ResourceItem> list) {
    items = std::move(list);
    RebuildIndex();
}

// The pointer leads into the items vector and holds only until the next Add, Remove or SetItems.
// The position is used without a range check, so code that edits the public vector directly must
// call RebuildIndex before looking anything up.
ResourceItem* PlayerInventory::Find(const std::string& resourceId) {
    auto it = index_.find(resourceId);
    return it == index_.end() ? nullptr : &items[it->second];
}

const ResourceItem* PlayerInventory::Find(const std::string& resourceId) const {
    auto it = index_.find(resourceId);
    return it == index_.end() ? nullptr : &items[it->second];
}

// Walks the index rather than the vector, so a repeated id appears once, with the entry the index
// points at. The result holds copies sorted by id; changing them does not touch the inventory.
std::map<std::string, ResourceItem> PlayerInventory::ItemsMap() const {
    std::map<std::string, ResourceItem> map;
    for (const auto& [id, at] : index_) map[id] = items[at];
    return map;
}

// ---- Catalogue ----

std::string Resource::ToString() const {
    return "id: " + id + ", allowTracking: " + (allowTracking ? "True" : "False") + ", resourceType: " + resourceType +
           ", initialQuantity: " + std::to_string(initialQuantity);
}

std::string ResourceCategory::ToString() const {
    std::string text = "\nid: " + id + "\ncategoryName: " + categoryName;
    if (!items.empty()) {
        text += "\nitems:\n\t";
        for (std::size_t i = 0; i < items.size(); ++i) text += (i ? "\n\t" : "") + items[i].ToString();
    }
    return text;
}

// Has to run after the resources are filled and before any lookup, since the lookups read only
// these indexes. It starts from empty indexes and can therefore be run again after the resources
// change.
void ShopDto::BuildIndexes() {
    byId_.clear();
    byCategory_.clear();
    keys_.clear();
    byId_.reserve(128);
    byCategory_.reserve(128);
    for (std::size_t c = 0; c < resources.size(); ++c) {
        ResourceCategory& category = resources[c];
        // A repeated category would make the catalogue ambiguous: skipped rather than failing.
        if (!byCategory_.emplace(category.id, c).second) {
            DravLog::Error("Failed to cache category " + category.id + ", it already exists!");
            // The skipped category stays in the resources vector, so ToString still prints it, but
            // this pass gives its items no category id or full id.
            continue;
        }
        for (std::size_t i = 0; i < category.items.size(); ++i) {
            Resource& resource = category.items[i];
            resource.categoryId = category.id;
            // Category "currency" with item "gold" gives "currency.gold". The ids are written
            // before the duplicate check, so a skipped duplicate carries them as well.
            resource.resourceId = category.id + "." + resource.id;
            if (byId_.count(resource.resourceId)) {
                DravLog::Error("Failed to cache resource " + resource.resourceId + ", it already exists!");
                continue;
            }
            keys_.push_back(resource.resourceId);
            byId_[resource.resourceId] = {c, i};
        }
    }
}

// Goes through the key list because the hash map has no defined order. The pointers lead into this
// catalogue and must not outlive it or a change to its vectors.
std::vector<const Resource*> ShopDto::Resources() const {
    std::vector<const Resource*> list;
    for (const std::string& key : keys_) list.push_back(Find(key));
    return list;
}

const Resource* ShopDto::Find(const std::string& resourceId) const {
    auto it = byId_.find(resourceId);
    // The pair is category position, then item position: {1, 0} reads resources[1].items[0].
    return it == byId_.end() ? nullptr : &resources[it->second.first].items[it->second.second];
}

// Hands out the category's whole item list, including items that were left out of the id index as
// duplicates.
const std::vector<Resource>* ShopDto::FindCategory(const std::string& categoryId) const {
    auto it = byCategory_.find(categoryId);
    return it == byCategory_.end() ? nullptr : &resources[it->second].items;
}

std::unordered_map<std::string, const Resource*> ShopDto::ResourcesById() const {
    std::unordered_map<std::string, const Resource*> view;
    for (const auto& [id, at] : byId_) view.emplace(id, &resources[at.first].items[at.second]);
    return view;
}

std::unordered_map<std::string, const std::vector<Resource>*> ShopDto::ResourcesByCategory() const {
    std::unordered_map<std::string, const std::vector<Resource>*> view;
    for (const auto& [id, at] : byCategory_) view.emplace(id, &resources[at].items);
    return view;
}

std::string ShopDto::ToString() const {
    std::string text = "\nresources:";
    for (const ResourceCategory& category : resources) text += "\n" + category.ToString();
    return text;
}

// ---- Settings ----

namespace {
// A function-local static is built on first call, so the slot is ready even if another file asks
// for it during static initialisation.
std::shared_ptr<PlayerInventorySettings>& SettingsSlot() {
    static std::shared_ptr<PlayerInventorySettings> slot;
    return slot;
}
}  // namespace

std::shared_ptr<PlayerInventorySettings> PlayerInventorySettings::Instance() {
    auto& slot = SettingsSlot();
    // A failed load leaves the slot null, so the next call tries again instead of remembering the
    // failure.
    if (!slot) {
        slot = ConfigGetter::GetConfigOrCreateInEditor<PlayerInventorySettings>(kFolderPath, kFileName);
        if (slot) slot->OnAssetLoaded();
    }
    return slot;
}

// Replaces the slot without calling OnAssetLoaded on the new object. Passing null empties it, and
// the next Instance call loads afresh.
void PlayerInventorySettings::SetInstance(std::shared_ptr<PlayerInventorySettings> settings) {
    SettingsSlot() = std::move(settings);
}

// ---- Listeners ----

void PlayerInventoryEvents::RegisterToItemChange(const std::string& resourceId, ItemCallback callback) {
    // Duplicates are kept here, unlike in the any-item list: a callback registered twice for one
    // id runs twice per change and needs two unregister calls.
    byId_[resourceId].push_back(std::move(callback));
}

void PlayerInventoryEvents::UnRegisterToItemChange(const std::string& resourceId, const ItemCallback& callback) {
    auto it = byId_.find(resourceId);
    if (it == byId_.end()) return;
    auto found = std::find(it->second.begin(), it->second.end(), callback);
    if (found != it->second.end()) it->second.erase(found);
}

void PlayerInventoryEvents::RegisterToAnyItemChange(AnyItemCallback callback) {
    if (std::find(any_.begin(), any_.end(), callback) == any_.end()) any_.push_back(std::move(callback));
}

void PlayerInventoryEvents::UnRegisterToAnyItemChange(const AnyItemCallback& callback) {
    auto found = std::find(any_.begin(), any_.end(), callback);
    if (found != any_.end()) any_.erase(found);
}

void PlayerInventoryEvents::OnItemChanged(const std::string& resourceId, int delta, int balance) {
    // Iterates over a copy so that a callback may register or unregister listeners without
    // invalidating the loop. One removed during the loop is still called for this change.
    const auto anyCallbacks = any_;
    for (const auto& callback : anyCallbacks) {
        if (!callback || !*callback) continue;
        try {
            (*callback)(resourceId, delta, balance);
        } catch (const std::exception& e) {
            DravLog::Exception(e);
        }
    }
    // The lookup comes after the any-item callbacks, so listeners they add or remove for this id
    // already count for the current change.
    auto it = byId_.find(resourceId);
    if (it == byId_.end()) return;
    const auto callbacks = it->second;
    for (const auto& callback : callbacks) {
        if (!callback || !*callback) continue;
        try {
            (*callback)(delta, balance);
        } catch (const std::exception& e) {
            DravLog::Exception(e);
        }
    }
}

// ---- Analytics ----

void PlayerInventoryAnalytics::OnItemChanged(const std::string& resourceId, int amount, int balance,
                                             const std::string& source, const std::string& funnelId,
                                             const InventoryContext* context) {
    const Resource* resource = catalogue_ ? catalogue_->Find(resourceId) : nullptr;
    // Only a resource found in the catalogue with tracking off is held back; an id the catalogue
    // does not know is still reported.
    if (resource && !resource->allowTracking) return;
    InventoryContext parameters = context ? *context : InventoryContext{};
    const auto add = [&parameters](const std::string& name, rt::Value value) {
        // Assigning to an existing name would keep its old place, so it is erased first. A context
        // of amount, level ends up as level, resource_name, amount and so on.
        parameters.erase(name);
        parameters.insert_or_assign(name, std::move(value));
    };
    add("resource_name", resourceId);
    add("amount", amount);
    add("balance", balance);
    if (!source.empty()) add("source", source);
    if (!funnelId.empty()) add("funnel_id", funnelId);
    if (resource && !resource->resourceType.empty()) add("type", resource->resourceType);
    // For an unknown resource the category is cut from the id: "currency.gold" gives "currency",
    // and an id without a dot is used whole.
    add("category", resource ? resource->categoryId : resourceId.substr(0, resourceId.find('.')));
    // The value keeps its sign: an amount of -5 is sent as "resource_spend" with -5.
    Send(amount > 0 ? "resource_receive" : "resource_spend", static_cast<float>(amount), parameters);
}

void PlayerInventoryAnalytics::Send(const std::string& eventName, float value, const InventoryContext& parameters) {
    if (!analytics_) return;
    // The dictionary is borrowed from a shared pool and goes back as soon as SendEvent returns, so
    // it must not be used after that.
    auto dict = Analytics::AnalyticsService::ParamDictPool().GetOne();
    for (const auto& [key, entry] : parameters) dict->insert_or_assign(key, entry);
    analytics_->SendEvent(eventName, value, dict.get());
    Analytics::AnalyticsService::ParamDictPool().ReturnOne(std::move(dict));
}

}  // namespace Quorim
