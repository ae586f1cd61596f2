#pragma once
// DataCacheAPIClient: the cloud save's three player-data requests (fetch all, upsert a batch,
// delete all) over the second-generation client with the player's bearer token. Failures are the
// client's exceptions, passed on. Main thread only.
#include <string>

#include "backend/api_v2/drav_api_v2_client.h"
#include "data/online/cloud/data_cache_records.h"

namespace Quorim {

namespace DataCacheLocalNS {
class DataCacheLocal;
}

class DataCacheAPIClient : public DravApiV2Client {
public:
    static constexpr const char* INVENTORY_KEY = "PlayerInventory.Inventory";

    DataCacheAPIClient(DataCacheLocalNS::DataCacheLocal* local, int timeoutToUse, std::string entityId);

    static std::string BaseUrl();

    rt::Task<GetPlayerDataResponse> GetPlayerData();
    // The fetch's answer text read (and whether it held an item array); throws DravApiV2Error.
    static GetPlayerDataResponse ReadPlayerData(const std::string& text);
    rt::Task<UpsertPlayerDataResponse> UpsertPlayerData(UpsertPlayerDataParams params);
    rt::Task<DeletePlayerDataResponse> DeletePlayerData();

    const std::string& EntityId() const { return entityId_; }
    // The upload body's text (also what the benchmark measures).
    static std::string BodyText(const UpsertPlayerDataParams& params);

private:
    DataCacheLocalNS::DataCacheLocal* local_;
    std::string entityId_;
};

}  // namespace Quorim
