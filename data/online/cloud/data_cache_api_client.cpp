/*
 * Turns the cloud save's calls into HTTP requests under the configured base URL, sent as the
 * player and scoped by one entity id. Fetch and delete put that id in the query string; the upsert
 * takes it from the params its caller filled in. Only the fetch reads its answer text here,
 * through ReadPlayerData.
 */
#include "data/online/cloud/data_cache_api_client.h"

#include <nlohmann/json.hpp>

#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache_online_config.h"

namespace Quorim {

DataCacheAPIClient::DataCacheAPIClient(DataCacheLocalNS::DataCacheLocal* local, int timeoutToUse, std::string entityId)
    : local_(local), entityId_(std::move(entityId)) {
    Timeout = timeoutToUse;
}

std::string DataCacheAPIClient::BaseUrl() {
    auto config = DataCacheOnlineConfig::Instance();
    return config ? config->BaseUrl() : std::string();
}

std::string DataCacheAPIClient::BodyText(const UpsertPlayerDataParams& params) { return rt::JsonUtility::ToJson(params); }

rt::Task<GetPlayerDataResponse> DataCacheAPIClient::GetPlayerData() {
    auto config = DataCacheOnlineConfig::Instance();
    // The backend is asked to leave the inventory out only when the local store already holds one
    // and the config allows it, so an empty local store still asks for it.
    const bool ignore = local_ && local_->HasDataKey(INVENTORY_KEY) && config && config->IgnoreInventory;
    auto query = std::make_shared<StringDictionary>();
    query->Add("stringifyDataContent", "true");
    query->Add("ignoreInventory", ignore ? "True" : "False");
    query->Add("entityId", entityId_);
    WebRequestPtr request = CreateWebRequest(AuthenticationType::Player);
    const std::string text =
        co_await SendRequest(std::move(request), "GET", BuildQueryUrl(BaseUrl() + "/players-data", *query), nullptr, false);
    co_return ReadPlayerData(text);
}

GetPlayerDataResponse DataCacheAPIClient::ReadPlayerData(const std::string& text) {
    GetPlayerDataResponse response;
    try {
        response = rt::JsonUtility::FromJson<GetPlayerDataResponse>(text);
        // The text is parsed a second time as plain JSON to set hasItems: an empty items array
        // gives true, a missing or null one gives false. FetchData takes the first for an empty
        // save and the second for a failure.
        const auto doc = nlohmann::json::parse(text);
        response.hasItems = doc.is_object() && doc.contains("items") && doc["items"].is_array();
    } catch (const std::exception& e) {
        throw DravApiV2Error(e.what());
    }
    return response;
}

rt::Task<UpsertPlayerDataResponse> DataCacheAPIClient::UpsertPlayerData(UpsertPlayerDataParams params) {
    return SendJsonPostRequest<UpsertPlayerDataResponse>(AuthenticationType::Player, BaseUrl() + "/players-data/bulk",
                                                          BodyText(params));
}

rt::Task<DeletePlayerDataResponse> DataCacheAPIClient::DeletePlayerData() {
    auto query = std::make_shared<StringDictionary>();
    query->Add("entityId", entityId_);
    return SendDeleteRequest<DeletePlayerDataResponse>(AuthenticationType::Player, BaseUrl() + "/players-data/bulk", query);
}

}  // namespace Quorim
