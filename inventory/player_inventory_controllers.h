/*
 * Declares the parts that decide between inventory copies, talk to the server and hold the live
 * state. The service parts arrive in one bundle; the base class carries out the start-up sequence
 * and the quantity changes, and calls virtual hooks for marking, saving and uploading. A comparer
 * chosen in the settings ranks two copies, and its verdict steers both the fallback and the server
 * step. InitializeInventory is the entry point at start-up, and Dispose ends the optimized
 * variant's background work.
 */
#pragma once
// The inventory controllers: they own the live inventory, reconcile it at start-up with the copy
// under the other storage key and with the server's, grant the catalogue's initial quantities and
// apply every change. The cloud-save variant saves the whole inventory as one cloud-saved key; the
// optimized variant keeps it local and sends the server only the resources that changed.
// Main thread only.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/api_v2/drav_api_v2_client.h"
#include "inventory/player_inventory_model.h"
#include "platform/engine/scriptable_object.h"

namespace Quorim {

class DataCache;
class OnlineCheckerService;
namespace Debounced {
class DebouncedProcessor;
}
namespace DataCacheLocalNS {
class ApplicationEventsHook;
}

// "Remote" is the second copy compared, which may be the server's or the one under the fallback
// key. The last two values come from the fetch, not from the comparers here.
enum class ComparerResult : int {
    LOCAL_IS_MORE_ADVANCED = 0,
    REMOTE_IS_MORE_ADVANCED = 1,
    LOCAL_IS_EQUIVALENT_TO_REMOTE = 2,
    FAILED_FETCHING_REMOTE = 3,
    SKIPPED_FETCHING_REMOTE = 4,
};
const char* ComparerResultName(ComparerResult result);

class AInventoryComparer : public engine::ScriptableObject {
public:
    virtual ComparerResult ShouldKeepLocal(const PlayerInventory& local, const PlayerInventory& remote) = 0;
};

class NbResourceInventoryComparer : public AInventoryComparer {
public:
    ComparerResult ShouldKeepLocal(const PlayerInventory& local, const PlayerInventory& remote) override {
        return ShouldKeepLocalStatic(local, remote);
    }
    static ComparerResult ShouldKeepLocalStatic(const PlayerInventory& local, const PlayerInventory& remote);
};

// Ranks two copies by the quantity of one chosen resource, whatever else they hold.
class MaxResourceInventoryComparer : public AInventoryComparer {
public:
    std::string _resourceId;
    ComparerResult ShouldKeepLocal(const PlayerInventory& local, const PlayerInventory& remote) override;
};

struct EmptyResponse {};

// Body of the upload. PerformSave puts each changed id in exactly one of the two lists: held items
// with their balance, the others as deletions.
struct PatchUserInventoryParams {
    std::string entityId;
    std::vector<ResourceItem> inventory;
    std::vector<std::string> resourcesToDelete;

    const std::string& EntityId() const { return entityId; }
    const std::vector<ResourceItem>& Inventory() const { return inventory; }
    const std::vector<std::string>& ResourcesToDelete() const { return resourcesToDelete; }
};

class PlayerInventoryApiClient : public DravApiV2Client {
public:
    // The timeout is a starting value: a controller built without a stored inventory replaces it.
    explicit PlayerInventoryApiClient(int timeoutToUse) { Timeout = timeoutToUse; }
    static std::string BaseUrl();

    // The server's copy; none when the answer holds no item list. The client's exceptions pass on.
    virtual rt::Task<std::optional<PlayerInventory>> GetPlayerInventory();
    // True on success; false on any failure.
    virtual rt::Task<bool> PatchPlayerInventory(PatchUserInventoryParams params);
};

// The raw pointers are not owned and must outlive the controller. Any part may be null, and the
// step that needs it is then skipped or uses a default.
struct InventoryControllerParts {
    // Null counts as online: the checks are made only when it is set.
    OnlineCheckerService* onlineChecker = nullptr;
    DataCache* dataCache = nullptr;
    std::shared_ptr<PlayerInventoryApiClient> api;
    PlayerInventoryAnalytics* analytics = nullptr;
    PlayerInventoryEvents* events = nullptr;
    // Null means no initial quantities.
    const ShopDto* catalogue = nullptr;
    // Null turns off the exchange with the server and leaves the count comparer in charge.
    std::shared_ptr<PlayerInventorySettings> settings;
};

class APlayerInventoryController {
public:
    static constexpr const char* INVENTORY_ONLINE_DATA_CACHE_KEY = "inventory";
    static constexpr const char* INVENTORY_OPTIMIZED_CACHE_KEY = "PlayerInventory.Inventory";
    static constexpr const char* INITIAL_INVENTORY_SOURCE = "initial_inventory";

    virtual ~APlayerInventoryController() = default;

    // False only when the server's copy could not be fetched and nothing is held locally.
    rt::Task<bool> InitializeInventory(std::shared_ptr<std::vector<std::string>> issues);
    rt::Task<bool> SyncOnLatestSource(std::shared_ptr<std::vector<std::string>> issues);
    rt::Task<ComparerResult> SyncWithServer();
    void InitializeInitialQuantities();

    int GetQuantity(const std::string& resourceId) const;
    // False when the quantity is already the one asked for; nothing is saved or reported then.
    bool SetQuantity(const std::string& resourceId, int quantity, bool saveInventory, const std::string& source,
                     const std::string& funnelId, const InventoryContext* context);
    int AddQuantity(const std::string& resourceId, int quantity, bool saveInventory, const std::string& source,
                    const std::string& funnelId, const InventoryContext* context);
    // SetQuantity and AddQuantity both end here, so an override sees the changes of both, initial
    // grants included.
    virtual int AddQuantityToInventory(const std::string& resourceId, int quantity, bool saveInventory,
                                       const std::string& source, const std::string& funnelId,
                                       const InventoryContext* context);
    virtual void DeleteResource(const std::string& resourceId, bool saveInventory, const std::string& source,
                                const std::string& funnelId, const InventoryContext* context);
    virtual void MarkAllResourcesAsDirty() = 0;
    virtual void UploadNow() = 0;
    virtual void SaveInventoryLocally(bool flushLocal) = 0;
    virtual void Dispose() {}

    // Changes made through this reference are not saved, reported or marked for upload.
    PlayerInventory& Inventory() { return inventory_; }

protected:
    APlayerInventoryController(InventoryControllerParts parts, std::string ownKey, std::string fallbackKey);
    ComparerResult Compare(const PlayerInventory& local, const PlayerInventory& remote) const;

    InventoryControllerParts parts_;
    // The two variants use the same pair of keys, swapped, so a player moved from one variant to
    // the other finds the earlier inventory as the fallback.
    std::string ownKey_;
    std::string fallbackKey_;
    PlayerInventory inventory_;
};

class PlayerInventoryOnlineDataCacheController : public APlayerInventoryController {
public:
    explicit PlayerInventoryOnlineDataCacheController(InventoryControllerParts parts);
    // Nothing to mark: each save writes the whole inventory.
    void MarkAllResourcesAsDirty() override {}
    void UploadNow() override;
    void SaveInventoryLocally(bool flushLocal) override;
};

class PlayerInventoryOptimizedController : public APlayerInventoryController {
public:
    static constexpr const char* DIRTY_KEYS_CACHE_KEY = "PlayerInventory.DirtyKeys";

    explicit PlayerInventoryOptimizedController(InventoryControllerParts parts);
    // Defined in the source file, where the debouncer and hook types are complete, as their
    // unique_ptr members require.
    ~PlayerInventoryOptimizedController() override;

    int AddQuantityToInventory(const std::string& resourceId, int quantity, bool saveInventory,
                               const std::string& source, const std::string& funnelId,
                               const InventoryContext* context) override;
    void DeleteResource(const std::string& resourceId, bool saveInventory, const std::string& source,
                        const std::string& funnelId, const InventoryContext* context) override;
    void MarkAllResourcesAsDirty() override;
    void UploadNow() override;
    void SaveInventoryLocally(bool flushLocal) override;
    void Dispose() override;

    // The upload, run only by the debouncer (public for the benchmark and tests).
    rt::Task<bool> PerformSave();
    const std::vector<std::string>& DirtyIds() const { return dirty_; }

private:
    void Record(const std::string& resourceId);
    void WriteDirtyIds();

    // Ids changed but not yet confirmed by the server, without duplicates; also stored, so they
    // survive a restart.
    std::vector<std::string> dirty_;
    // Ids changed since the last patch was put together; memory only.
    std::set<std::string> fresh_;
    // The ids of the patch being sent, compared with dirty_ once the answer is in.
    std::vector<std::string> current_;
    std::unique_ptr<Debounced::DebouncedProcessor> debouncer_;
    std::unique_ptr<DataCacheLocalNS::ApplicationEventsHook> hook_;
    // Watched through weak pointers by pending work. Declared last, so it is destroyed first and
    // those pointers have expired before the hook and the debouncer are torn down.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Quorim
