#pragma once
// DataCacheController: the working half of the cloud save. Fetches the player's remote copy and
// merges it key by key into the local store under the authority rules; keeps the keys changed
// since the last upload (persisted under "OnlineDataCache.DirtyKeys") and uploads them in one
// request after a quiet window, at once on demand, and again after a failure; deletes the remote
// copy with the account. Network and parse failures are logged and become a false result.
//
// Main thread only (the awaits resume there).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/online/cloud/data_cache_online_config.h"
#include "data/online/cloud/data_cache_records.h"
#include "platform/runtime/task.h"
#include "services/debounced/debounced_processor.h"

namespace Quorim {

namespace DataCacheLocalNS {
class DataCacheLocal;
}
class DataCacheAPIClient;
class DravLogin;
class OnlineCheckerService;

enum class ValueKind { Integer, Float, String };

// What a text turns into when the cloud save stores it locally (the same rules for the merge,
// snapshots and patches).
struct ParsedValue {
    enum Kind { Int, Long, Float, WideNumber, Text } kind = Text;
    int intValue = 0;
    std::int64_t longValue = 0;
    float floatValue = 0;
};
ParsedValue ParseStoredText(const std::string& text);
// The error line for a number text kept as a file string (too wide for an int or a float).
void LogWideNumber(const std::string& key, bool integral);

class DataCacheController {
public:
    static constexpr const char* DIRTY_KEYS_CACHE_KEY = "OnlineDataCache.DirtyKeys";

    DataCacheController(DataCacheLocalNS::DataCacheLocal* local, OnlineCheckerService* onlineChecker, DravLogin* login,
                        std::shared_ptr<DataCacheAPIClient> apiClient, std::shared_ptr<DataCacheOnlineConfig> config);
    ~DataCacheController();

    rt::Task<bool> FetchData();
    void ProcessDataMerge(const StoredDataItem& item);
    bool MustKeepRemoteData(const std::string& key, const std::string& remoteValue, ValueKind kind,
                            const KeyComparerEntry* entry);
    rt::Task<void> SetDirty(std::string key, int type, bool saveNow);
    void AddDirtyKeyIfNotExists(const std::string& key, int type, bool saveNow);
    void SaveDirtyKeys();
    rt::Task<void> SaveNow();
    rt::Task<bool> PerformSave();
    rt::Task<bool> DeleteCurrentAccount(bool offlineMode, bool keepLocalData);
    void Dispose();

    // Keys listed in a stored dirty list that this controller has not uploaded yet (a run that
    // ended between a write and its upload); they join the list and go up with the next upload.
    void AdoptStoredDirtyKeys();

    const std::vector<DirtyKey>& DirtyKeys() const { return dirty_; }
    // An upload request is out, its answer not handled yet.
    bool UploadInFlight() const { return uploading_; }
    bool HasEmptyRemoteData = false;
    // The number of keys of the last successful upload (for the host's report); -1 before one.
    int LastUploadedCount = -1;
    // Called after each successful upload that sent keys, with their number.
    std::function<void(int)> OnUploaded;

private:
    void StoreMerged(const std::string& key, const ParsedValue& parsed, const std::string& text);
    // After a successful upload: drops the entries it carried whose local value is unchanged.
    void ForgetSent(const std::vector<std::pair<std::string, std::optional<std::string>>>& sent);

    DataCacheLocalNS::DataCacheLocal* local_;
    OnlineCheckerService* onlineChecker_;
    DravLogin* login_;
    std::shared_ptr<DataCacheAPIClient> api_;
    std::shared_ptr<DataCacheOnlineConfig> config_;
    std::vector<DirtyKey> dirty_;
    std::unique_ptr<Debounced::DebouncedProcessor> debouncer_;
    bool uploading_ = false;  // an upload request is out
    // Cleared by the destructor: a dirty mark waiting on a running upload, and a fetch or upload
    // whose answer comes late, must not touch a gone controller.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Quorim
