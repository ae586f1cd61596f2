#pragma once
// DataCache: the values mirrored to the backend's player-data store (the cloud save). Reads go
// straight to the local store; writes go to the local store and, when asked and the value really
// changed, mark the key for upload. At start it fetches and merges the remote copy and applies the
// server's patches; then it saves and uploads on every focus change and on quit. It also takes and
// restores snapshots of the local store (without the login strings) and deletes the account.
// It is the game progression's store.
//
// Main thread only (the fetch and uploads resume there).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/local/application_events_hook.h"
#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache_controller.h"
#include "data/online/cloud/data_cache_online_config.h"
#include "data/online/cloud/data_cache_patcher.h"
#include "data/progression/i_progression_store.h"
#include "platform/engine/game_object.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim {

class DataCacheAPIClient;
class DravLogin;
class IsFirstSessionService;
class OnlineCheckerService;

struct DatacacheVersion {
    static constexpr const char* Version = "8.6.0-preview-develop.6";
};

class DataCache : public rt::Object, public IServiceWithDependencies, public IServiceTimeoutOverride, public Data::IProgressionStore {
public:
    static constexpr const char* SNAPSHOT_FILE = "DataCacheLocalSnapshot.json";
    static constexpr const char* LEGACY_KEYS_KEY = "OnlineDataCache_Keys";

    DataCache() = default;
    ~DataCache() override;
    DataCache(const DataCache&) = delete;
    DataCache& operator=(const DataCache&) = delete;

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    int InitTimeoutDelay() override { return -1; }
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    // ---- Reads ----
    bool HasDataKey(const std::string& key) { return local_->HasDataKey(key); }
    int GetInt(const std::string& key, int defaultValue = 0) { return local_->GetInt(key, defaultValue); }
    // Also reads an integer entry or a numeric file string (a restored float may land as either).
    float GetFloat(const std::string& key, float defaultValue = 0);
    // Also reads an integer entry or a numeric file string (the merge stores a wide integer as one).
    std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0);
    bool GetBool(const std::string& key, bool defaultValue = false) { return local_->GetBool(key, defaultValue); }
    std::string GetStringFromFile(const std::string& key, const std::string& defaultValue) override {
        return local_->GetStringFromFile(key, defaultValue);
    }
    template <class T> T GetObject(const std::string& key, T defaultValue = T{}, bool wrapInCacheObject = true) {
        return local_->GetObject<T>(key, std::move(defaultValue), wrapInCacheObject);
    }
    // Always read with the wrapper; the store's shared memory copy.
    template <class TKey, class TValue, class Map = std::map<TKey, TValue>>
    std::shared_ptr<Map> GetDictionary(const std::string& key, std::shared_ptr<Map> defaultValue = nullptr) {
        return local_->GetDictionary<TKey, TValue, Map>(key, std::move(defaultValue), true);
    }

    // ---- Writes ----
    void SetInt(const std::string& key, int value, bool saveOnline, bool saveNow = false);
    void SetFloat(const std::string& key, float value, bool saveOnline, bool saveNow = false);
    void SetBool(const std::string& key, bool value, bool saveOnline, bool saveNow = false);
    void SetLong(const std::string& key, std::int64_t value, bool saveOnline, bool saveNow = false);
    void SetStringInFile(const std::string& key, const std::string& value, bool saveOnline, bool saveNow) override;
    template <class T> void SetObject(const std::string& key, const T& value, bool saveOnline, bool wrapInCacheObject = true,
                                      bool saveNow = false) {
        Mark(local_->SetObject(key, value, wrapInCacheObject), key, DirtyKey::FILE_STORAGE_STRING, saveOnline, saveNow);
    }
    template <class Map> void SetDictionary(const std::string& key, const Map& value, bool saveOnline, bool saveNow = false) {
        Mark(local_->SetDictionary(key, value), key, DirtyKey::FILE_STORAGE_STRING, saveOnline, saveNow);
    }
    void DeleteKey(const std::string& key, bool skipOnlineDeletion, bool saveNow) override;

    // ---- Other operations ----
    bool OfflineMode() const;
    void Save() { local_->Save(); }
    rt::Task<void> SaveAndUpload() override;
    rt::Task<bool> FetchData();
    bool IsReinstall() const;
    std::vector<ServerPatch> GetNonAcknowledgedPatches();
    void AcknowledgePatch(const ServerPatch& patch);
    rt::Task<bool> DeleteCurrentAccount(bool keepLocalData);

    std::string GetSnapshot();
    // Throws rt::ArgumentException for text that is not a snapshot, before anything is deleted.
    void RestoreFromSnapshot(const std::string& text);
    void ForceReloadFromSnapshot(const std::string& text);
    rt::Task<bool> CheckRestoreFromSnapshot();

    bool HasLocalDataKeys();
    bool ShouldFailIfDataNotFetched();

    bool WasAbleToFetchData = false;
    DataCacheController* Controller() { return controller_.get(); }
    DataCachePatcher* Patcher() { return patcher_.get(); }
    DataCacheAPIClient* Api() { return api_.get(); }
    DataCacheLocalNS::DataCacheLocal* Local() { return local_; }
    // Told of each successful upload that sent keys (the executable prints it).
    static void SetUploadListener(std::function<void(int)> listener);

    // Tests and tools only: the service over a given store, without the registry.
    void SetLocalForTests(DataCacheLocalNS::DataCacheLocal* local) { local_ = local; }

private:
    // Stores one snapshot item by what its text parses as (marks nothing dirty).
    void ProcessDataOverride(const std::string& key, const std::string& text);
    void CreateDebugPanel();
    void Mark(bool changed, const std::string& key, int type, bool saveOnline, bool saveNow);
    void OnFocusChanged(bool hasFocus);
    rt::Task<ServiceInitializationResponse::Ptr> OnlineInit();

    DataCacheLocalNS::DataCacheLocal* local_ = nullptr;
    IsFirstSessionService* firstSession_ = nullptr;
    OnlineCheckerService* onlineChecker_ = nullptr;
    DravLogin* login_ = nullptr;
    std::shared_ptr<DataCacheOnlineConfig> config_;
    std::shared_ptr<DataCacheAPIClient> api_;
    std::unique_ptr<DataCacheController> controller_;
    std::unique_ptr<DataCachePatcher> patcher_;
    std::unique_ptr<DataCacheLocalNS::ApplicationEventsHook> hook_;
    bool _isLocalProgressionDataEmpty = false;
    engine::Ref<engine::GameObject> debugObject_;  // the snapshot panel's, only where the in-game editor exists
};

}  // namespace Quorim
