/*
 * Keeps one live inventory and brings it into line with two other copies: the one under the other
 * variant's storage key and the server's. The constructor loads the own key; InitializeInventory
 * then compares the fallback, compares the server's copy, uploads, and grants initial quantities.
 * Later changes go through AddQuantityToInventory or DeleteResource, which alter the inventory,
 * save if asked, then report to analytics and events. The derived controllers decide what saving
 * and uploading mean: one hands the whole inventory to the data cache, the other tracks changed
 * ids and sends them in a debounced patch.
 */
#include "inventory/player_inventory_controllers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "backend/connectivity/online_checker_service.h"
#include "data/local/application_events_hook.h"
#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache.h"
#include "foundation/tasks_extensions.h"
#include "platform/runtime/guid.h"
#include "services/application_id/application_id_settings.h"
#include "services/debounced/debounced_processor.h"
#include "services/logging/drav_log.h"

namespace Quorim {
namespace {

using Logging::DravLog;

// Gives an empty id rather than failing when there are no identity settings. The fetch puts it in
// the query, the patch in the body.
std::string EntityId() {
    auto identity = ApplicationIdSettings::Instance();
    return identity ? identity->EntityId : std::string();
}

ComparerResult CompareCounts(long local, long remote) {
    if (local > remote) return ComparerResult::LOCAL_IS_MORE_ADVANCED;
    if (local < remote) return ComparerResult::REMOTE_IS_MORE_ADVANCED;
    return ComparerResult::LOCAL_IS_EQUIVALENT_TO_REMOTE;
}

bool DebugCalls() {
    auto settings = PlayerInventorySettings::Instance();
    return settings && settings->DebugApiCalls;
}

}  // namespace

// SyncOnLatestSource reports these names as start-up issues.
const char* ComparerResultName(ComparerResult result) {
    switch (result) {
        case ComparerResult::LOCAL_IS_MORE_ADVANCED: return "LOCAL_IS_MORE_ADVANCED";
        case ComparerResult::REMOTE_IS_MORE_ADVANCED: return "REMOTE_IS_MORE_ADVANCED";
        case ComparerResult::LOCAL_IS_EQUIVALENT_TO_REMOTE: return "LOCAL_IS_EQUIVALENT_TO_REMOTE";
        case ComparerResult::FAILED_FETCHING_REMOTE: return "FAILED_FETCHING_REMOTE";
        case ComparerResult::SKIPPED_FETCHING_REMOTE: return "SKIPPED_FETCHING_REMOTE";
    }
    // Reached only by a value outside the enum, such as one cast from an int.
    return "FAILED_FETCHING_REMOTE";
}

ComparerResult NbResourceInventoryComparer::ShouldKeepLocalStatic(const PlayerInventory& local,
                                                                 const PlayerInventory& remote) {
    // Counts distinct entries and ignores quantities: one local item of 500 loses to two remote
    // items of 1 each. An entry whose quantity is 0 still counts.
    return CompareCounts(static_cast<long>(local.items.size()), static_cast<long>(remote.items.size()));
}

ComparerResult MaxResourceInventoryComparer::ShouldKeepLocal(const PlayerInventory& local, const PlayerInventory& remote) {
    const ResourceItem* l = local.Find(_resourceId);
    const ResourceItem* r = remote.Find(_resourceId);
    // A missing resource counts as 0, so 40 held locally beats a remote copy without it, and two
    // copies without it are equivalent.
    return CompareCounts(l ? l->quantity : 0, r ? r->quantity : 0);
}

// ---- API client ----

std::string PlayerInventoryApiClient::BaseUrl() {
    auto settings = PlayerInventorySettings::Instance();
    return settings ? settings->BaseUrl() : std::string();
}

rt::Task<std::optional<PlayerInventory>> PlayerInventoryApiClient::GetPlayerInventory() {
    auto query = std::make_shared<StringDictionary>();
    query->Add("entityId", EntityId());
    WebRequestPtr request = CreateWebRequest(AuthenticationType::Player);
    const std::string text = co_await SendRequest(std::move(request), "GET",
                                                  BuildQueryUrl(BaseUrl() + "/players-data/inventory", *query), nullptr,
                                                  DebugCalls());
    // With exceptions switched off, malformed text gives a discarded value, which is no object and
    // so ends as "none" on the next line. An empty item array passes: it is a valid inventory
    // without items.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) co_return std::nullopt;
    PlayerInventory inventory;
    try {
        inventory = rt::JsonUtility::FromJson<PlayerInventory>(text);
    } catch (const std::exception& e) {
        // Conversion failures take the API client's error type, so callers see them as they see
        // other request errors.
        throw DravApiV2Error(e.what());
    }
    // The item list is the only registered field of PlayerInventory, so what is derived from it
    // must be rebuilt after each load.
    inventory.RebuildIndex();
    co_return inventory;
}

rt::Task<bool> PlayerInventoryApiClient::PatchPlayerInventory(PatchUserInventoryParams params) {
    try {
        co_await SendJsonPatchRequest<EmptyResponse>(AuthenticationType::Player, BaseUrl() + "/players-data/inventory",
                                                     rt::JsonUtility::ToJson(params), nullptr, DebugCalls());
    } catch (const std::exception&) {
        // PerformSave needs only a yes or no: on false it keeps the ids dirty and a later run
        // sends them again.
        co_return false;
    }
    co_return true;
}

// ---- Base controller ----

APlayerInventoryController::APlayerInventoryController(InventoryControllerParts parts, std::string ownKey,
                                                       std::string fallbackKey)
    : parts_(std::move(parts)), ownKey_(std::move(ownKey)), fallbackKey_(std::move(fallbackKey)) {
    // Without a stored copy the inventory starts empty, and the reconciliation has to fill it.
    if (parts_.dataCache && parts_.dataCache->HasDataKey(ownKey_)) {
        inventory_ = parts_.dataCache->GetObject<PlayerInventory>(ownKey_, PlayerInventory{}, false);
        inventory_.RebuildIndex();
    } else if (parts_.api) {
        // A first start waits longer for the server's copy.
        parts_.api->Timeout = 5;
    }
}

ComparerResult APlayerInventoryController::Compare(const PlayerInventory& local, const PlayerInventory& remote) const {
    if (parts_.settings && parts_.settings->InventoryComparer)
        return parts_.settings->InventoryComparer->ShouldKeepLocal(local, remote);
    return NbResourceInventoryComparer::ShouldKeepLocalStatic(local, remote);
}

rt::Task<bool> APlayerInventoryController::InitializeInventory(std::shared_ptr<std::vector<std::string>> issues) {
    const bool ok = co_await SyncOnLatestSource(issues);
    // Grants follow the sync, so a resource restored from another copy is not granted again. When
    // the fetch failed and nothing is held, ok is false and no grant is made.
    if (ok) InitializeInitialQuantities();
    co_return ok;
}

// The list must not be null; it is shared so that it outlives the suspensions.
rt::Task<bool> APlayerInventoryController::SyncOnLatestSource(std::shared_ptr<std::vector<std::string>> issues) {
    PlayerInventory fallback;
    if (parts_.dataCache && parts_.dataCache->HasDataKey(fallbackKey_)) {
        fallback = parts_.dataCache->GetObject<PlayerInventory>(fallbackKey_, PlayerInventory{}, false);
        fallback.RebuildIndex();
    }
    // The fallback plays the "remote" role here. If its key is missing it is empty, and under the
    // default count rule 0 entries never beat the local copy.
    const bool tookFallback = Compare(inventory_, fallback) == ComparerResult::REMOTE_IS_MORE_ADVANCED;
    if (tookFallback) {
        inventory_.SetItems(fallback.items);
        issues->push_back("FALLBACK_ON_OTHER_INVENTORY");
    }
    // Runs after the fallback step, so the server's copy is measured against the better of the two
    // stored ones.
    const ComparerResult result = co_await SyncWithServer();
    if (result != ComparerResult::LOCAL_IS_EQUIVALENT_TO_REMOTE && result != ComparerResult::SKIPPED_FETCHING_REMOTE)
        issues->push_back(ComparerResultName(result));
    if (result == ComparerResult::REMOTE_IS_MORE_ADVANCED || tookFallback) SaveInventoryLocally(true);
    // Must precede UploadNow: the optimized variant sends only dirty ids, and a server that is
    // behind may lack any of them.
    if (result == ComparerResult::LOCAL_IS_MORE_ADVANCED) MarkAllResourcesAsDirty();
    UploadNow();
    // A failed fetch is tolerated when something is held: with 3 local items the result is true
    // and the issue is still listed; with none it is false.
    if (result == ComparerResult::FAILED_FETCHING_REMOTE) co_return !inventory_.IsEmpty();
    co_return true;
}

rt::Task<ComparerResult> APlayerInventoryController::SyncWithServer() {
    const auto& settings = parts_.settings;
    // With UseInventoryRoutes off, the server is asked only while the inventory is empty.
    if (!settings || !settings->SaveDataOnline || (!settings->UseInventoryRoutes && !inventory_.IsEmpty()))
        co_return ComparerResult::SKIPPED_FETCHING_REMOTE;
    // Being offline is a skip, not a failure: no issue is listed, and initial quantities can still
    // be granted.
    if (parts_.onlineChecker && !co_await parts_.onlineChecker->IsOnline()) co_return ComparerResult::SKIPPED_FETCHING_REMOTE;
    try {
        // Thrown so that a missing client ends like a failed request: logged and reported as
        // FAILED_FETCHING_REMOTE.
        if (!parts_.api) throw std::runtime_error("no inventory client");
        std::optional<PlayerInventory> remote = co_await parts_.api->GetPlayerInventory();
        if (!remote) {
            DravLog::Error("[FetchData] Items list is null. Couldn't parse response data.");
            co_return ComparerResult::FAILED_FETCHING_REMOTE;
        }
        // Compared once the answer is in, so local changes made during the request count.
        const ComparerResult result = Compare(inventory_, *remote);
        // Only a winning remote copy is taken over. When the local one wins, the caller marks it
        // for upload.
        if (result == ComparerResult::REMOTE_IS_MORE_ADVANCED) inventory_.SetItems(remote->items);
        co_return result;
    } catch (const std::exception& e) {
        DravLog::Exception(e);
    }
    co_return ComparerResult::FAILED_FETCHING_REMOTE;
}

void APlayerInventoryController::InitializeInitialQuantities() {
    if (!parts_.catalogue) return;
    // One id links all grants of this run.
    const std::string funnelId = rt::Guid::NewGuid().ToString("N");
    bool granted = false;
    for (const Resource* resource : parts_.catalogue->Resources()) {
        if (resource->initialQuantity <= 0) continue;
        // One initial resource already held marks a player who is not new, and ends the whole
        // pass, not just this entry.
        if (inventory_.Find(resource->resourceId)) return;
        // Not saved one by one; a single save follows the loop.
        SetQuantity(resource->resourceId, resource->initialQuantity, false, INITIAL_INVENTORY_SOURCE, funnelId, nullptr);
        granted = true;
    }
    if (granted) SaveInventoryLocally(true);
}

int APlayerInventoryController::GetQuantity(const std::string& resourceId) const {
    const ResourceItem* item = inventory_.Find(resourceId);
    // Not held and held with quantity 0 read the same.
    return item ? item->quantity : 0;
}

bool APlayerInventoryController::SetQuantity(const std::string& resourceId, int quantity, bool saveInventory,
                                             const std::string& source, const std::string& funnelId,
                                             const InventoryContext* context) {
    const int held = GetQuantity(resourceId);
    if (quantity == held) return false;
    // Turned into a difference so that it shares the path of AddQuantity: with 30 held, setting 50
    // adds 20 and setting 10 adds -20. Setting an absent resource to 0 returned above and creates
    // no entry.
    AddQuantityToInventory(resourceId, quantity - held, saveInventory, source, funnelId, context);
    return true;
}

int APlayerInventoryController::AddQuantity(const std::string& resourceId, int quantity, bool saveInventory,
                                            const std::string& source, const std::string& funnelId,
                                            const InventoryContext* context) {
    // A change of 0 creates no entry, no save and no report.
    if (quantity == 0) return GetQuantity(resourceId);
    return AddQuantityToInventory(resourceId, quantity, saveInventory, source, funnelId, context);
}

// Returns the new balance. An entry that reaches 0 stays in the list: 5 held plus -5 leaves
// quantity 0, and it takes DeleteResource to drop it.
int APlayerInventoryController::AddQuantityToInventory(const std::string& resourceId, int quantity, bool saveInventory,
                                                       const std::string& source, const std::string& funnelId,
                                                       const InventoryContext* context) {
    int balance;
    if (ResourceItem* item = inventory_.Find(resourceId)) {
        item->quantity += quantity;
        balance = item->quantity;
    } else {
        inventory_.Add(ResourceItem(resourceId, quantity));
        balance = quantity;
    }
    // Saved before the reports, so a listener that reads the stored copy finds the new balance.
    if (saveInventory) SaveInventoryLocally(false);
    if (parts_.analytics) parts_.analytics->OnItemChanged(resourceId, quantity, balance, source, funnelId, context);
    if (parts_.events) parts_.events->OnItemChanged(resourceId, quantity, balance);
    return balance;
}

void APlayerInventoryController::DeleteResource(const std::string& resourceId, bool saveInventory,
                                                const std::string& source, const std::string& funnelId,
                                                const InventoryContext* context) {
    const ResourceItem* item = inventory_.Find(resourceId);
    if (!item) return;
    // Read before Remove, since item points into the inventory.
    const int removed = item->quantity;
    inventory_.Remove(resourceId);
    if (saveInventory) SaveInventoryLocally(false);
    // Reported as a change down to zero: 7 held gives a change of -7 and a balance of 0.
    if (parts_.analytics) parts_.analytics->OnItemChanged(resourceId, -removed, 0, source, funnelId, context);
    if (parts_.events) parts_.events->OnItemChanged(resourceId, -removed, 0);
}

// ---- Cloud-save variant ----

PlayerInventoryOnlineDataCacheController::PlayerInventoryOnlineDataCacheController(InventoryControllerParts parts)
    : APlayerInventoryController(std::move(parts), INVENTORY_ONLINE_DATA_CACHE_KEY, INVENTORY_OPTIMIZED_CACHE_KEY) {}

void PlayerInventoryOnlineDataCacheController::SaveInventoryLocally(bool flushLocal) {
    if (!parts_.dataCache) return;
    const bool online = parts_.settings && parts_.settings->SaveDataOnline;
    // The whole inventory goes under one key; SaveDataOnline decides whether it is cloud-saved,
    // and without settings it is not.
    parts_.dataCache->SetObject(ownKey_, inventory_, online, false, flushLocal);
}

void PlayerInventoryOnlineDataCacheController::UploadNow() {
    SaveInventoryLocally(true);
    // Not awaited: the caller goes on while the upload runs, and its exceptions go to the
    // background handler.
    if (parts_.dataCache) TasksExtensions::HandleBackgroundException(parts_.dataCache->SaveAndUpload());
}

// ---- Optimized variant ----

PlayerInventoryOptimizedController::PlayerInventoryOptimizedController(InventoryControllerParts parts)
    : APlayerInventoryController(std::move(parts), INVENTORY_OPTIMIZED_CACHE_KEY, INVENTORY_ONLINE_DATA_CACHE_KEY) {
    // Ids an earlier run could not send are picked up again, so their changes still reach the
    // server.
    if (parts_.dataCache && parts_.dataCache->HasDataKey(DIRTY_KEYS_CACHE_KEY))
        dirty_ = parts_.dataCache->GetObject<std::vector<std::string>>(DIRTY_KEYS_CACHE_KEY, {}, true);
    current_.reserve(16);
    // Without settings the window is 300000 ms (5 minutes) and the longest delay 600000 ms (10
    // minutes).
    const int window = parts_.settings ? parts_.settings->DebounceWindowMs : 300000;
    const int maxDelay = parts_.settings ? parts_.settings->DebounceMaxDelayMs : 600000;
    // The debouncer's callback may start after the controller is gone. The weak copy tells it so
    // before it touches this.
    std::weak_ptr<bool> alive = alive_;
    debouncer_ = std::make_unique<Debounced::DebouncedProcessor>(
        [this, alive]() -> rt::Task<void> {
            if (alive.expired()) co_return;
            co_await PerformSave();
        },
        window, maxDelay);
    // The flag is ignored, so either value of it uploads.
    hook_ = std::make_unique<DataCacheLocalNS::ApplicationEventsHook>(
        "PlayerInventoryOptimizedController", [this](bool) { UploadNow(); }, [this] { UploadNow(); });
}

PlayerInventoryOptimizedController::~PlayerInventoryOptimizedController() { Dispose(); }

void PlayerInventoryOptimizedController::Dispose() {
    *alive_ = false;
    // Detached first: an application event would otherwise still call UploadNow, which uses the
    // debouncer.
    if (hook_) hook_->Detach();
    if (debouncer_) debouncer_->Dispose();
}

void PlayerInventoryOptimizedController::Record(const std::string& resourceId) {
    // Keeps dirty_ free of duplicates, in order of first change.
    if (std::find(dirty_.begin(), dirty_.end(), resourceId) == dirty_.end()) dirty_.push_back(resourceId);
    // Inserted even when the id was already dirty: that is how PerformSave notices a change made
    // during its request.
    fresh_.insert(resourceId);
}

void PlayerInventoryOptimizedController::WriteDirtyIds() {
    if (parts_.dataCache) parts_.dataCache->SetObject(DIRTY_KEYS_CACHE_KEY, dirty_, false, true);
}

int PlayerInventoryOptimizedController::AddQuantityToInventory(const std::string& resourceId, int quantity,
                                                               bool saveInventory, const std::string& source,
                                                               const std::string& funnelId,
                                                               const InventoryContext* context) {
    // Recorded before the base call, which may save: the stored id list then already names this
    // change. The other way round, a restart after that save could lose the upload.
    Record(resourceId);
    return APlayerInventoryController::AddQuantityToInventory(resourceId, quantity, saveInventory, source, funnelId,
                                                              context);
}

void PlayerInventoryOptimizedController::DeleteResource(const std::string& resourceId, bool saveInventory,
                                                        const std::string& source, const std::string& funnelId,
                                                        const InventoryContext* context) {
    // Recorded first here too. The id stays dirty after the item is gone, and PerformSave turns it
    // into a deletion.
    Record(resourceId);
    APlayerInventoryController::DeleteResource(resourceId, saveInventory, source, funnelId, context);
}

void PlayerInventoryOptimizedController::MarkAllResourcesAsDirty() {
    for (const ResourceItem& item : inventory_.items) Record(item.resourceId);
    WriteDirtyIds();
}

void PlayerInventoryOptimizedController::SaveInventoryLocally(bool flushLocal) {
    if (parts_.dataCache) {
        parts_.dataCache->SetObject(ownKey_, inventory_, false, false);
        // Stored along with the inventory, so after a restart it is known which of the saved
        // quantities the server lacks.
        WriteDirtyIds();
        if (flushLocal) parts_.dataCache->Save();
    }
    // Each save asks for an upload; the debouncer gathers close ones into one run.
    if (debouncer_) TasksExtensions::HandleBackgroundException(debouncer_->Trigger());
}

void PlayerInventoryOptimizedController::UploadNow() {
    SaveInventoryLocally(true);
    // Asks the debouncer to run at once instead of leaving the changes to the window.
    if (debouncer_) TasksExtensions::HandleBackgroundException(debouncer_->ProcessNow());
}

rt::Task<bool> PlayerInventoryOptimizedController::PerformSave() {
    // True here means there is nothing to do, not that something was sent.
    if (!parts_.settings || !parts_.settings->SaveDataOnline || dirty_.empty()) co_return true;
    // Taken before the first suspension, as the controller may be destroyed during either wait.
    std::weak_ptr<bool> alive = alive_;
    // Offline is no failure; the ids stay dirty for a later run.
    if (parts_.onlineChecker && !co_await parts_.onlineChecker->IsOnline()) co_return true;
    if (alive.expired()) co_return false;
    // Snapshot, clearing and filling of the patch happen without a suspension between them, so a
    // change made later is sure to land in fresh_.
    current_ = dirty_;
    fresh_.clear();
    PatchUserInventoryParams params;
    params.entityId = EntityId();
    for (const std::string& id : current_) {
        // Sends balances, not differences: 5 held, then +3 and -1, goes out as one item of 7. An
        // id no longer held becomes a deletion.
        if (const ResourceItem* item = inventory_.Find(id)) params.inventory.push_back(*item);
        else params.resourcesToDelete.push_back(id);
    }
    if (!parts_.api) co_return false;
    // This copy keeps the client alive if the controller goes away during the request.
    std::shared_ptr<PlayerInventoryApiClient> api = parts_.api;
    const bool sent = co_await api->PatchPlayerInventory(std::move(params));
    // Checked before the members are touched again. After a failure dirty_ is unchanged, so the
    // next run repeats the ids.
    if (!sent || alive.expired()) co_return false;
    // Drops only what was sent and not changed since. With a and b sent and a changed during the
    // request, b is dropped and a stays for the next patch; an id first changed meanwhile stays
    // too.
    std::erase_if(dirty_, [&](const std::string& id) {
        return !fresh_.count(id) && std::find(current_.begin(), current_.end(), id) != current_.end();
    });
    // Without this the next start would send the finished ids again.
    WriteDirtyIds();
    co_return true;
}

}  // namespace Quorim
