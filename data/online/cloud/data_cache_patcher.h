#pragma once
// DataCachePatcher: applies the corrections the backend left for this player (the patch list under
// "OnlineDataCache.ServerPatches", arriving with the fetch) once each, in timestamp order, writing
// the values locally and marking them for upload, and records the applied ids in a cloud-saved
// list. A malformed patch is reported once and skipped: its id goes into a list kept on this device
// only ("OnlineDataCache.RefusedPatches"), so it is not tried at every start, and never into the
// applied list that the server reads. Patches never write the login strings or the cloud save's own
// bookkeeping keys.
//
// Main thread only.
#include <string>
#include <vector>

#include "data/online/cloud/data_cache_records.h"

namespace Quorim {

namespace DataCacheLocalNS {
class DataCacheLocal;
}
class DataCacheController;

class DataCachePatcher {
public:
    static constexpr const char* SERVER_PATCHES_CACHE_KEY = "OnlineDataCache.ServerPatches";
    static constexpr const char* CLIENT_APPLIED_PATCHES_CACHE_KEY = "OnlineDataCache.ClientAppliedPatches";
    static constexpr const char* CLIENT_ACKNOWLEDGED_PATCHES_KEY = "OnlineDataCache.ClientAcknowledgedPatches";
    // Local only, never uploaded.
    static constexpr const char* CLIENT_REFUSED_PATCHES_CACHE_KEY = "OnlineDataCache.RefusedPatches";

    DataCachePatcher(DataCacheLocalNS::DataCacheLocal* local, DataCacheController* controller)
        : local_(local), controller_(controller) {}

    // The number of patches applied by this pass.
    int ApplyPatches();
    std::vector<ServerPatch> GetNonAcknowledgedPatches();
    void AcknowledgePatch(const ServerPatch& patch);

    // Keys no patch may write.
    static bool IsProtectedKey(const std::string& key);

private:
    // The stored patches; malformed records are left out. With `refused` given, a malformed record
    // whose id it does not hold yet is reported and its id appended; without it nothing is reported.
    std::vector<ServerPatch> ReadPatches(std::vector<std::string>* refused);
    void MarkDirty(const std::string& key, int type);

    DataCacheLocalNS::DataCacheLocal* local_;
    DataCacheController* controller_;
};

}  // namespace Quorim
