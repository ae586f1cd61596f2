#pragma once
// The cloud save's records: the player-data wire records (fetch answer, upload body and answers),
// the dirty-key entry, server patches and the snapshot record. Member names are the wire names.
// Plain values.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorim {

struct StoredDataItem {
    std::string app_entity_id;
    std::string data_key;
    std::string user_id;
    std::string data;
};

struct GetPlayerDataResponse {
    std::vector<StoredDataItem> items;
    bool hasItems = false;  // the answer held an item array (not a member)
};

struct DataItem {
    std::string dataKey;
    std::string data;  // empty for a key deleted locally
};

struct UpsertPlayerDataParams {
    std::string entityId;
    std::vector<DataItem> items;
};

struct UpsertPlayerDataResponse {
    std::int32_t inserted_count = 0;
    std::int32_t modified_count = 0;
    std::int32_t deleted_count = 0;
    std::int32_t InsertedCount() const { return inserted_count; }
    std::int32_t ModifiedCount() const { return modified_count; }
    std::int32_t DeletedCount() const { return deleted_count; }
};

struct DeletePlayerDataResponse {
    std::int32_t deleted_count = 0;
    std::int32_t DeletedCount() const { return deleted_count; }
};

struct DirtyKey {
    static constexpr int PLAYER_PREF_INT = 1;
    static constexpr int PLAYER_PREF_FLOAT = 2;
    static constexpr int FILE_STORAGE_STRING = 3;
    std::string key;
    int type = 0;
};

struct ServerPatch {
    std::string patchId;
    std::int64_t timestamp = 0;
    std::string titleKey;
    std::string titleFallback;
    std::string messageKey;
    std::string messageFallback;
    std::vector<DataItem> data;

    const std::string& PatchId() const { return patchId; }
    std::int64_t Timestamp() const { return timestamp; }
    const std::string& TitleKey() const { return titleKey; }
    const std::string& TitleFallback() const { return titleFallback; }
    const std::string& MessageKey() const { return messageKey; }
    const std::string& MessageFallback() const { return messageFallback; }
    const std::vector<DataItem>& Data() const { return data; }
};

struct StoredDataKeyValueItem {
    std::string data_key;
    std::string data;
};

struct StoredDataDto {
    std::vector<StoredDataKeyValueItem> items;
    StoredDataDto() = default;
    explicit StoredDataDto(const std::map<std::string, std::string>& values) {
        for (const auto& [k, v] : values) items.push_back({k, v});
    }
};

void RegisterCloudSaveTypes();

}  // namespace Quorim
